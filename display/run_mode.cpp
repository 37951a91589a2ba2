// RUN: measurement requests and replies strictly in turn, each reply shown at once.
#include <algorithm>
#include <iterator>
#include <span>

#include "display/gui.h"
#include "display/live_statistics.h"
#include "display/mode_controls.h"
#include "display/mode_running.h"
#include "display/run_parameters.h"
#include "link/com232.h"
#include "link/quiet_line.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "panels/help_texts.h"
#include "params/parameter_set.h"
#include "platform/runtime.h"

uint64_t runCycleCount = 0;

namespace {

// The longest RUN waits for a line to settle before it asks again.
constexpr double kMaxSettleTime = 0.100;

// RUN's last request as it went out: txFrame may since carry another operation's frame.
uint8_t lastRequest[kFrameSize];

void KeepRequest() {
    std::copy(std::begin(txFrame), std::begin(txFrame) + kFrameSize, lastRequest);
}

// The next request carries the current PARA0.
void SendMeasurementRequest() {
    PackParameterBlock(0);
    BuildCommandFrame(CMD_MEASUREMENT, 0, std::span<const uint16_t>(replyWords, kPayloadWordCount));
    KeepRequest();
    replyFlag = REPLY_NONE;
    ComWrt(connection.comPort, txFrame, kFrameSize);
    ++runCycleCount;
}

// A reply lost on the line: the same request once more, on a line cleared of its rest.
void AskAgain() {
    FlushInQ(connection.comPort);
    FlushOutQ(connection.comPort);
    replyFlag = REPLY_NONE;
    ComWrt(connection.comPort, lastRequest, kFrameSize);
}

// Waits until no byte has come for a few byte times (bounded), so that the rest of a
// frame that came in out of step has arrived and the next flush takes it.
void WaitForQuietLine() {
    const double quiet = QuietLineTime(connection.baudIndex);
    const double start = Timer();
    double lastChange = start;
    int waiting = GetInQLen(connection.comPort);
    while (Timer() - lastChange < quiet && Timer() - start < kMaxSettleTime && stopRequest == 0) {
        ProcessSystemEvents();
        const int now = GetInQLen(connection.comPort);
        if (now != waiting || frameReceived == 1) {
            waiting = now;
            frameReceived = 0;
            lastChange = Timer();
        }
    }
}

// A request still on its way when RUN stops is answered all the same, and its reply would
// land in the middle of the next exchange (VIDEO's line check, a GET). Waits for it, never
// longer than the exchange takes on the line.
void AwaitOutstandingReply() {
    const double byteTime = 10.0 / static_cast<double>(BaudRateOfIndex(connection.baudIndex));
    const double limit = Timer() + 2 * kFrameSize * byteTime + kMaxSettleTime;
    while (frameReceived == 0 && Timer() < limit) ProcessSystemEvents();
}

// Every measurement joins the roll graph's history and the statistics. The indicators,
// the charts and the statistics view show the newest one when the window is about to draw
// a frame (about 30 a second, against up to 160 replies a second at 115200 baud), and
// once more when RUN ends.
bool newestShown = true;

void ShowNewestMeasurement() {
    const bool cl = ClLayoutInUse();
    if (cl)
        UpdateIndicatorsCl();
    else
        UpdateIndicatorsStandard();
    ShowRollGraph(cl);
    ShowLiveStatistics();
    newestShown = true;
}

void ShowMeasurement() {
    CountMeasurement();
    AppendRollPoint(ClLayoutInUse());
    newestShown = false;
    if (PanelFrameDue(panelMain) != 0) ShowNewestMeasurement();
}

}  // namespace

