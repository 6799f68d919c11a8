// The client executable. Battles and the windowed front end are not wired in
// yet: for now it prints its version and usage.
#include <cstdio>
#include <cstring>

namespace {

void printUsage(const char* argv0)
{
    std::printf("usage: %s [--version] [--help]\n"
                "  --version  print the client version\n"
                "  --help     print this text\n",
                argv0);
}

} // namespace

int main(int argc, char** argv)
{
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
