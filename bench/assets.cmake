client_bench(Asset DEPS Client::services)
# Loads the bundles the pack step built from data/.
target_compile_definitions(bench_Asset PRIVATE CLIENT_STREAMING_ASSETS_DIR="${CLIENT_STREAMING_ASSETS_DIR}")
