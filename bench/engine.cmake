client_bench(Engine DEPS Client::engine)
