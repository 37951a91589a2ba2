// Time from launching the program to its first painted main window, by the program's own
// first paint event: without a port, with the simulated sensor and with a sensor that
// does not answer. Offscreen unless QT_QPA_PLATFORM says otherwise (run it under
// xvfb-run with QT_QPA_PLATFORM=xcb for an X server). Target: under 100 ms in all three.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 7;
constexpr const char* kResults = "bench_startup_paint.txt";

long long SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The program with its panels in a directory of its own, so that no settings file of
// the build tree or of an earlier run takes part.
std::string CopyProgram(const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* name : {"T-VEK-LT-Zazir", "T-VEK-LT-RevazA314.uir", "logo_zu.bmp"})
        fs::copy_file(fs::path(LT_BINARY_DIR) / name, dir / name);
    return (dir / "T-VEK-LT-Zazir").string();
}

// Launches the program, reads its "first-paint <ns>" line and closes it; the milliseconds
// from launch to that paint, or a negative number when none came.
double LaunchToFirstPaint(const std::string& program, std::vector<std::string> args) {
    args.insert(args.begin(), program);
    args.push_back("--report-first-paint");
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const long long launched = SteadyNanoseconds();
    const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    char c;
    while (spawned && poll(&p, 1, 10000) == 1 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    if (spawned) {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    if (line.rfind("first-paint ", 0) != 0) return -1;
    return (std::atoll(line.c_str() + 12) - launched) / 1e6;
}

void Measure(const std::string& program, const std::string& name,
             const std::vector<std::string>& args) {
    std::vector<double> ms;
    for (int run = 0; run < kRuns; ++run) {
        fs::remove(fs::path(program).parent_path() / "LT-Zazir.ini");
        ms.push_back(LaunchToFirstPaint(program, args));
    }
    std::sort(ms.begin(), ms.end());
    char text[160];
    std::snprintf(text, sizeof text, "%-16s median %6.1f ms   min %6.1f ms   max %6.1f ms\n",
                  name.c_str(), ms[kRuns / 2], ms.front(), ms.back());
    bench::Report(kResults, text);
}

}  // namespace

int main() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    bench::StartResults(kResults, std::string("launch to first paint of the main window (") +
                                      std::getenv("QT_QPA_PLATFORM") + ", " +
                                      std::to_string(kRuns) + " runs each)");
    const std::string program = CopyProgram(fs::temp_directory_path() / "lt_startup_paint");
    bench::EmulatorProcess silent({"--pty", "--fault", "silent"});
    if (silent.device().empty()) return 1;
    Measure(program, "no port", {"--device", "/dev/lt-no-such-adapter"});
    Measure(program, "simulated", {"--simulate"});
    Measure(program, "silent sensor", {"--device", silent.device()});
    return 0;
}
