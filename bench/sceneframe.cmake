# The battle scene's rendered frame beside the logic frame, on the tests'
# seeded battle of walking, fighting units.
find_package(GTest REQUIRED)
client_bench(SceneFrame DEPS Client::scene GTest::gtest)
