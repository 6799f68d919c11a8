client_bench(TargetQuery DEPS Client::battle)
