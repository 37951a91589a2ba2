// Ports on the in-process simulated sensor. Under the virtual clock the clock delivers
// its bytes; under the real clock a timer does, when the next byte is due.
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/clock.h"
#include "platform/ports/port_simulated.h"
#include "platform/ports/ports.h"
#include "platform/testing.h"
#include "sensor/simulated_line.h"

namespace lt::platform {

namespace {

class SimulatedBackend;

// Never destroyed: a port still open at exit closes in the port table's destructor, which
// may run after a static list would be gone.
std::vector<SimulatedBackend*>& LiveBackends() {
    static auto* const backends = new std::vector<SimulatedBackend*>;
    return *backends;
}

// The simulated sensor's end of a port: the clock drives it, not the port.
class SimulatedBackend : public PortBackend, public ClockDriven {
  public:
    SimulatedBackend(int port, long baud) : port_(port), baud_(baud) {
        AttachToClock(this);
        LiveBackends().push_back(this);
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (VirtualClock()) return;
            deliverDue(Now());
            reschedule();
        });
        lineReplaced();
    }

    ~SimulatedBackend() override {
        DetachFromClock(this);
        std::erase(LiveBackends(), this);
    }

    int write(const uint8_t* data, int count) override {
        lt::testing::SimulatedSensorLine().pcWrite(data, static_cast<size_t>(count), Now());
        reschedule();
        return count;
    }

    void readPending() override { deliverDue(Now()); }

    void deliverDue(double now) override {
        const std::vector<uint8_t> bytes = lt::testing::SimulatedSensorLine().pcRead(now);
        if (!bytes.empty()) PortInput(port_, bytes.data(), bytes.size());
    }

    void reschedule() override {
        timer_.stop();
        if (VirtualClock()) return;
        const double now = Now();
        const double next = lt::testing::SimulatedSensorLine().nextArrival(now);
        if (!std::isfinite(next)) return;
        // At least 1 ms: a byte due "now" that the line does not hand out yet must not spin.
        timer_.start(std::max(1, static_cast<int>(std::ceil((next - now) * 1000.0))));
    }

    void lineReplaced() {
        lt::testing::SimulatedSensorLine().setPcBaud(baud_);
        reschedule();
    }

  private:
    int port_;
    long baud_;
    QTimer timer_;
};

}  // namespace

void SimulatedLineReplaced() {
    for (SimulatedBackend* backend : LiveBackends()) backend->lineReplaced();
}

OpenResult OpenSimulatedBackend(int port, const LineSettings& line) {
    OpenResult result;
    result.backend = std::make_unique<SimulatedBackend>(port, line.baud);
    return result;
}

}  // namespace lt::platform
