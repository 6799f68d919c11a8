client_bench(FixedPoint DEPS Client::lockstep)

# Not a benchmark: the exhaustive bit-for-bit check of the root and the
# arctangent against their fixed-step forms, too long for the test run.
add_executable(bench_FixedPointExact ${CMAKE_CURRENT_SOURCE_DIR}/FixedPointExact.cpp)
target_link_libraries(bench_FixedPointExact PRIVATE client_options Client::lockstep)