void RunMode() {
    ShowModeGraph(MAIN_RollGraph);
    SetCtrlAttribute(panelMain, MAIN_ZoomToggle, ATTR_VISIBLE, 1);
    SetCtrlAttribute(panelMain, MAIN_DROProllSpan, ATTR_VISIBLE, 1);
    SetModeButtonsDimmed(1, false);
    ModeBegins();
    ResumeLiveStatistics();
    SelectRamTarget();

    stopRequest = 0;
    frameReceived = 0;
    replyFlag = REPLY_NONE;
    double t0 = Timer();
    BeginRollTime();
    newestShown = true;
    LineCheck();  // its request is the first; on a time-out it has set stopRequest
    KeepRequest();

    // A reply that comes in out of step (the tail of a frame another operation flushed
    // half-way, bytes beyond a frame) is no measurement. Once per measurement the loop then
    // lets the line fall quiet and asks again instead of waiting for the time-out.
    bool resyncAllowed = true;
    bool askedAgain = false;
    for (;;) {
        // Only a measurement frame is shown: another operation's reply, or a frame that
        // came in misaligned, would draw a point that was never measured.
        const bool measured = MeasurementFrameReceived();
        const bool received = frameReceived == 1;
        if (measured) {
            DecodeMeasurement();
            resyncAllowed = true;
            askedAgain = false;
        }
        if (received) frameReceived = 0;
        if (received && !measured && replyFlag != REPLY_MEASUREMENT && resyncAllowed &&
            stopRequest == 0) {
            resyncAllowed = false;
            WaitForQuietLine();
            replyFlag = REPLY_MEASUREMENT;
        }
        if (received || replyFlag == REPLY_MEASUREMENT) {
            FlushInQ(connection.comPort);
            FlushOutQ(connection.comPort);
        }
        // The next request goes out before the drawing, so that the line carries it while
        // the panel is updated; the sensor sees the same frame either way.
        if (replyFlag == REPLY_MEASUREMENT && stopRequest == 0) {
            SendMeasurementRequest();
            t0 = Timer();
        }
        if (measured) {
            ShowMeasurement();
            if (displayListeners.measurementShown) displayListeners.measurementShown();
        }
        // One lost reply is asked for again; a second in a row ends RUN.
        if (Timer() - t0 > kReplyTimeout && !askedAgain && stopRequest == 0) {
            AskAgain();
            askedAgain = true;
            t0 = Timer();
        }
        if (Timer() - t0 > kReplyTimeout) {
            SetStatus("Timeout RS232-Line!");
            stopRequest = 1;
            break;
        }
        // The reply, the stop button and the paced redraws all come as events.
        WaitForEvent(t0 + kReplyTimeout - Timer());
        if (stopRequest) {
            if (replyFlag == REPLY_NONE) AwaitOutstandingReply();
            break;
        }
    }

    if (!newestShown) ShowNewestMeasurement();
    ShowLiveStatistics(true);
    ModeEnds();
    EndMode();
    replyFlag = REPLY_NONE;
    frameReceived = 0;
    FlushInQ(connection.comPort);
    FlushOutQ(connection.comPort);
}

void EndMode() {
    stopRequest = 1;
    if (ModeRunning()) return;  // the mode restores the buttons when it returns
    SetModeButtonsDimmed(0, true);
    SetCtrlAttribute(panelMain, MAIN_BTNData, ATTR_VISIBLE, DataButtonOffered() ? 1 : 0);
}

int CC_BTNRun(int panel, int control, int event) {
    switch (event) {
        case EVENT_LEFT_CLICK:
            SendDummyFrame(connection.comPort);
            break;
        case EVENT_COMMIT:
            RunMode();
            break;
        case EVENT_RIGHT_CLICK:
            ShowHelp(panel, control);
            break;
        default:
            break;
    }
    return 0;
}

int CC_BTNStop(int panel, int control, int event) {
    switch (event) {
        case EVENT_COMMIT:
            stopRequest = 1;
            EndMode();
            break;
        case EVENT_LEFT_CLICK:
        case EVENT_KEYPRESS:
            stopRequest = 1;
            if (Rs232ModeIsTwo()) SendDummyFrame(connection.comPort);
            break;
        case EVENT_RIGHT_CLICK:
            ShowHelp(panel, control);
            break;
        default:
            break;
    }
    return 0;
}

// The toggle's value is read by the roll graph on every point.
int CC_TOGGButtonZoom(int panel, int control, int event) {
    if (event == EVENT_RIGHT_CLICK) ShowHelp(panel, control);
    return 0;
}

int CC_GRAPHRaw(int panel, int control, int event) {
    if (event == EVENT_RIGHT_CLICK) ShowHelp(panel, control);
    return 0;
}
