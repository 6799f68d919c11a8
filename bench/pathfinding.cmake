client_bench(Pathfinding DEPS Client::battle)
