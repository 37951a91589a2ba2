// What the benchmarks share: the emulator as a child process on a pseudo-terminal, the
// program brought up the way start-up does (real clock, panels shown offscreen), the
// process's CPU time and memory, and the results file.
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "connect/handshake.h"
#include "link/com232.h"
#include "link/identification.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/first_paint.h"
#include "platform/runtime.h"
#include "platform/testing.h"
#include "tests/support/tool_process.h"

namespace bench {

// lt_emulator on a pseudo-terminal; stopped when this object goes.
class EmulatorProcess : public lt::testing::ToolProcess {
  public:
    explicit EmulatorProcess(std::vector<std::string> args)
        : ToolProcess("lt_emulator", std::move(args)) {
        // The first line names the endpoint: "PTY /dev/pts/N".
        if (firstLine().rfind("PTY ", 0) == 0) device_ = firstLine().substr(4);
    }

    const std::string& device() const { return device_; }

  private:
    std::string device_;
};

inline double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec * 1e-6;
}

// CPU time (user + system, all its threads, also those that ended) the process `pid` has
// used so far, to the nanosecond; -1 when it cannot be read. A figure that a busy machine
// does not stretch as it does the wall time.
inline double ProcessCpuSeconds(pid_t pid) {
    clockid_t clock;
    timespec used{};
    if (pid <= 0 || clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0)
        return -1;
    return used.tv_sec + used.tv_nsec * 1e-9;
}

// Page faults and voluntary context switches (waits) of the process so far.
struct Waits {
    long faults = 0;
    long switches = 0;
};
inline Waits WaitsSoFar() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {usage.ru_minflt + usage.ru_majflt, usage.ru_nvcsw};
}

// Resident memory of the process in KiB.
inline long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A memory figure of the process `pid` in KiB, by its name in /proc/PID/status ("VmRSS:"
// resident, "RssAnon:" the part of it that is no file); -1 when it cannot be read.
inline long StatusKiBOf(pid_t pid, const std::string& name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long value = -1;
    while (status >> key)
        if (key == name && status >> value) return value;
    return -1;
}

// The middle and the spread of repeated figures.
struct Spread {
    double median = 0, lowQuartile = 0, highQuartile = 0, min = 0, max = 0;
    int count = 0;
};

inline Spread SpreadOf(std::vector<double> values) {
    Spread s;
    s.count = static_cast<int>(values.size());
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    const auto at = [&](double share) {
        const double position = share * (values.size() - 1);
        const auto below = static_cast<size_t>(position);
        const size_t above = std::min(below + 1, values.size() - 1);
        return values[below] + (position - below) * (values[above] - values[below]);
    };
    s.median = at(0.5);
    s.lowQuartile = at(0.25);
    s.highQuartile = at(0.75);
    s.min = values.front();
    s.max = values.back();
    return s;
}

// "median 12.3 (quartiles 11.9-12.8, 11.2-15.0, n 15)", with the given printf format.
inline std::string SpreadText(const Spread& s, const char* format = "%.1f") {
    const auto number = [format](double v) {
        char text[32];
        std::snprintf(text, sizeof text, format, v);
        return std::string(text);
    };
    return "median " + number(s.median) + " (quartiles " + number(s.lowQuartile) + "-" +
           number(s.highQuartile) + ", range " + number(s.min) + "-" + number(s.max) + ", n " +
           std::to_string(s.count) + ")";
}

inline int BaudIndexOf(long baud) {
    for (int i = 0; i < 5; ++i)
        if (BaudRateOfIndex(i) == baud) return i;
    return 1;
}

// The program as start-up leaves it, with the main window shown (offscreen unless a
// display is given), connected to `device` at `baud` and identified.
inline bool StartProgram(const std::string& device, long baud) {
    static bool once = false;
    if (!once) {
        RegisterPanelControlIds();
        RegisterAllCallbacks();
        SetResourceDir(LT_BINARY_DIR);
        if (!LoadAllPanels()) return false;
        InitGlobals();
        ShowStartupPanels();
        once = true;
    }
    lt::testing::ScriptPopups(true);  // a failed identification must not wait for a click
    CloseCom(connection.comPort);
    connection.comPort = 1;
    connection.baudIndex = BaudIndexOf(baud);
    SetComDevice(connection.comPort, device);
    if (OpenSensorPort(connection.comPort, connection.baudIndex) != 0) return false;
    ConnectAndIdentify(connection.comPort);
    Delay(0.1);
    return true;
}

// A path for this run's own files in the temporary directory: named after `name` and this
// process, since several benchmarks (and other people's) may run at once.
inline std::string ScratchPath(const std::string& name) {
    return std::filesystem::temp_directory_path().string() + "/" + name + "." +
           std::to_string(getpid());
}

// Appends `text` to the results file in the build directory and echoes it.
inline void Report(const std::string& file, const std::string& text) {
    std::printf("%s", text.c_str());
    std::fflush(stdout);
    std::ofstream out(std::string(LT_BINARY_DIR) + "/" + file, std::ios::app);
    out << text;
}

inline void StartResults(const std::string& file, const std::string& title) {
    std::ofstream out(std::string(LT_BINARY_DIR) + "/" + file, std::ios::trunc);
    out << title << "\n";
    std::printf("%s\n", title.c_str());
}

// Sets up the application object; the benchmarks run offscreen unless told otherwise.
inline bool InitRuntime(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return InitCVIRTE(argc, argv) != 0;
}

}  // namespace bench
