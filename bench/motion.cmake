client_bench(Motion DEPS Client::engine)
