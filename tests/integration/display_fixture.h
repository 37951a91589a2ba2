// Fixture of the measurement-display tests: the program on the simulated sensor, with
// hooks that act from inside a running mode (as a user pressing STOP would).
#pragma once

#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "display/gui.h"
#include "display/mode_controls.h"
#include "link/com232.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "params/parameter_set.h"
#include "platform/graphs/graph_control.h"
#include "platform/runtime.h"
#include "platform/testing.h"
#include "platform/ui/qt_access.h"
#include "sensor/sensor_model.h"
#include "sensor/simulated_line.h"
#include "tests/support/app_fixture.h"

namespace lt::testing {

class DisplayTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        std::fill(std::begin(rollBuffer), std::end(rollBuffer), 0.0);
    }

    lt::sensor::FaultSwitches& Faults() { return SimulatedSensorLine().faults(); }
    lt::sensor::SensorModel& Sensor() { return SimulatedSensorLine().sensor(); }

    // The user presses STOP with the mouse (mouse-down, then release).
    static void PressStop() {
        CC_BTNStop(panelMain, MAIN_BTNStop, EVENT_LEFT_CLICK);
        CC_BTNStop(panelMain, MAIN_BTNStop, EVENT_COMMIT);
    }

    // Presses STOP once RUN has sent `cycles` more requests (or after 20 s of virtual
    // time, so that a broken loop cannot hang the test).
    void StopRunAfter(uint64_t cycles) {
        const uint64_t until = runCycleCount + cycles;
        const double limit = Timer() + 20.0;
        When([until, limit] { return runCycleCount >= until || Timer() > limit; }, PressStop);
    }

    // Presses STOP once the sensor has received `frames` frames in all.
    void StopAfterSensorFrames(size_t frames) {
        const double limit = Timer() + 60.0;
        When([this, frames,
              limit] { return Sensor().receivedFrames().size() >= frames || Timer() > limit; },
             PressStop);
    }

    static int IntVal(int panel, int control) {
        int value = 0;
        GetCtrlVal(panel, control, &value);
        return value;
    }
    static double DoubleVal(int panel, int control) {
        double value = 0;
        GetCtrlVal(panel, control, &value);
        return value;
    }
    static std::string StatusLine() {
        std::string text;
        GetCtrlVal(panelMain, MAIN_StatusLine, &text);
        return text;
    }
    static int Attr(int panel, int control, int attribute) {
        int value = 0;
        GetCtrlAttribute(panel, control, attribute, &value);
        return value;
    }
    // RUN, VIDEO and DATA dimmed; usable: those and the teach button undimmed.
    static bool ModeButtonsDimmed() {
        return Attr(panelMain, MAIN_BTNRun, ATTR_DIMMED) == 1 &&
               Attr(panelMain, MAIN_BTNVideo, ATTR_DIMMED) == 1 &&
               Attr(panelMain, MAIN_BTNData, ATTR_DIMMED) == 1;
    }
    static bool ModeButtonsUsable() {
        return Attr(panelMain, MAIN_BTNRun, ATTR_DIMMED) == 0 &&
               Attr(panelMain, MAIN_BTNVideo, ATTR_DIMMED) == 0 &&
               Attr(panelMain, MAIN_BTNData, ATTR_DIMMED) == 0 &&
               Attr(panelPara2, PARA2_ButtonTeach, ATTR_DIMMED) == 0;
    }
    static GraphControl* Graph(int control) { return GraphCtrl(panelMain, control); }

    // Points of plot `index` of a main-panel graph.
    static void PlotPoints(int control, int index, std::vector<double>* x, std::vector<double>* y) {
        GetGraphPlotData(panelMain, control, index, x, y);
    }

    // Command, argument and payload of a frame the sensor received.
    static uint16_t Word(const std::vector<uint8_t>& frame, int offset) {
        return static_cast<uint16_t>((frame[offset] << 8) | frame[offset + 1]);
    }
    static uint16_t Command(const std::vector<uint8_t>& frame) { return Word(frame, 2); }
    static uint16_t Argument(const std::vector<uint8_t>& frame) { return Word(frame, 4); }
    static std::vector<uint16_t> Payload(const std::vector<uint8_t>& frame) {
        std::vector<uint16_t> words;
        for (int i = 0; i < 15; ++i) words.push_back(Word(frame, 6 + 2 * i));
        return words;
    }

  private:
};

}  // namespace lt::testing
