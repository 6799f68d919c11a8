// Runs the battle relay on 127.0.0.1 until stdin closes, for trying the client
// by hand. Usage: battlerelay [gameId] [framePeriodMs] [dropRate] [reorderRate] [duplicateRate]
// The chosen port is printed on the first line.

#include "BattleRelay.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    BattleRelay::RelayConfig config;
    if (argc > 1)
        config.gameId = std::atoi(argv[1]);
    if (argc > 2)
        config.framePeriodMs = std::max(1, std::atoi(argv[2]));
    if (argc > 3)
        config.dropRate = std::atof(argv[3]);
    if (argc > 4)
        config.reorderRate = std::atof(argv[4]);
    if (argc > 5)
        config.duplicateRate = std::atof(argv[5]);
    BattleRelay::Relay relay(config);
    relay.Start();
    std::printf("%d\n", relay.Port());
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    relay.Stop();
    return 0;
}
