// The client executable. `client battle` runs a headless battle (the battle
// window and the front end are not wired in yet); otherwise it prints its
// version and usage.
#include "runner/BattleRunner.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

void printUsage(const char* argv0)
{
    std::printf("usage: %s battle [options] | --version | --help\n"
                "  battle     run a headless battle (%s battle --help for its options)\n"
                "  --version  print the client version\n"
                "  --help     print this text\n",
                argv0, argv0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "battle") == 0) {
        const std::vector<std::string> args(argv + 2, argv + argc);
        if (args.size() == 1 && args[0] == "--help") {
            std::cout << BattleRunner::Usage();
            return 0;
        }
        return BattleRunner::BattleCommand(args, std::cout, std::cerr);
    }
    std::printf("card battle client %s\n", CLIENT_VERSION);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0)
            return 0;
        if (std::strcmp(argv[i], "--help") == 0) {
            printUsage(argv[0]);
            return 0;
        }
        std::fprintf(stderr, "unknown option: %s\n", argv[i]);
        printUsage(argv[0]);
        return 2;
    }
    printUsage(argv[0]);
    return 0;
}
