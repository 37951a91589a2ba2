// Stand-alone LT sensor on a pseudo-terminal or a TCP port, for end-to-end tests and
// benchmarks of the program through the real serial stack.
//
//   lt_emulator [--pty] [--tcp PORT] [--model standard|cl|hs|foreign|oldfw|CODE]
//               [--family F] [--baud N] [--fault F[,F...]] [--delay S] [--log FILE]
//               [--rs232-mode M] [--stream-rate HZ] [--link PATH] [--stats FILE] [--still]
//               [--ram-word B:W=V]
//
// A model CODE is the standard model, or with --family 4 the CL model, answering with that
// model code (one the PC's catalogue need not list); --family F sets the family word.
// Faults: silent, silent-after=N, drop-every=K, extra-bytes=N, wrong-kind, late=S,
// change-word=K (word K of a written PARA0 is kept one higher).
// --rs232-mode 1 or 3 makes the sensor send recorder frames on its own from power-on,
// --stream-rate HZ of them a second. --link PATH keeps a symbolic link PATH to the pty:
// SIGUSR1 drops the pty and the link (an unplugged adapter), SIGUSR2 makes a new pty
// and points the link at it (plugged in again).
// --stats FILE holds two numbers of the recorder frames sent on their own: those that have
// reached the PC whole, and those whose first byte has.
// --still keeps the object in place: every measurement is the same.
// --ram-word B:W=V starts RAM with word W of block B at V, apart from EEPROM (values sent
// to RAM and not kept); it may be given more than once.
// The first line on stdout names the endpoint ("PTY /dev/pts/5" or "TCP 127.0.0.1:PORT";
// with --link, "PTY PATH").
// A pty has no baud rate of its own, so the line time is simulated here: bytes reach
// the PC no earlier than the line allows, and the PC's configured rate (read from the
// pty's termios) is compared with the sensor's.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "app/version.h"
#include "sensor/sensor_config.h"
#include "sensor/sensor_model.h"
#include "sensor/simulated_line.h"

