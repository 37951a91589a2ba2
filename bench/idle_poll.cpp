// A polling loop that calls ProcessSystemEvents with nothing happening, as the logic's
// wait loops do: the CPU share it costs and the calls per second it makes. Then the same
// loop while a strip chart and an XY graph get a new point 160 times a second (a RUN at
// the line's limit): redraws per second and CPU share.
#include <sys/resource.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "platform/graphs/graph_control.h"
#include "platform/runtime.h"

namespace {

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

struct Result {
    double cpuShare;
    double callsPerSecond;
};

template <typename Each>
Result Poll(double seconds, Each each) {
    const double cpu0 = CpuSeconds(), t0 = Timer();
    long calls = 0;
    while (Timer() - t0 < seconds) {
        ProcessSystemEvents();
        each();
        ++calls;
    }
    const double wall = Timer() - t0;
    return {(CpuSeconds() - cpu0) / wall, calls / wall};
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    InitCVIRTE(argc, argv);

    const Result idle = Poll(2.0, [] {});
    std::printf("idle poll loop: %.1f%% CPU, %.0f ProcessSystemEvents calls/s\n",
                idle.cpuShare * 100.0, idle.callsPerSecond);

    QWidget window;
    window.resize(900, 400);
    auto* strip = new GraphControl(&window);
    strip->setGeometry(0, 0, 450, 400);
    strip->setProperty("graphKind", "strip");
    strip->setProperty("numTraces", 6);
    strip->configureFromProperties();
    auto* xy = new GraphControl(&window);
    xy->setGeometry(450, 0, 450, 400);
    xy->configureFromProperties();
    window.show();

    // One new point every 1/160 s, as replies would come.
    QTimer reply;
    long points = 0;
    QObject::connect(&reply, &QTimer::timeout, [&] {
        const double values[6] = {1.0 * (points % 100), 10, 20, 30, 40, 50};
        strip->appendStrip(values, 6, 0, 0);
        const std::vector<double> x = {0.0, 1.0 * (points % 1024)}, y = {0.0, 1.0};
        xy->deletePlot(-1, false);
        xy->addPlot(x, y, 0, 0, 0, 0xFF0000);
        ++points;
    });
    reply.setTimerType(Qt::PreciseTimer);
    reply.start(6);
    const int replots0 = strip->replotCount() + xy->replotCount();
    const Result run = Poll(2.0, [] {});
    const double replots = (strip->replotCount() + xy->replotCount() - replots0) / 2.0;
    std::printf("160 points/s on two graphs: %.1f%% CPU, %.0f points/s, %.0f redraws/s\n",
                run.cpuShare * 100.0, points / 2.0, replots);
    return 0;
}
