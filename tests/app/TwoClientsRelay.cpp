// One online battle played by two client processes through the loopback
// battle relay: the relay serves a one-against-one start packet of two
// human seats; `client battle --server` of player 1001 plays its seat with
// the runner's computer player, that of player 1002 with a human script that
// moves and then surrenders. Operations travel through the relay in both
// directions; both clients end the battle on the same frame with the same
// final state hash. Every wait is bounded (a minute for the battle).

#include "BattleRelay.h"

#include "runner/BattleRunner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr std::int32_t kGameId = 4242;

// A client process writing its output to `log`.
struct Process {
    pid_t pid = -1;
    int status = -1;
    bool done = false;
};

Process Spawn(const std::vector<std::string>& args, const fs::path& log)
{
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Process p;
    if (posix_spawn(&p.pid, argv[0], &files, nullptr, argv.data(), environ) != 0)
        p.pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return p;
}

// Waits for both processes to end, for at most `bound`; the late ones are killed.
void WaitBoth(Process& a, Process& b, std::chrono::seconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while ((!a.done || !b.done) && std::chrono::steady_clock::now() < deadline) {
        for (Process* p : {&a, &b})
            if (!p->done && waitpid(p->pid, &p->status, WNOHANG) == p->pid)
                p->done = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (Process* p : {&a, &b})
        if (!p->done) {
            kill(p->pid, SIGKILL);
            waitpid(p->pid, &p->status, 0);
        }
}

std::string Read(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// "state hash 0x... after N logic frames", the client's final line of state.
std::optional<std::string> HashLine(const std::string& log)
{
    const std::size_t at = log.find("state hash 0x");
    if (at == std::string::npos)
        return std::nullopt;
    const std::size_t end = log.find('\n', at);
    return log.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

TEST(TwoClientsRelay, BothClientsOfOneBattleEndOnOneHash)
{
    BattleRelay::RelayConfig config;
    config.gameId = kGameId;
    config.expectedPlayers = 2;
    config.start = BattleRunner::MakeStartPacket(21, "1v1");
    for (Packet::PlayerPacket& seat : *config.start.mutable_players())
        seat.set_aiopen(0); // both seats are clients' local players
    BattleRelay::Relay relay(config);
    relay.Start();

    const fs::path dir = fs::temp_directory_path() / ("two-clients-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "seat1002.txt";
    std::ofstream(script) << "# player 1002: walks toward the middle, stops, gives up\n"
                             "3 move -0.6 0.2\n"
                             "7 move 0 0\n"
                             "9 surrender\n";
    const std::string server = "127.0.0.1:" + std::to_string(relay.Port());
    const std::string client = CLIENT_EXECUTABLE;
    Process a = Spawn({client, "battle", "--server", server, "--game", std::to_string(kGameId), "--player", "1001",
                       "--max-time", "120"},
                      dir / "a.log");
    Process b = Spawn({client, "battle", "--server", server, "--game", std::to_string(kGameId), "--player", "1002",
                       "--human-script", script.string(), "--max-time", "120"},
                      dir / "b.log");
    ASSERT_GT(a.pid, 0);
    ASSERT_GT(b.pid, 0);
    WaitBoth(a, b, std::chrono::seconds(40));
    const std::string relayState = std::string("relay: started ") + (relay.Started() ? "yes" : "no") + ", frames " +
        std::to_string(relay.FrameCount()) + ", progress of 1001 " +
        std::to_string(relay.ProgressOf(1001).value_or(-1)) + ", of 1002 " +
        std::to_string(relay.ProgressOf(1002).value_or(-1)) + ", GAME_PREPARED from 1001 " +
        std::to_string(relay.ReceivedCount(1001, Packet::GAME_PREPARED));
    relay.Stop();
    const std::string logA = Read(dir / "a.log");
    const std::string logB = Read(dir / "b.log");
    std::error_code ec;
    fs::remove_all(dir, ec);

    ASSERT_TRUE(a.done && WIFEXITED(a.status) && WEXITSTATUS(a.status) == 0) << relayState << "\n" << logA;
    ASSERT_TRUE(b.done && WIFEXITED(b.status) && WEXITSTATUS(b.status) == 0) << logB;
    const std::optional<std::string> hashA = HashLine(logA);
    const std::optional<std::string> hashB = HashLine(logB);
    ASSERT_TRUE(hashA) << logA;
    ASSERT_TRUE(hashB) << logB;
    EXPECT_EQ(*hashA, *hashB) << "client 1001:\n" << logA << "\nclient 1002:\n" << logB;
    EXPECT_NE(logA.find("joined game 4242"), std::string::npos) << logA;
    // Operations of both seats went through the relay.
    bool moved1001 = false, moved1002 = false, surrendered = false;
    for (int f = 1; f <= relay.FrameCount(); ++f)
        for (const BattleRelay::RelayedOp& op : relay.FrameOps(f)) {
            moved1001 = moved1001 || (op.playerId == 1001 && (op.x != 0 || op.y != 0));
            moved1002 = moved1002 || (op.playerId == 1002 && (op.x != 0 || op.y != 0));
            surrendered = surrendered || (op.playerId == 1002 && (op.command & 1) != 0);
        }
    EXPECT_TRUE(moved1001);
    EXPECT_TRUE(moved1002);
    EXPECT_TRUE(surrendered);
    EXPECT_TRUE(relay.Started());
    EXPECT_TRUE(relay.FinalResult().has_value()) << "the end exchange reached the server";
    std::cout << "client 1001: " << *hashA << "\nclient 1002: " << *hashB << "\n";
}

} // namespace
