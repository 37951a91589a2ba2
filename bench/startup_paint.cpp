// Time from launching the program to its first painted main window, by the program's own
// first paint event: without a port, with the simulated sensor and with a sensor that
// does not answer; offscreen, then on an X server (Xvfb when there is no display), and a
// plain Qt window on each for comparison. With QT_QPA_PLATFORM set, only on that platform.
// Target: under 100 ms in all three.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/x_server.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 11;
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

// CPU time (user + system) the process `pid` has used so far, in milliseconds; a figure a
// busy machine does not stretch as it does the wall time.
double CpuMilliseconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14) ticks += std::atol(field.c_str());
    return ticks * 1000.0 / sysconf(_SC_CLK_TCK);
}

struct Launch {
    double wallMs = -1;  // launch to first paint
    double cpuMs = -1;   // the program's CPU time by then
};

// Launches the program, reads its "first-paint <ns>" line and closes it.
Launch LaunchToFirstPaint(const std::string& program, std::vector<std::string> args) {
    args.insert(args.begin(), program);
    args.push_back("--report-first-paint");
    int out[2];
    if (pipe(out) != 0) return {};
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
    Launch launch;
    if (spawned) {
        launch.cpuMs = CpuMilliseconds(pid);
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    if (line.rfind("first-paint ", 0) == 0)
        launch.wallMs = (std::atoll(line.c_str() + 12) - launched) / 1e6;
    return launch;
}

void Measure(const std::string& program, const std::string& name,
             const std::vector<std::string>& args) {
    // The first launch of a case finds caches cold that every later one finds warm (a
    // just copied program, the display server's first client): it is not counted.
    fs::remove(fs::path(program).parent_path() / "LT-Zazir.ini");
    LaunchToFirstPaint(program, args);
    std::vector<double> wall, cpu;
    for (int run = 0; run < kRuns; ++run) {
        fs::remove(fs::path(program).parent_path() / "LT-Zazir.ini");
        const Launch launch = LaunchToFirstPaint(program, args);
        wall.push_back(launch.wallMs);
        cpu.push_back(launch.cpuMs);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    char text[200];
    std::snprintf(text, sizeof text,
                  "%-14s first paint after median %6.1f ms (min %6.1f, max %6.1f); "
                  "CPU by then median %5.0f ms\n",
                  name.c_str(), wall[kRuns / 2], wall.front(), wall.back(), cpu[kRuns / 2]);
    bench::Report(kResults, text);
}

void MeasurePlatform(const std::string& program, const std::string& device) {
    bench::Report(kResults, std::string("on ") + std::getenv("QT_QPA_PLATFORM") + ":\n");
    Measure(program, "no port", {"--device", "/dev/lt-no-such-adapter"});
    Measure(program, "simulated", {"--simulate"});
    Measure(program, "silent sensor", {"--device", device});
    // What a window of that size costs any Qt program here: the floor under the figures.
    Measure(LT_BINARY_DIR "/bench/bench_bare_window", "bare window", {});
}

}  // namespace

int main() {
    bench::StartResults(kResults, "launch to first paint of the main window (" +
                                      std::to_string(kRuns) + " runs each)");
    const std::string program = CopyProgram(fs::temp_directory_path() / "lt_startup_paint");
    bench::EmulatorProcess silent({"--pty", "--fault", "silent"});
    if (silent.device().empty()) return 1;
    if (std::getenv("QT_QPA_PLATFORM")) {
        MeasurePlatform(program, silent.device());
        return 0;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    MeasurePlatform(program, silent.device());
    const bench::XServer x(1920, 1080);
    if (x.ready()) MeasurePlatform(program, silent.device());
    return 0;
}
