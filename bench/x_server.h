// An X server for the benchmarks that measure the real window: the one in DISPLAY, or a
// virtual one (Xvfb) started for the run when there is none, with a session bus as every
// desktop has. Without a bus, Qt's accessibility looks for one by forking dbus-launch while
// the window is being built, which a user's desktop never makes it do. A virtual server
// keeps its screen in a file (see screen_watch.h), and its CPU time can be read.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/tool_process.h"

namespace bench {

class XServer {
  public:
    // Must run before the application object is made: it chooses the platform.
    XServer(int width, int height) {
        if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
            // -displayfd: the server picks a free display and prints its number. -noreset:
            // like a desktop's server it stays as it is when its last client leaves, rather
            // than start over (which made every next client wait).
            char dir[] = "/tmp/lt_bench_screen_XXXXXX";
            if (mkdtemp(dir)) screenDir_ = dir;
            xvfb_ = std::make_unique<lt::testing::ToolProcess>(
                "/usr/bin/Xvfb", std::vector<std::string>{
                                     "-displayfd", "1", "-screen", "0",
                                     std::to_string(width) + "x" + std::to_string(height) + "x24",
                                     "-nolisten", "tcp", "-noreset", "-br", "-nocursor", "-fbdir",
                                     screenDir_.empty() ? "/tmp" : screenDir_});
            if (xvfb_->firstLine().empty()) return;
            setenv("DISPLAY", (":" + xvfb_->firstLine()).c_str(), 1);
        }
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        StartSessionBus();
        ready_ = true;
    }

    ~XServer() {
        xvfb_.reset();
        if (!screenDir_.empty()) std::filesystem::remove_all(screenDir_);
    }

    bool ready() const { return ready_; }
    // The virtual server's process, -1 for a display that was given.
    pid_t pid() const { return xvfb_ ? xvfb_->pid() : -1; }
    // The file the virtual server draws its screen into; empty for a display that was given.
    std::string screenFile() const { return xvfb_ ? screenDir_ + "/Xvfb_screen0" : std::string(); }
    // "Xvfb :N" or the display that was given.
    std::string name() const {
        return (xvfb_ ? std::string("Xvfb ") : std::string("display ")) + std::getenv("DISPLAY");
    }

  private:
    void StartSessionBus() {
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if ((bus && *bus) || access(kBusDaemon, X_OK) != 0) return;
        bus_ = std::make_unique<lt::testing::ToolProcess>(
            kBusDaemon, std::vector<std::string>{"--session", "--nofork", "--print-address=1"});
        if (!bus_->firstLine().empty())
            setenv("DBUS_SESSION_BUS_ADDRESS", bus_->firstLine().c_str(), 1);
    }

    static constexpr const char* kBusDaemon = "/usr/bin/dbus-daemon";
    std::string screenDir_;
    std::unique_ptr<lt::testing::ToolProcess> xvfb_;
    std::unique_ptr<lt::testing::ToolProcess> bus_;
    bool ready_ = false;
};

}  // namespace bench
