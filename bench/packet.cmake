client_bench(Packet DEPS Client::packet)
