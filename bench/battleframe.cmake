# The seeded battle of walking, fighting units is the tests' own scenario,
# built on their world helpers (which report through GoogleTest).
find_package(GTest REQUIRED)
client_bench(BattleFrame DEPS Client::battle GTest::gtest)
