client_bench(FixedPoint DEPS Client::lockstep)