namespace {

using lt::sensor::FaultSwitches;
using lt::sensor::SensorConfig;
using lt::sensor::SimulatedLine;

// Bytes of one burst are handed over together, as a USB serial adapter does; a
// continuous stream still goes out at least this often (seconds).
constexpr double kDeliveryLatency = 0.004;
// The last stretch before bytes are due is waited for by polling (seconds).
constexpr double kSpinTime = 0.0003;

volatile sig_atomic_t stopSignal = 0;
volatile sig_atomic_t unplugSignal = 0;
volatile sig_atomic_t plugSignal = 0;
int wakePipe[2] = {-1, -1};

void OnSignal(int signal) {
    if (signal == SIGUSR1)
        unplugSignal = 1;
    else if (signal == SIGUSR2)
        plugSignal = 1;
    else
        stopSignal = 1;
    const char c = 0;
    [[maybe_unused]] ssize_t n = write(wakePipe[1], &c, 1);
}

void DrainWakePipe() {
    char buffer[64];
    while (read(wakePipe[0], buffer, sizeof buffer) > 0) {
    }
}

double Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

long BaudOfSpeed(speed_t s) {
    struct Entry {
        speed_t speed;
        long baud;
    };
    static const Entry table[] = {{B1200, 1200},     {B2400, 2400},     {B4800, 4800},
                                  {B9600, 9600},     {B19200, 19200},   {B38400, 38400},
                                  {B57600, 57600},   {B115200, 115200}, {B230400, 230400},
                                  {B460800, 460800}, {B921600, 921600}};
    for (const auto& e : table) {
        if (e.speed == s) return e.baud;
    }
    return 0;
}

speed_t SpeedOfBaud(long baud) {
    for (speed_t s : {B9600, B19200, B38400, B57600, B115200}) {
        if (BaudOfSpeed(s) == baud) return s;
    }
    return B19200;
}

struct Options {
    bool pty = true;
    int tcpPort = -1;
    std::string model = "standard";
    int family = -1;  // -1: the model's own
    long baud = 19200;
    double delay = 0.0;
    FaultSwitches faults;
    std::string logPath;
    int rs232Mode = -1;  // -1: as the model stores it
    double streamRate = 0.0;
    std::string linkPath;
    std::string statsPath;
    bool still = false;
    struct RamWord {
        int block, word;
        uint16_t value;
    };
    std::vector<RamWord> ramWords;
};

bool ParseFault(const std::string& item, FaultSwitches& f) {
    const size_t eq = item.find('=');
    const std::string name = item.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    const bool hasNumber = !value.empty() && end && *end == '\0' && number >= 0;
    if (name == "silent" && value.empty()) {
        f.silent = true;
    } else if (name == "wrong-kind" && value.empty()) {
        f.wrongKind = true;
    } else if (name == "silent-after" && hasNumber) {
        f.silentAfterFrames = static_cast<int>(number);
    } else if (name == "drop-every" && hasNumber) {
        f.dropEvery = static_cast<int>(number);
    } else if (name == "extra-bytes" && hasNumber) {
        f.extraBytes = static_cast<int>(number);
    } else if (name == "late" && hasNumber) {
        f.lateBy = number;
    } else if (name == "change-word" && hasNumber && number < 15) {
        f.changeWord = static_cast<int>(number);
    } else {
        return false;
    }
    return true;
}

bool ParseFaults(const std::string& list, FaultSwitches& f) {
    size_t begin = 0;
    while (begin <= list.size()) {
        const size_t comma = list.find(',', begin);
        const std::string item =
            list.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
        if (!ParseFault(item, f)) return false;
        if (comma == std::string::npos) break;
        begin = comma + 1;
    }
    return true;
}

// The name it was started by: lt_emulator in the build, lt-sensor-emulator installed.
std::string ProgramName(const char* argv0) {
    const std::string path = argv0 ? argv0 : "lt_emulator";
    return path.substr(path.find_last_of('/') + 1);
}

void PrintUsage(FILE* to, const std::string& name) {
    const std::string indent(name.size() + 8, ' ');
    std::fprintf(to,
                 "usage: %s [--pty] [--tcp PORT] [--model standard|cl|hs|foreign|oldfw|CODE]\n"
                 "%s[--family F] [--baud N] [--fault F[,F...]] [--delay SECONDS]\n"
                 "%s[--log FILE] [--rs232-mode M] [--stream-rate HZ] [--link PATH]\n"
                 "%s[--stats FILE] [--still] [--ram-word B:W=V]\n"
                 "       %s --help | --version\n"
                 "faults: silent, silent-after=N, drop-every=K, extra-bytes=N, wrong-kind, "
                 "change-word=K, late=SECONDS\n",
                 name.c_str(), indent.c_str(), indent.c_str(), indent.c_str(), name.c_str());
}

int Usage(const std::string& name) {
    PrintUsage(stderr, name);
    return 2;
}

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--pty") {
            o.pty = true;
            o.tcpPort = -1;
        } else if (a == "--tcp" && hasValue) {
            o.tcpPort = std::atoi(argv[++i]);
            o.pty = false;
            if (o.tcpPort < 0 || o.tcpPort > 65535) return false;
        } else if (a == "--model" && hasValue) {
            o.model = argv[++i];
        } else if (a == "--family" && hasValue) {
            o.family = std::atoi(argv[++i]);
            if (o.family < 0 || o.family > 65535) return false;
        } else if (a == "--baud" && hasValue) {
            o.baud = std::atol(argv[++i]);
            if (o.baud <= 0) return false;
        } else if (a == "--delay" && hasValue) {
            o.delay = std::atof(argv[++i]);
        } else if (a == "--fault" && hasValue) {
            if (!ParseFaults(argv[++i], o.faults)) return false;
        } else if (a == "--log" && hasValue) {
            o.logPath = argv[++i];
        } else if (a == "--rs232-mode" && hasValue) {
            o.rs232Mode = std::atoi(argv[++i]);
            if (o.rs232Mode < 0 || o.rs232Mode > 3) return false;
        } else if (a == "--stream-rate" && hasValue) {
            o.streamRate = std::atof(argv[++i]);
            if (o.streamRate <= 0) return false;
        } else if (a == "--link" && hasValue) {
            o.linkPath = argv[++i];
        } else if (a == "--stats" && hasValue) {
            o.statsPath = argv[++i];
        } else if (a == "--ram-word" && hasValue) {
            int block = -1, word = -1;
            unsigned value = 0;
            if (std::sscanf(argv[++i], "%d:%d=%u", &block, &word, &value) != 3 || block < 0 ||
                block > 1 || word < 0 || word > 14 || value > 0xFFFF)
                return false;
            o.ramWords.push_back({block, word, static_cast<uint16_t>(value)});
        } else if (a == "--still") {
            o.still = true;
        } else {
            return false;
        }
    }
    return true;
}

void SetNonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Opens the pty master in raw mode at the sensor's rate. The emulator keeps the slave
// open itself, so that the master does not report a hang-up while no PC has it open.
bool OpenPty(long baud, int& master, int& slave, std::string& path) {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return false;
    const char* name = ptsname(master);
    if (!name) return false;
    path = name;
    slave = open(name, O_RDWR | O_NOCTTY);
    if (slave < 0) return false;
    termios tio{};
    if (tcgetattr(master, &tio) != 0) return false;
    cfmakeraw(&tio);
    cfsetispeed(&tio, SpeedOfBaud(baud));
    cfsetospeed(&tio, SpeedOfBaud(baud));
    if (tcsetattr(master, TCSANOW, &tio) != 0) return false;
    SetNonBlocking(master);
    return true;
}

// Points `link` at `target` in one step, as udev does for a by-id link.
bool PointLink(const std::string& link, const std::string& target) {
    const std::string temporary = link + ".new";
    unlink(temporary.c_str());
    return symlink(target.c_str(), temporary.c_str()) == 0 &&
           rename(temporary.c_str(), link.c_str()) == 0;
}

int OpenListener(int port, int& boundPort) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 1) != 0) {
        close(fd);
        return -1;
    }
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    boundPort = ntohs(addr.sin_port);
    SetNonBlocking(fd);
    return fd;
}

// Writes every frame the sensor received since the last call, as hex, one a line, and
// keeps the sensor's own log from growing in a long run.
void DrainFrameLog(SimulatedLine& line, FILE* log) {
    auto& sensor = line.sensor();
    if (log) {
        for (const auto& f : sensor.receivedFrames()) {
            for (size_t i = 0; i < f.bytes.size(); ++i) {
                std::fprintf(log, i ? " %02X" : "%02X", f.bytes[i]);
            }
            std::fputc('\n', log);
        }
        if (!sensor.receivedFrames().empty()) std::fflush(log);
    }
    sensor.clearReceivedFrames();
}

