// A built tool of the project (emulator, client) run as a child process, for end-to-end
// tests and benchmarks. POSIX only, header-only so that benchmarks can use it too.
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace lt::testing {

// Runs one of the built tools (or a program given by its absolute path) with the given
// arguments and keeps the first line it prints; stops it on destruction.
class ToolProcess {
  public:
    ToolProcess(const char* name, std::vector<std::string> args) {
        args.insert(args.begin(),
                    name[0] == '/' ? std::string(name) : std::string(LT_BINARY_DIR "/") + name);
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        // Wait for the first line at most a few seconds.
        pollfd p{out[0], POLLIN, 0};
        char c;
        while (pid_ > 0 && poll(&p, 1, 5000) == 1 && read(out[0], &c, 1) == 1 && c != '\n') {
            firstLine_ += c;
        }
        close(out[0]);
    }
    ~ToolProcess() { stop(); }
    ToolProcess(const ToolProcess&) = delete;
    ToolProcess& operator=(const ToolProcess&) = delete;

    // Sends SIGTERM and returns the exit status (-1 when it had to be killed).
    int stop() { return finish(true); }
    // Waits for the tool to end by itself (a few seconds at most).
    int wait() { return finish(false); }
    const std::string& firstLine() const { return firstLine_; }
    pid_t pid() const { return pid_; }

  private:
    int finish(bool terminate) {
        if (pid_ <= 0) return status_;
        const int exited = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
        if (terminate) kill(pid_, SIGTERM);
        pollfd p{exited, POLLIN, 0};
        if (exited < 0 || poll(&p, 1, 3000) != 1) kill(pid_, SIGKILL);
        if (exited >= 0) close(exited);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return status_;
    }

    pid_t pid_ = -1;
    int status_ = -1;
    std::string firstLine_;
};

}  // namespace lt::testing
