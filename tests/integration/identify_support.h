// Read-back helpers for the identification, parameter and settings tests.
#pragma once

#include <QComboBox>
#include <QTimer>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "link/link_state.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/runtime.h"
#include "platform/testing.h"
#include "platform/ui/qt_access.h"
#include "sensor/sensor_model.h"
#include "sensor/simulated_line.h"

namespace lt::testing {

// Reads panel controls back as plain values and looks into the frames the simulated sensor
// received, so that tests can compare what is displayed with what went over the line. Most readers
// go through the panel and control numbers, while the ring labels come straight from the Qt
// widget. OnSensorCommand polls from the event loop, so it acts only while the code under test
// pumps events.
inline std::string CtrlText(int panel, int control) {
    std::string text;
    GetCtrlVal(panel, control, &text);
    return text;
}

inline std::string StatusLine() {
    return CtrlText(panelMain, MAIN_StatusLine);
}

inline std::string PopupStatus() {
    return CtrlText(panelConnect, CONNECT_PopupStatusBox);
}

inline std::vector<std::string> TextLines(int panel, int control) {
    std::vector<std::string> lines;
    std::istringstream in(CtrlText(panel, control));
    // Blank lines in the middle are kept, but a final newline adds no extra entry: "a\n\nb\n"
    // gives "a", "" and "b", and empty text gives no lines.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

inline int CtrlInt(int panel, int control) {
    int value = 0;
    GetCtrlVal(panel, control, &value);
    return value;
}

inline double CtrlDouble(int panel, int control) {
    double value = 0;
    GetCtrlVal(panel, control, &value);
    return value;
}

inline int Attr(int panel, int control, int attribute) {
    // Starting from -1 keeps an attribute that was never written from passing as 0 or 1.
    int value = -1;
    GetCtrlAttribute(panel, control, attribute, &value);
    return value;
}

inline bool Dimmed(int panel, int control) {
    return Attr(panel, control, ATTR_DIMMED) == 1;
}

inline bool Visible(int panel, int control) {
    return Attr(panel, control, ATTR_VISIBLE) == 1;
}

inline std::vector<std::string> RingLabels(int panel, int control, int count) {
    std::vector<std::string> labels;
    // The cast gives null for a widget that is not a combo box, and the result is then empty; a
    // ring shorter than count gives fewer labels.
    auto* ring = qobject_cast<QComboBox*>(CtrlWidget(panel, control));
    for (int i = 0; ring && i < count && i < ring->count(); ++i)
        labels.push_back(ring->itemText(i).toStdString());
    return labels;
}

inline uint16_t FrameCommand(const std::vector<uint8_t>& frame) {
    // High byte first, after the two sync bytes; the frame must hold at least four bytes.
    return static_cast<uint16_t>((frame[2] << 8) | frame[3]);
}

// Runs `action` once, from the event pump, as soon as the simulated sensor has received
// a frame with `command`: lets a test change the sensor's behaviour in the middle of a
// sequence of exchanges that runs inside one call.
class OnSensorCommand {
  public:
    OnSensorCommand(uint16_t command, std::function<void()> action)
        : timer_(std::make_unique<QTimer>()) {
        timer_->setInterval(0);
        QObject::connect(timer_.get(), &QTimer::timeout, [this, command, action] {
            // The whole record is searched, so a matching frame that was there before this object
            // was made triggers the action too.
            for (const auto& f : SimulatedSensorLine().sensor().receivedFrames()) {
                if (((f.bytes[2] << 8) | f.bytes[3]) == command) {
                    // Stopped before the action runs, because an action that pumps events would
                    // otherwise enter this handler again.
                    timer_->stop();
                    action();
                    return;
                }
            }
        });
        timer_->start();
    }

  private:
    // Destroying the object destroys the timer, so the callback, which holds this, cannot run
    // afterwards.
    std::unique_ptr<QTimer> timer_;
};

}  // namespace lt::testing
