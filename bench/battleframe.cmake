# The seeded battle of walking, fighting units is the tests' own scenario,
# built on their world helpers (which report through GoogleTest).
find_package(GTest REQUIRED)
client_bench(BattleFrame DEPS Client::battle battle_runner GTest::gtest)
# Counts its allocations: the counting operator new replaces the global one.
target_sources(bench_BattleFrame PRIVATE ${PROJECT_SOURCE_DIR}/tests/common/AllocationCounter.cpp)
