client_bench(LockStep DEPS Client::battle)
