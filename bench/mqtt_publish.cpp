// lt-cli publish against the emulator on a pseudo-terminal and mosquitto on loopback: the
// measurements a second that reach a subscriber beside lt-cli measure's rate on the same
// line, the publisher's CPU, and the time from the measurement's time stamp (taken as its
// reply is decoded) to the subscriber (median, 99th percentile; the stamp has whole
// milliseconds, so the figures are up to 1 ms high).
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "tests/support/mqtt_broker.h"

namespace {

constexpr const char* kResults = "bench_mqtt_publish.txt";
constexpr long kBaud = 115200;

// Milliseconds since the Unix epoch from the system clock, not a steady one, because main
// subtracts the publisher's wall-clock time stamps from it; a clock step during the run would
// shift the latencies.
double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

// CPU seconds a process has taken so far (user and system).
double CpuOf(qint64 pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The process name stands in parentheses and may itself hold spaces or ")", so the fields are
    // counted from the last ")".
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    // Skips ") ", so the first word read is field 3, the process state.
    std::istringstream fields(text.substr(close + 2));
    std::string skip;
    // Eleven words are dropped, which leaves the stream at fields 14 and 15, the user and system
    // time in clock ticks.
    for (int i = 3; i < 14; ++i) fields >> skip;  // fields 3 to 13
    double user = 0, system = 0;
    fields >> user >> system;
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Measurements a second `lt-cli measure` prints on the line, first to last.
double MeasureRate(const std::string& device, int count) {
    QProcess cli;
    cli.start(LT_BINARY_DIR "/lt-cli",
              {"measure", "--json", "-n", QString::number(count), "--baud", QString::number(kBaud),
               "--device", QString::fromStdString(device)});
    // A run longer than two minutes counts as no rate, and main then prints 0 for the share of it.
    if (!cli.waitForFinished(120000)) return 0;
    std::vector<double> times;
    // Lines that are not JSON objects with a "time", such as the empty piece after the last
    // newline, drop out here.
    for (const QByteArray& line : cli.readAllStandardOutput().split('\n'))
        if (const QJsonObject o = QJsonDocument::fromJson(line).object(); o.contains("time"))
            times.push_back(o["time"].toDouble());
    // n stamps enclose n - 1 intervals: 101 stamps spanning 1 s give 100 a second. Start-up before
    // the first measurement does not count.
    return times.size() > 1 ? (times.size() - 1) / (times.back() - times.front()) : 0;
}

// Takes a value that occurred, without interpolating: of 4 values, share 0.5 picks index 2, the
// upper of the middle two. The min keeps a share of 1 inside the array.
double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(share * values.size()))];
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::InitRuntime(argc, argv)) return 0;
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    bench::StartResults(kResults,
                        "lt-cli publish at 115200 baud against lt_emulator on a pty "
                        "and mosquitto on loopback");
    // 115200 / 720 = 160 measurements a second, so the default 10 s asks lt-cli measure for 1600.
    const double limit = kBaud / 720.0;
    double measured = 0;
    {
        // The block ends this emulator before the publisher gets a fresh one of its own.
        bench::EmulatorProcess emulator({"--pty", "--baud", std::to_string(kBaud)});
        measured = MeasureRate(emulator.device(), static_cast<int>(limit * seconds));
    }

    lt::testing::MosquittoBroker broker;
    if (!broker.start()) return 1;
    bench::EmulatorProcess emulator({"--pty", "--baud", std::to_string(kBaud)});
    // The topic's middle part must match the --id given to the publisher below.
    lt::testing::MqttSubscriber subscriber(broker.port(), "lt/bench/measurement");
    QProcess publisher;
    publisher.start(LT_BINARY_DIR "/lt-cli", {"publish", "--mqtt", broker.address(), "--id",
                                              "bench", "--baud", QString::number(kBaud), "--device",
                                              QString::fromStdString(emulator.device())});
    // Settled first: the figures are those of the steady stream.
    subscriber.waitFor([&] { return subscriber.messages.size() >= 50; }, 30);
    // Emptied together with the still empty arrivals, so that index i means the same message in
    // both.
    subscriber.messages.clear();
    std::vector<double> latencies;
    std::vector<double> arrivals;
    // Read after the settling, so the publisher's start-up is not in its CPU share.
    const double cpuBefore = CpuOf(publisher.processId());
    const double start = NowMs();
    subscriber.waitFor(
        [&] {
            // The condition is evaluated repeatedly; starting at arrivals.size() handles each
            // message once. A message's arrival is the moment this loop sees it.
            for (size_t i = arrivals.size(); i < subscriber.messages.size(); ++i) {
                arrivals.push_back(NowMs());
                const QString stamp = QJsonDocument::fromJson(
                                          QByteArray::fromStdString(subscriber.messages[i].payload))
                                          .object()["time"]
                                          .toString();
                latencies.push_back(
                    arrivals.back() -
                    QDateTime::fromString(stamp, Qt::ISODateWithMs).toMSecsSinceEpoch());
            }
            // Time ends the measurement, not a message count; the longer limit passed to waitFor
            // is only a backstop.
            return NowMs() - start > seconds * 1000;
        },
        seconds + 5);
    const double wall = (NowMs() - start) / 1000.0;
    // Must come before terminate(), since the process's /proc entry goes when it ends.
    const double cpu = CpuOf(publisher.processId()) - cpuBefore;
    publisher.terminate();
    publisher.waitForFinished(10000);

    // Counted first to last like MeasureRate, so the two rates compare; arrivals are in
    // milliseconds, hence the 1000.
    const double received =
        arrivals.size() > 1 ? (arrivals.size() - 1) / ((arrivals.back() - arrivals.front()) / 1000)
                            : 0;
    char line[400];
    std::snprintf(line, sizeof line,
                  "lt-cli measure:  %7.2f /s (%5.1f %% of the line's %.2f)\n"
                  "at a subscriber: %7.2f /s = %5.1f %% of measure's rate (target 99 %%) | %zu "
                  "messages in %.1f s\n"
                  "publisher CPU:   %5.1f %% of one core\n"
                  "latency:         median %.1f ms, 99th percentile %.1f ms (stamp to "
                  "subscriber)\n",
                  measured, 100.0 * measured / limit, limit, received,
                  measured > 0 ? 100.0 * received / measured : 0, arrivals.size(), wall,
                  100.0 * cpu / wall, Percentile(latencies, 0.5), Percentile(latencies, 0.99));
    bench::Report(kResults, line);
    return 0;
}
