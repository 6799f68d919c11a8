client_bench(TargetQuery DEPS Client::battle)
# The seeded worlds live with the model's tests, shared by both.
target_include_directories(bench_TargetQuery PRIVATE ${CMAKE_SOURCE_DIR}/tests/battle)
