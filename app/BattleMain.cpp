// The client executable as started: `client battle` runs a battle without a window in
// this process, which links only what a battle needs (no window, renderer,
// audio or download libraries to load). Every other command is the windowed
// client's, client-window beside this executable, which takes over this
// process with the same arguments.
#include "runner/BattleRunner.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr const char* kWindowedClient = "client-window";

// client-window in this executable's folder.
std::filesystem::path WindowedClient()
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (ec ? std::filesystem::path(".") : self.parent_path()) / kWindowedClient;
}

// Takes this process over with client-window and the same arguments.
int Exec(char** argv)
{
    const std::string windowed = WindowedClient().string();
    ::execv(windowed.c_str(), argv);
    std::cerr << "client: cannot start " << windowed << ": " << std::strerror(errno) << "\n";
    return BattleRunner::kExitBadInput;
}

} // namespace

int main(int argc, char** argv)
{
    const auto started = std::chrono::steady_clock::now();
    if (argc > 1 && std::string(argv[1]) == "battle") {
        // A battle in a window is the windowed client's.
        const BattleRunner::WindowBattle windowed = [argv](const std::vector<std::string>&) { return Exec(argv); };
        return BattleRunner::BattleEntry(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr,
                                         windowed, started);
    }
    return Exec(argv);
}