class Emulator {
  public:
    Emulator(const Options& o, const SensorConfig& config, FILE* log)
        : line_(config), log_(log), start_(Now()), baud_(o.baud), linkPath_(o.linkPath) {
        if (!o.statsPath.empty())
            stats_ = open(o.statsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        line_.faults() = o.faults;
        line_.setPcBaud(o.baud);
        for (const Options::RamWord& w : o.ramWords) line_.sensor().ram(w.block)[w.word] = w.value;
    }

    int run(int master, int slave, int listener) {
        master_ = master;
        slave_ = slave;
        listener_ = listener;
        std::vector<uint8_t> buffer(4096);
        while (!stopSignal) {
            DrainWakePipe();
            if (unplugSignal) unplug();
            if (plugSignal) plug();
            const double now = clock();
            if (master_ >= 0) updatePcBaud();
            // Bytes go out in the bursts wakeTime() gathers, also while spinning.
            if (now >= wakeTime(now)) deliver(now);
            pollfd fds[3];
            int n = 0;
            fds[n++] = {wakePipe[0], POLLIN, 0};
            const int dataFd = master_ >= 0 ? master_ : client_;
            if (dataFd >= 0) fds[n++] = {dataFd, POLLIN, 0};
            if (listener_ >= 0) fds[n++] = {listener_, POLLIN, 0};
            const double wake = wakeTime(now);
            timespec timeout{};
            timespec* tp = nullptr;
            if (std::isfinite(wake)) {
                // Sleeps until shortly before the byte is due and spins the rest, so
                // that the scheduler's wake-up latency does not lengthen the line time.
                const double dt = std::max(0.0, wake - clock() - kSpinTime);
                timeout.tv_sec = static_cast<time_t>(dt);
                timeout.tv_nsec = static_cast<long>((dt - timeout.tv_sec) * 1e9) + 1000;
                if (timeout.tv_nsec >= 1000000000L) {
                    timeout.tv_sec += 1;
                    timeout.tv_nsec -= 1000000000L;
                }
                tp = &timeout;
            }
            const int ready = ppoll(fds, n, tp, nullptr);
            if (ready < 0 && errno != EINTR) {
                std::perror("lt_emulator: poll");
                return 1;
            }
            for (int i = 1; i < n && ready > 0; ++i) {
                if (fds[i].fd == listener_ && (fds[i].revents & POLLIN)) acceptClient();
                if (fds[i].fd == dataFd && (fds[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                    receive(dataFd, buffer);
                }
            }
        }
        return 0;
    }

    ~Emulator() {
        if (stats_ >= 0) close(stats_);
    }

    void closePty() {
        if (slave_ >= 0) close(slave_);
        if (master_ >= 0) close(master_);
        slave_ = master_ = -1;
    }

  private:
    double clock() const { return Now() - start_; }

    // The PC's end hangs up and its node goes, as when an adapter is pulled.
    void unplug() {
        unplugSignal = 0;
        if (master_ < 0) return;
        if (!linkPath_.empty()) unlink(linkPath_.c_str());
        closePty();
        line_.flush();
    }

    void plug() {
        plugSignal = 0;
        if (master_ >= 0 || linkPath_.empty()) return;
        std::string path;
        if (!OpenPty(baud_, master_, slave_, path) || !PointLink(linkPath_, path)) {
            std::perror("lt_emulator: pseudo-terminal");
            closePty();
        }
    }

    void updatePcBaud() {
        termios tio{};
        if (tcgetattr(master_, &tio) != 0) return;
        const long baud = BaudOfSpeed(cfgetospeed(&tio));
        if (baud > 0) line_.setPcBaud(baud);
    }

    double wakeTime(double now) {
        const double next = line_.nextArrival(now);
        if (!std::isfinite(next)) return next;
        return std::max(next, std::min(line_.burstEnd(now), next + kDeliveryLatency));
    }

    void writeStats() {
        const std::pair<long, long> counts(line_.unaskedFramesDelivered(),
                                           line_.unaskedFramesBegun());
        if (stats_ < 0 || counts == statsShown_) return;
        statsShown_ = counts;
        const std::string text =
            std::to_string(counts.first) + " " + std::to_string(counts.second) + "\n";
        [[maybe_unused]] ssize_t n = pwrite(stats_, text.data(), text.size(), 0);
    }

    void deliver(double now) {
        const std::vector<uint8_t> bytes = line_.pcRead(now);
        writeStats();
        const int fd = master_ >= 0 ? master_ : client_;
        if (bytes.empty() || fd < 0) return;
        // A PC that does not read loses what does not fit, as with a real overrun.
        [[maybe_unused]] ssize_t written = write(fd, bytes.data(), bytes.size());
    }

    void receive(int fd, std::vector<uint8_t>& buffer) {
        const ssize_t n = read(fd, buffer.data(), buffer.size());
        if (n > 0) {
            if (master_ >= 0) updatePcBaud();
            line_.pcWrite(buffer.data(), static_cast<size_t>(n), clock());
            DrainFrameLog(line_, log_);
            return;
        }
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            if (fd == client_) dropClient();
        }
    }

    void acceptClient() {
        const int fd = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        dropClient();  // one PC at a time: the newest wins
        client_ = fd;
        const int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }

    void dropClient() {
        if (client_ >= 0) close(client_);
        client_ = -1;
        line_.flush();
    }

    SimulatedLine line_;
    FILE* log_;
    double start_;
    long baud_;
    std::string linkPath_;
    int master_ = -1;
    int slave_ = -1;
    int stats_ = -1;
    std::pair<long, long> statsShown_{-1, -1};  // whole, begun
    int listener_ = -1;
    int client_ = -1;
};

// A preset by name, or a model code on the standard (family 4: the CL) preset.
bool ConfigOf(const Options& o, SensorConfig& config) {
    if (!SensorConfig::FromName(o.model, config)) {
        char* end = nullptr;
        const long code = std::strtol(o.model.c_str(), &end, 10);
        if (o.model.empty() || *end != '\0' || code < 0 || code > 65535) return false;
        config = o.family == 4 ? SensorConfig::Cl() : SensorConfig::Standard();
        config.modelCode = static_cast<uint16_t>(code);
    }
    if (o.family >= 0) config.sensorFamily = static_cast<uint16_t>(o.family);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string name = ProgramName(argv[0]);
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintUsage(stdout, name);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s (T-VEK-LT-Zazir Version %s)\n", name.c_str(), kProgramVersion);
        return 0;
    }
    Options options;
    if (!ParseOptions(argc, argv, options)) return Usage(name);
    SensorConfig config;
    if (!ConfigOf(options, config)) {
        std::fprintf(stderr, "%s: unknown model '%s'\n", name.c_str(), options.model.c_str());
        return Usage(name);
    }
    config.baud = options.baud;
    config.processingDelay = options.delay;
    if (options.rs232Mode >= 0) config.para1[1] = static_cast<uint16_t>(options.rs232Mode);
    if (options.still) config.motionPeriod = 0.0;
    if (options.streamRate > 0)
        config.triggerPeriod = config.streamPeriod = 1.0 / options.streamRate;

    FILE* log = nullptr;
    if (!options.logPath.empty()) {
        log = std::fopen(options.logPath.c_str(), "w");
        if (!log) {
            std::perror((name + ": " + options.logPath).c_str());
            return 1;
        }
    }

    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return 1;
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGUSR1, SIGUSR2}) sigaction(signal, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);
    // Wake exactly when the line time of a burst is over: the default timer slack
    // (50 us) would add to every cycle what a real line never adds.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);

    int master = -1;
    int slave = -1;
    int listener = -1;
    if (options.pty) {
        std::string path;
        if (!OpenPty(options.baud, master, slave, path)) {
            std::perror("lt_emulator: pseudo-terminal");
            return 1;
        }
        if (!options.linkPath.empty() && !PointLink(options.linkPath, path)) {
            std::perror(("lt_emulator: " + options.linkPath).c_str());
            return 1;
        }
        std::printf("PTY %s\n", options.linkPath.empty() ? path.c_str() : options.linkPath.c_str());
    } else {
        int bound = 0;
        listener = OpenListener(options.tcpPort, bound);
        if (listener < 0) {
            std::perror("lt_emulator: tcp");
            return 1;
        }
        std::printf("TCP 127.0.0.1:%d\n", bound);
    }
    std::fflush(stdout);

    Emulator emulator(options, config, log);
    const int rc = emulator.run(master, slave, listener);
    if (log) std::fclose(log);
    emulator.closePty();
    if (listener >= 0) close(listener);
    if (!options.linkPath.empty()) unlink(options.linkPath.c_str());
    return rc;
}
