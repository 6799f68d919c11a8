client_bench(DrawList DEPS Client::engine)
