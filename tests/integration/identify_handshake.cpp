// The connection handshake and the identification of every model, against the
// in-process sensor on the virtual clock.
#include <gtest/gtest.h>

#include <qcustomplot.h>
#include <algorithm>
#include <string>
#include <vector>

#include "app/startup.h"
#include "connect/handshake.h"
#include "display/display_tables.h"
#include "link/com232.h"
#include "link/identification.h"
#include "link/link_controls.h"
#include "params/parameter_set.h"
#include "platform/graphs/graph_control.h"
#include "sensor/sensor_config.h"
#include "tests/integration/identify_support.h"
#include "tests/support/app_fixture.h"

using lt::sensor::SensorConfig;
using namespace lt::testing;

namespace {

// Starts the program on a simulated sensor, runs ConnectAndIdentify, and checks what that leaves
// behind: the status line, popups, dimmed buttons, globals such as positionRange, and the commands
// the sensor received. A SensorConfig says what the sensor is, the fault switches how it
// misbehaves; the program is started on the config first, faults and preset control states follow,
// and the connection comes last. The early tests go through the ways the handshake can end, the
// later ones through what the hardware information changes, down to one test per model in the
// catalogue.
class Handshake : public AppFixture {
  protected:
    // The flag is set before the base set-up runs, since a later change would come too late for
    // it. Each test starts the program itself, with the sensor it needs.
    void SetUp() override {
        openPortInSetUp = false;
        AppFixture::SetUp();
    }

    // Brings the program up afresh (panels, globals, port) on a sensor like `config`.
    void Restart(const SensorConfig& config) {
        // Tests that loop over cases come back here with the previous round's panels and port
        // still open; both are given up, the port first, before the program starts again.
        if (panelMain > 0) {
            CloseCom(connection.comPort);
            DiscardAllPanels();
        }
        StartProgram(config);
    }

    // Leaves no gap between start and handshake. Tests that set faults or preset a control call
    // Restart or StartProgram and then ConnectAndIdentify themselves.
    void Connect(const SensorConfig& config) {
        Restart(config);
        ConnectAndIdentify(connection.comPort);
    }

    static bool PanelShown(int panel) {
        int visible = 0;
        GetPanelAttribute(panel, ATTR_PANEL_VISIBLE, &visible);
        return visible != 0;
    }

    // A reference into the running line: assigning to it changes the sensor's behaviour at once,
    // even from a callback in the middle of a handshake.
    lt::sensor::FaultSwitches& Faults() { return SimulatedSensorLine().faults(); }

    // Keeps the order of arrival, so a complete handshake reads as 0, 5, 7, 10, 2, 2.
    std::vector<uint16_t> SentCommands() {
        std::vector<uint16_t> commands;
        for (const auto& f : TakeSensorFrames()) commands.push_back(FrameCommand(f));
        return commands;
    }

    // Not the opposite of LinkButtonsEnabled: with some buttons dimmed and others not, both return
    // false, so a half-finished update fails whichever state a test expects.
    static bool LinkButtonsDimmed() {
        return Dimmed(panelMain, MAIN_BTNRun) && Dimmed(panelMain, MAIN_BTNVideo) &&
               Dimmed(panelMain, MAIN_BTNSend) && Dimmed(panelMain, MAIN_BTNGet) &&
               Dimmed(panelPara2, PARA2_ButtonTeach);
    }
    static bool LinkButtonsEnabled() {
        return !Dimmed(panelMain, MAIN_BTNRun) && !Dimmed(panelMain, MAIN_BTNVideo) &&
               !Dimmed(panelMain, MAIN_BTNSend) && !Dimmed(panelMain, MAIN_BTNGet) &&
               !Dimmed(panelPara2, PARA2_ButtonTeach);
    }
};

// Everything but the text stays standard, so a different outcome can be put down to the text.
SensorConfig WithFirmwareText(std::string text) {
    SensorConfig c = SensorConfig::Standard();
    c.firmwareText = std::move(text);
    return c;
}

// The firmware text keeps its standard wording, so these rows show that the number decides and not
// the version written in the text.
SensorConfig WithVersion(uint16_t version) {
    SensorConfig c = SensorConfig::Standard();
    c.firmwareVersion = version;
    return c;
}

const std::string kStandardText = SensorConfig::Standard().firmwareText;
// Longer than the status can show: the row that uses it expects the first 72 characters.
const std::string kLongText = "T-VEK-LT" + std::string(122, 'x');  // 130 bytes, no zero

enum class Buttons { kEnabled, kDimmed };

// One way the handshake can end: the sensor and its faults go in, the remaining fields are what
// must be found afterwards.
struct Outcome {
    const char* name;
    SensorConfig config;
    lt::sensor::FaultSwitches faults;
    // Expected in three places alike: the global text, the main panel's status line and the
    // popup's status.
    std::string status;
    // An empty list demands that no message popup appeared.
    std::vector<std::string> popups;  // message popup texts, in order
    Buttons buttons;
    bool connectPopup;
    // True when the handshake got as far as asking for both parameter sets, which are its last two
    // commands.
    bool parametersRead;
};

// Returned by value; the range-for in the test keeps the vector alive for the whole loop, so
// references to its rows stay valid.
std::vector<Outcome> Outcomes() {
    const std::string tb =
        "Incompatible hardware detected!\nPlease use T-VEK-TB-Zazir software version!";
    const std::string rl =
        "Incompatible hardware detected!\nPlease use T-VEK-RL-Zazir software version!";
    const std::string old =
        "Incompatible firmware-version detected!\nPlease use T-VEK-LT-Zazir software version "
        "3.0x !";
    // Default switches, which also clear whatever the row before had set.
    lt::sensor::FaultSwitches none;
    lt::sensor::FaultSwitches silent;
    silent.silent = true;
    lt::sensor::FaultSwitches onlyEcho;
    // Lets the echo through and nothing after it, so the handshake fails at the firmware text.
    onlyEcho.silentAfterFrames = 1;
    lt::sensor::FaultSwitches noHardwareInfo;
    // One step further: the firmware text arrives and the hardware information does not. The
    // series is known by then, so that row expects enabled buttons although no parameters are
    // read.
    noHardwareInfo.silentAfterFrames = 2;
    // Still arriving after the pause before the firmware text is asked for.
    lt::sensor::FaultSwitches trailingBytes;
    trailingBytes.extraBytes = 200;
    return {
        {"identified",
         SensorConfig::Standard(),
         none,
         kStandardText,
         {},
         Buttons::kEnabled,
         false,
         true},
        {"bytes after every reply",
         SensorConfig::Standard(),
         trailingBytes,
         kStandardText,
         {},
         Buttons::kEnabled,
         false,
         true},
        {"any ninth character",
         WithFirmwareText("T-VEK-LTZ other text"),
         none,
         "T-VEK-LTZ other text",
         {},
         Buttons::kEnabled,
         false,
         true},
        {"72 bytes without a zero",
         WithFirmwareText("T-VEK-LT" + std::string(64, 'y')),
         none,
         "T-VEK-LT" + std::string(64, 'y'),
         {},
         Buttons::kEnabled,
         false,
         true},
        {"130 bytes",
         WithFirmwareText(kLongText),
         none,
         kLongText.substr(0, 72),
         {},
         Buttons::kEnabled,
         false,
         true},
        {"not answering",
         SensorConfig::Standard(),
         silent,
         "Timeout-RS-232...",
         {},
         Buttons::kDimmed,
         true,
         false},
        // Only a sensor of the series un-dims the commands that need one.
        {"no firmware text",
         SensorConfig::Standard(),
         onlyEcho,
         "Error reading firmware-info!",
         {},
         Buttons::kDimmed,
         false,
         false},
        {"TB series",
         SensorConfig::Foreign(),
         none,
         SensorConfig::Foreign().firmwareText,
         {tb},
         Buttons::kDimmed,
         false,
         false},
        {"RL series",
         WithFirmwareText("T-VEK-RL Firmware V3.14"),
         none,
         "T-VEK-RL Firmware V3.14",
         {rl},
         Buttons::kDimmed,
         false,
         false},
        {"unknown series",
         WithFirmwareText("T-VEK-XY Firmware"),
         none,
         "T-VEK-XY Firmware",
         {},
         Buttons::kDimmed,
         false,
         false},
        {"lower-case series",
         WithFirmwareText("t-vek-lt Firmware"),
         none,
         "t-vek-lt Firmware",
         {},
         Buttons::kDimmed,
         false,
         false},
        {"no hardware information",
         SensorConfig::Standard(),
         noHardwareInfo,
         "Error reading HARDWARE-info!",
         {},
         Buttons::kEnabled,
         false,
         false},
        {"firmware 309",
         WithVersion(309),
         none,
         "Please use T-VEK-LT-Zazir Version 3.0x !",
         {old},
         Buttons::kDimmed,
         false,
         false},
        {"firmware 310", WithVersion(310), none, kStandardText, {}, Buttons::kEnabled, false, true},
    };
}

TEST_F(Handshake, EveryOutcomeEndsInItsState) {
    for (const Outcome& o : Outcomes()) {
        // Puts the row's name into each failure message; without it a failing line would not tell
        // which round it belongs to.
        SCOPED_TRACE(o.name);
        Restart(o.config);
        // Follows Restart, so the switches land on the line that the coming handshake uses, and
        // replaces them as a whole.
        Faults() = o.faults;
        // Drops messages from earlier rounds, so the log holds those of this handshake.
        ClearPopups();
        ConnectAndIdentify(connection.comPort);

        EXPECT_EQ(statusText, o.status);
        EXPECT_EQ(StatusLine(), o.status);
        EXPECT_EQ(PopupStatus(), o.status);
        std::vector<std::string> popups;
        for (const auto& p : PopupLog()) {
            EXPECT_EQ(p.title, "Attention !!!");
            popups.push_back(p.text);
        }
        // Compares number, order and wording at once, so an extra popup fails as well as a missing
        // one.
        EXPECT_EQ(popups, o.popups);
        switch (o.buttons) {
            case Buttons::kEnabled:
                EXPECT_TRUE(LinkButtonsEnabled());
                break;
            case Buttons::kDimmed:
                EXPECT_TRUE(LinkButtonsDimmed());
                break;
        }
        EXPECT_EQ(PanelShown(panelConnect), o.connectPopup);
        if (o.connectPopup) {
            // With no connection there are no settings to accept, while the Connect button on the
            // main panel stays pressed for as long as its popup is open.
            EXPECT_TRUE(Dimmed(panelConnect, CONNECT_CBTNAcceptComSetting));
            EXPECT_EQ(CtrlInt(panelMain, MAIN_TOGGBTNConnect), 1);
        }
        const std::vector<uint16_t> commands = SentCommands();
        const std::vector<uint16_t> reads = {2, 2};
        // The size is tested first, as end() - 2 must not reach before the start of a shorter
        // list. 0, 5, 7, 10, 2, 2 gives true; a handshake that stops at 0, 5, 7, 10 gives false.
        const bool read =
            commands.size() >= 2 && std::equal(commands.end() - 2, commands.end(), reads.begin());
        EXPECT_EQ(read, o.parametersRead);
    }
}

// A sensor whose echo comes only after the time-out runs at this rate on a slow line: the
// reason says so instead of blaming the rate (SEARCH, which tries every rate, would not
// help); one that stays silent is still "no answer at" the rate.
TEST_F(Handshake, ALateEchoIsNotTakenForAnotherRate) {
    const struct {
        const char* name;
        // Added delay of the replies; 2.0 is enough to push the echo past the time-out, 0.0 leaves
        // the timing alone.
        double lateBy;
        bool silent;
        const char* reason;
    } cases[] = {{"late", 2.0, false, "the sensor answers, but later than the time-out"},
                 {"silent", 0.0, true, "no answer at 19200 baud"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(SensorConfig::Standard());
        Faults().lateBy = c.lateBy;
        Faults().silent = c.silent;
        ConnectAndIdentify(connection.comPort);
        // A late echo still counts as a failed connection; the two cases differ in the reason
        // given, not in the buttons.
        EXPECT_TRUE(LinkButtonsDimmed());
        // The flag behind the wording: set when the echo did come after the time-out, clear when
        // nothing came.
        EXPECT_EQ(SensorAnsweredLate(), !c.silent);
        EXPECT_EQ(CurrentLinkStatus().reason, c.reason);
    }
}

TEST_F(Handshake, StepsAndParameterReads) {
    SensorConfig c = SensorConfig::Standard();
    // Values planted in the simulated sensor; finding them in the program afterwards proves that
    // they came over the line and went to the right controls.
    c.para0[6] = 1234;  // Teach-Value in the sensor's RAM
    c.para1[0] = 300;   // Trigger-Threshold
    Connect(c);
    // Fetched once and used twice, for the command numbers and for the bytes inside the last two
    // frames.
    const auto frames = TakeSensorFrames();
    std::vector<uint16_t> commands;
    for (const auto& f : frames) commands.push_back(FrameCommand(f));
    // As the tests below show, 7 asks for the firmware text and 10 for the hardware information.
    // The two 2s read the parameters.
    EXPECT_EQ(commands, (std::vector<uint16_t>{0, 5, 7, 10, 2, 2}));
    // Both reads carry the same command number; byte 5 tells which set is wanted, 0 for PARA0 and
    // 1 for PARA1.
    EXPECT_EQ(frames[4][5], 0) << "PARA0 first";
    EXPECT_EQ(frames[5][5], 1);
    // The value must reach the stored set as well as the control that shows it.
    EXPECT_EQ(parameterSet.std0[6], 1234);
    EXPECT_EQ(CtrlInt(panelPara2, PARA2_NEDITTeach), 1234);
    EXPECT_EQ(CtrlInt(panelPara2, PARA2_NUMTriggThreshold), 300);
    EXPECT_EQ(firmwareText, kStandardText);
    EXPECT_EQ(sensorInfo.firmwareVersion, 314);
    EXPECT_EQ(sensorInfo.infoWord7, c.infoWord7);
    EXPECT_EQ(sensorInfo.xflashRange, c.xflashRange);
}

// A reply to the hardware request that is not a hardware-information reply.
TEST_F(Handshake, WrongReplyToHardwareRequest) {
    StartProgram(SensorConfig::Standard());
    // Taken before the handshake, as the reference for "the box was not touched" at the end.
    const std::string modelBox = CtrlText(panelCalib, CALIB_ModelBox);
    // After the firmware text the sensor goes quiet; an ordinary reply of another kind
    // comes instead of the hardware information.
    std::vector<unsigned char> reply(36, 0);
    reply[1] = 0xAA;
    // Ends up in sensorInfo.replyKind, and 77 is not the kind of a hardware-information reply. The
    // handshake has to reject the frame on this word.
    reply[3] = 77;
    reply[13] = 0x10;  // would be a position range of 16
    reply[23] = 0x55;  // and a model code of 0x55
    // Both hooks are named locals so that they last through the handshake; an unnamed one would be
    // destroyed at the end of its own statement.
    OnSensorCommand quiet(7, [this] { Faults().silent = true; });
    // Sent as the program asks for the hardware information, when the sensor itself is already
    // silent, so this is the one reply that arrives. The bytes are copied into the callback.
    OnSensorCommand inject(10, [reply] { InjectPortInput(connection.comPort, reply); });
    ConnectAndIdentify(connection.comPort);
    EXPECT_EQ(StatusLine(), "Error reading HARDWARE-info!");
    EXPECT_EQ(sensorInfo.replyKind, 77) << "the words of the wrong reply are kept";
    // Had the wrong reply been applied, the range would now be 16 (0x10) and the model code 85
    // (0x55).
    EXPECT_EQ(positionRange, 4096) << "but the ranges stay";
    EXPECT_EQ(modelCode, 37);
    EXPECT_EQ(sensorClass, 0);
    EXPECT_EQ(CtrlText(panelCalib, CALIB_ModelBox), modelBox);
    // The firmware text had already shown a sensor of the series, so the failure that follows does
    // not dim the buttons again.
    EXPECT_TRUE(LinkButtonsEnabled());
}

TEST_F(Handshake, MeasurementFrameInsteadOfHardwareInformation) {
    StartProgram(SensorConfig::Standard());
    // Here the sensor keeps answering, but from command 7 on with the wrong kind of reply, so the
    // rejection is tested without silence or injected bytes.
    OnSensorCommand wrong(7, [this] { Faults().wrongKind = true; });
    ConnectAndIdentify(connection.comPort);
    EXPECT_EQ(StatusLine(), "Error reading HARDWARE-info!");
    EXPECT_EQ(sensorClass, 0);
}

TEST_F(Handshake, PositionRangeSetsTheVideoAxis) {
    struct Case {
        uint16_t range;
        // Distance between neighbouring entries of the 256-entry video axis.
        double step;
        // What positionRange holds afterwards; differs from the reported range where that one is
        // not accepted.
        uint16_t rangeAfter;
    };
    // The step is mostly range / 256, so 4096 gives 16. 2360 is the exception: it is accepted as
    // it is but gets 10, the step of 2560, where the division would give about 9.2. 1000 and 0 are
    // not accepted and end as 1024 with step 4.
    const Case cases[] = {{256, 1, 256},    {512, 2, 512},      {768, 3, 768},    {1024, 4, 1024},
                          {1280, 5, 1280},  {1536, 6, 1536},    {2048, 8, 2048},  {2360, 10, 2360},
                          {2560, 10, 2560}, {3072, 12, 3072},   {4096, 16, 4096}, {6144, 24, 6144},
                          {8192, 32, 8192}, {16384, 64, 16384}, {1000, 4, 1024},  {0, 4, 1024}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        SensorConfig config = SensorConfig::Standard();
        config.positionRange = c.range;
        config.para0[5] = 256;
        Connect(config);
        // The three globals move together; one left at its old value would put cursor limits and
        // graph axes out of step.
        EXPECT_EQ(positionRange, c.rangeAfter);
        EXPECT_EQ(lastPosition, c.rangeAfter);
        EXPECT_EQ(dataAxisTop, c.rangeAfter);
        EXPECT_EQ(videoAxisTable[0], 0.0);
        EXPECT_EQ(videoAxisTable[1], c.step);
        // The last entry, 255 steps from zero: 4080 for a range of 4096.
        EXPECT_EQ(videoAxisTable[255], 255 * c.step);
        // The axis is fixed before an unknown range is replaced.
        const QCPRange x = GraphCtrl(panelMain, MAIN_VideoGraph)->xAxis->range();
        EXPECT_EQ(x.lower, 1.0);
        // For 1000 the axis runs from 1 to 1000 although positionRange has become 1024; for 0 it
        // runs to 1024.
        EXPECT_EQ(x.upper, c.range == 0 ? 1024.0 : c.range);
    }
}

TEST_F(Handshake, UnknownModelOfAKnownFamily) {
    SensorConfig c = SensorConfig::Standard();
    c.modelCode = 999;
    Restart(c);
    // Dimmed on purpose, so that finding SEND enabled at the end proves the handshake enabled it.
    SetCtrlAttribute(panelMain, MAIN_BTNSend, ATTR_DIMMED, 1);
    // The names before the handshake; an unknown model must leave them as they are, where a known
    // one sets edge or peak names.
    const auto names = RingLabels(panelPara1, PARA1_DROPevalmode, 3);
    ConnectAndIdentify(connection.comPort);
    EXPECT_EQ(sensorClass, 0);
    EXPECT_EQ(RingLabels(panelPara1, PARA1_DROPevalmode, 3), names);
    EXPECT_EQ(firstPosition, 1);
    // A known model sets lastPosition to the sensor's position range, as the catalogue test
    // checks; here no model matched, so that step does not happen.
    EXPECT_EQ(lastPosition, 1024) << "start value kept";
    EXPECT_FALSE(Dimmed(panelMain, MAIN_BTNSend));
    EXPECT_EQ(StatusLine(), kStandardText);
}

TEST_F(Handshake, FamilyWithoutModelInformation) {
    SensorConfig c = SensorConfig::Standard();
    // A family outside the catalogue, whose rows belong to 1 and 4.
    c.sensorFamily = 2;
    // Differs from the full scale of 1024 expected below, which shows that the sensor's value is
    // not taken over for this family.
    c.videoRangeCode = 256;
    Connect(c);
    // The unused lines are filled with 25 blanks and are not empty, and the comparison is exact.
    const std::string blanks(25, ' ');
    EXPECT_EQ(TextLines(panelCalib, CALIB_ModelBox),
              (std::vector<std::string>{"No information avialable!", blanks, blanks, blanks}));
    EXPECT_EQ(firstPosition, 1);
    EXPECT_EQ(lastPosition, 1024);
    EXPECT_EQ(dataAxisTop, 1024);
    EXPECT_EQ(videoFullScale, 1024);
    // Unlike an unknown model of a known family, a family without model information leaves SEND
    // dimmed.
    EXPECT_TRUE(Dimmed(panelMain, MAIN_BTNSend));
    EXPECT_EQ(sensorClass, 0);
}

// The catalogue, row by row as the model box must show it.
enum class Dims { kNone, kCl, kHs };
// Marks indicators whose decimals the model must leave alone; -1 cannot be mistaken for a real
// number of decimals.
constexpr int kKeep = -1;

// A row of the catalogue: family and code select the model, the rest is what the program must show
// for it.
struct ModelCase {
    uint16_t family;
    // Not unique by itself: 37 stands in family 1 and in family 4 with different texts, so family
    // and code belong together.
    uint16_t code;
    // In these rows 3 goes with the CL models, 2 with the other models that have peak names, and 1
    // with the rest.
    int16_t sensorClass;
    std::array<const char*, 4> lines;
    // In the order of the indicators array in the test: value, upper tolerance, lower tolerance.
    std::array<int, 3> decimals;
    // kCl dims hardware mode, trigger threshold and operation mode; kHs dims the operation mode
    // alone.
    Dims dims;
    // Chooses between the peak names and the edge names in the evaluation-mode ring.
    bool peakNames;
};

// The lines are compared character by character, blanks included, so the uneven spacing between
// rows is part of the expectation. Pairs such as 37 and 10037 share their last three lines and
// differ in title, class and evaluation names. 30085 and 30095 show the same four lines.
const ModelCase kModels[] = {
    {1,
     37,
     1,
     {"T-VEK-LT-37", "1024-pixel;  7.8µm pixel-pitch", "4096-subpixel;  resolution=1µm",
      "working-range = 37 +/- 2.0mm"},
     {3, 2, 2},
     Dims::kNone,
     false},
    {1,
     10037,
     2,
     {"T-VEK-LT-37-RA", "1024-pixel;  7.8µm pixel-pitch", "4096-subpixel;  resolution=1µm",
      "working-range = 37 +/- 2.0mm"},
     {3, 2, 2},
     Dims::kNone,
     true},
    {1,
     55,
     1,
     {"T-VEK-LT-55", "1024-pixel;  7.8µm pixel-pitch", "4096-subpixel;  resolution=3µm",
      "working-range = 55mm +/- 5.0mm"},
     {3, 2, 2},
     Dims::kNone,
     false},
    {1,
     10055,
     2,
     {"T-VEK-LT-55-RA", "1024-pixel;  7.8µm pixel-pitch", "4096-subpixel;  resolution=3µm",
      "working-range = 55mm +/- 5.0mm"},
     {3, 2, 2},
     Dims::kNone,
     true},
    {1,
     80,
     1,
     {"T-VEK-LT-80", "1024-pixel; 7.8µm pixel-pitch", "4096-subpixel; resolution=5µm",
      "working-range = 80mm +/- 10mm"},
     {3, 2, 2},
     Dims::kNone,
     false},
    {1,
     10080,
     2,
     {"T-VEK-LT-80-RA", "1024-pixel; 7.8µm pixel-pitch", "4096-subpixel; resolution=5µm",
      "working-range = 80mm +/- 10mm"},
     {3, 2, 2},
     Dims::kNone,
     true},
    {1,
     110,
     1,
     {"T-VEK-LT-110", "1024-pixel; 7.8µm pixel-pitch", "4096-subpixel; resolution=10µm",
      "working-range = 110mm  +/- 20mm"},
     {2, 1, 1},
     Dims::kNone,
     false},
    {1,
     10110,
     2,
     {"T-VEK-LT-110-RA", "1024-pixel; 7.8µm pixel-pitch", "4096-subpixel; resolution=10µm",
      "working-range = 110mm  +/- 20mm"},
     {2, 1, 1},
     Dims::kNone,
     true},
    {1,
     135,
     1,
     {"T-VEK-LT-135", "1024-pixel; 7.8µm pixel-pitch", "4096-subpixel; resolution=16µm",
      "working-range = 110mm ... 175mm"},
     {2, 1, 1},
     Dims::kNone,
     false},
    {1,
     10135,
     2,
     {"T-VEK-LT-135-RA", "1024-pixel; 7.8µm pixel-pitch", "4096-subpixel; resolution=16µm",
      "working-range = 110mm ... 175mm"},
     {2, 1, 1},
     Dims::kNone,
     true},
    {1,
     160,
     1,
     {"T-VEK-LT-160", "1024-pixel; 7.8µm pixel-pitch", "4096-subpixel; resolution=25µm",
      "working-range = 125mm ... 215mm"},
     {2, 1, 1},
     Dims::kNone,
     false},
    {1,
     10160,
     2,
     {"T-VEK-LT-160-RA", "1024-pixel; 7.8µm pixel-pitch", "4096-subpixel; resolution=25µm",
      "working-range = 125mm ... 215mm"},
     {2, 1, 1},
     Dims::kNone,
     true},
    {1,
     200,
     1,
     {"T-VEK-LT-200", "1024-pixel; 7.8µm pixel-pitch", "4096-subpixel; resolution=25µm",
      "working-range = 160mm ... 255mm"},
     {2, 1, 1},
     Dims::kNone,
     false},
    {1,
     10200,
     2,
     {"T-VEK-LT-200-RA", "1024-pixel; 7.8µm pixel-pitch", "4096-subpixel; resolution=25µm",
      "working-range = 160mm ... 255mm"},
     {2, 1, 1},
     Dims::kNone,
     true},
    {1,
     275,
     1,
     {"T-VEK-LT-275", "1024-pixel; 7.8µm pixel-pitch", "4096-subpixel; resolution=55µm",
      "working-range = 200mm ... 425mm"},
     {2, 1, 1},
     Dims::kNone,
     false},
    {1,
     10275,
     2,
     {"T-VEK-LT-275-RA", "1024-pixel; 7.8µm pixel-pitch", "4096-subpixel; resolution=55µm",
      "working-range = 200mm ... 425mm"},
     {2, 1, 1},
     Dims::kNone,
     true},
    {1,
     450,
     1,
     {"T-VEK-LT-450", "1024-pixel; 7.8µm pixel-pitch", "4096-subpixel; resolution=150µm",
      "working-range = 285mm ...715mm"},
     {1, 1, 1},
     Dims::kNone,
     false},
    {1,
     10450,
     2,
     {"T-VEK-LT-450-RA", "1024-pixel; 7.8µm pixel-pitch", "4096-subpixel; resolution=150µm",
      "working-range = 285mm ...715mm"},
     {1, 1, 1},
     Dims::kNone,
     true},
    {1,
     1000,
     1,
     {"T-VEK-LT-1000", "1024-pixel; 7.8µm pixel-pitch", "2400-subpixel; resolution=400µm",
      "working-range = 448mm ...1385mm"},
     {1, 1, 1},
     Dims::kNone,
     false},
    {4,
     20020,
     3,
     {"-------- T-VEK-LT-20-CL --------", "512-pixel;  12.5µm pixel-pitch",
      "2048-subpixel;  resolution=+/-2µm", "working-range = 18mm ... 22mm"},
     {3, 1, 1},
     Dims::kCl,
     false},
    {4,
     20038,
     3,
     {"-------- T-VEK-LT-38-CL --------", "512-pixel;  12.5µm pixel-pitch",
      "2048-subpixel;  resolution=+/-10µm", "working-range = 30mm ... 50mm"},
     {2, 1, 1},
     Dims::kCl,
     false},
    {4,
     20050,
     3,
     {"-------- T-VEK-LT-50-CL --------", "512-pixel;  12.5µm pixel-pitch",
      "2048-subpixel;  resolution=+/-25µm", "working-range = 35mm ... 80mm"},
     {2, 1, 1},
     Dims::kCl,
     false},
    {4,
     20120,
     3,
     {"-------- T-VEK-LT-120-CL --------", "512-pixel;  12.5µm pixel-pitch",
      "2048-subpixel;  resolution=+/-60µm", "working-range = 60mm ... 180mm"},
     {2, 1, 1},
     Dims::kCl,
     false},
    {4,
     20157,
     3,
     {"-------- T-VEK-LT-157-CL --------", "512-pixel;  12.5µm pixel-pitch",
      "2048-subpixel;  resolution=+/-0.5mm", "working-range = 50mm ... 750mm"},
     {1, 1, 1},
     Dims::kCl,
     false},
    {4,
     20165,
     3,
     {"-------- T-VEK-LT-165-CL --------", "512-pixel;  12.5µm pixel-pitch",
      "2048-subpixel;  resolution=+/-0.1mm", "working-range = 75mm ... 275mm"},
     {1, 1, 1},
     Dims::kCl,
     false},
    {4,
     20250,
     3,
     {"-------- T-VEK-LT-250-CL --------", "512-pixel;  12.5µm pixel-pitch",
      "2048-subpixel;  resolution=+/-0.25mm", "working-range = 60mm ... 500mm"},
     {1, 1, 1},
     Dims::kCl,
     false},
    {4,
     30085,
     3,
     {"-------- T-VEK-LT-85-RA-CL --------", "512-pixel;  12.5µm pixel-pitch",
      "2048-subpixel;  resolution=+/-18µm", "working-range = 70mm ... 105mm"},
     {2, 1, 1},
     Dims::kCl,
     true},
    {4,
     30095,
     3,
     {"-------- T-VEK-LT-85-RA-CL --------", "512-pixel;  12.5µm pixel-pitch",
      "2048-subpixel;  resolution=+/-18µm", "working-range = 70mm ... 105mm"},
     {2, 1, 1},
     Dims::kCl,
     true},
    {4,
     30070,
     3,
     {"-------- T-VEK-LT-70-RA-CL --------", "512-pixel;  12.5µm pixel-pitch",
      "2048-subpixel;  resolution=+/-25µm", "working-range = 55mm ... 100mm"},
     {2, 1, 1},
     Dims::kCl,
     true},
    {4,
     37,
     1,
     {"-------- T-VEK-LT-37-HS --------", "512-pixel;  12.5µm pixel-pitch",
      "2048-subpixel;  resolution=2µm", "working-range = 55 +/- 2.0mm"},
     {kKeep, kKeep, kKeep},
     Dims::kHs,
     false},
    {4,
     10037,
     2,
     {"-------- T-VEK-LT-37-HS-RA --------", "512-pixel;  12.5µm pixel-pitch",
      "2048-subpixel;  resolution=2µm", "working-range = 55 +/- 2.0mm"},
     {kKeep, kKeep, kKeep},
     Dims::kHs,
     true},
    {4,
     55,
     1,
     {"-------- T-VEK-LT-55-HS --------", "512-pixel;  12.5µm pixel-pitch",
      "2048-subpixel;  resolution=5µm", "working-range = 55 +/- 5.0mm"},
     {kKeep, kKeep, kKeep},
     Dims::kHs,
     false},
    {4,
     10055,
     2,
     {"-------- T-VEK-LT-55-HS-RA --------", "512-pixel;  12.5µm pixel-pitch",
      "2048-subpixel;  resolution=5µm", "working-range = 55 +/- 5.0mm"},
     {kKeep, kKeep, kKeep},
     Dims::kHs,
     true},
    {4,
     80,
     1,
     {"-------- T-VEK-LT-80-HS --------", "512-pixel;  12.5µm pixel-pitch",
      "2048-subpixel;  resolution=9µm", "working-range = 80 +/- 9.0mm"},
     {kKeep, kKeep, kKeep},
     Dims::kHs,
     false},
    {4,
     10080,
     2,
     {"-------- T-VEK-LT-80-HS-RA --------", "512-pixel;  12.5µm pixel-pitch",
      "2048-subpixel;  resolution=9µm", "working-range = 80 +/- 9.0mm"},
     {kKeep, kKeep, kKeep},
     Dims::kHs,
     true},
    {4,
     110,
     1,
     {"-------- T-VEK-LT-110-HS --------", "512-pixel;  12.5µm pixel-pitch",
      "2048-subpixel;  resolution=20µm", "working-range = 95mm ...130mm"},
     {2, 1, 1},
     Dims::kHs,
     false},
    {4,
     10110,
     2,
     {"-------- T-VEK-LT-110-HS-RA --------", "512-pixel;  12.5µm pixel-pitch",
      "2048-subpixel;  resolution=20µm", "working-range = 95mm ...130mm"},
     {2, 1, 1},
     Dims::kHs,
     true},
    {4,
     135,
     1,
     {"-------- T-VEK-LT-135-HS --------", "512-pixel;  12.5µm pixel-pitch",
      "2048-subpixel;  resolution=26µm", "working-range = 112mm ...165mm"},
     {2, 1, 1},
     Dims::kHs,
     false},
    {4,
     10135,
     2,
     {"-------- T-VEK-LT-135-HS-RA --------", "512-pixel;  12.5µm pixel-pitch",
      "2048-subpixel;  resolution=26µm", "working-range = 112mm ...165mm"},
     {2, 1, 1},
     Dims::kHs,
     true},
    {4,
     275,
     1,
     {"-------- T-VEK-LT-275-HS --------", "512-pixel;  12.5µm pixel-pitch",
      "2048-subpixel;  resolution=100µm", "working-range = 210mm ...415mm"},
     {2, 1, 1},
     Dims::kHs,
     false},
    {4,
     10275,
     2,
     {"-------- T-VEK-LT-275-HS-RA --------", "512-pixel;  12.5µm pixel-pitch",
      "2048-subpixel;  resolution=100µm", "working-range = 210mm ...415mm"},
     {2, 1, 1},
     Dims::kHs,
     true},
};

// Adds the row as a parameter to the handshake fixture, so each model gets a test and a program
// start of its own.
class Catalogue : public Handshake, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(Catalogue, RowIsApplied) {
    const ModelCase& m = GetParam();
    // The base configuration has to fit the family, family 1 or the HS sensor for family 4; the
    // model code is then replaced by the row's.
    SensorConfig c = m.family == 1 ? SensorConfig::Standard() : SensorConfig::Hs();
    c.modelCode = m.code;
    c.para0[10] = 3;  // trigger mode 3: the trigger threshold is in use
    c.videoRangeCode = 1024;
    // Not Connect, because the precisions have to be set between the program start and the
    // handshake.
    StartProgram(c);
    const int indicators[] = {MAIN_ValueMmIndicator, MAIN_TolUpMmIndicator, MAIN_TolLoMmIndicator};
    // 5 occurs in no row, so afterwards a 5 means "not touched" and any other number was set by
    // the handshake.
    for (int id : indicators) SetCtrlAttribute(panelMain, id, ATTR_PRECISION, 5);
    ConnectAndIdentify(connection.comPort);

    EXPECT_EQ(TextLines(panelCalib, CALIB_ModelBox),
              (std::vector<std::string>{m.lines[0], m.lines[1], m.lines[2], m.lines[3]}));
    EXPECT_EQ(sensorClass, m.sensorClass);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Attr(panelMain, indicators[i], ATTR_PRECISION),
                  m.decimals[i] == kKeep ? 5 : m.decimals[i]);
    // The trigger mode chosen above keeps the threshold in use, so a dimmed threshold can be put
    // down to the model.
    EXPECT_EQ(Dimmed(panelPara1, PARA1_DROPhardware), m.dims == Dims::kCl);
    EXPECT_EQ(Dimmed(panelPara2, PARA2_NUMTriggThreshold), m.dims == Dims::kCl);
    EXPECT_EQ(Dimmed(panelCalib, CALIB_BINSWopmode), m.dims != Dims::kNone);
    const std::vector<std::string> names =
        m.peakNames ? std::vector<std::string>{"LEFT-PEAK", "RIGHT-PEAK", "PEAK-TO-PEAK"}
                    : std::vector<std::string>{"LEFT-EDGE", "RIGHT-EDGE", "WIDTH"};
    EXPECT_EQ(RingLabels(panelPara1, PARA1_DROPevalmode, 3), names);
    EXPECT_EQ(firstPosition, 1);
    // For a known model the last position follows the sensor's own range, in contrast to the 1024
    // that stays for an unknown one.
    EXPECT_EQ(lastPosition, c.positionRange);
    EXPECT_EQ(videoFullScale, 1024);
    EXPECT_FALSE(Dimmed(panelMain, MAIN_BTNSend));
    EXPECT_EQ(StatusLine(), c.firmwareText);
}

INSTANTIATE_TEST_SUITE_P(Models, Catalogue, ::testing::ValuesIn(kModels),
                         [](const ::testing::TestParamInfo<ModelCase>& info) {
                             // gives names such as family4_code10037. gtest wants them unique and
                             // made of letters, digits and underscores; the code alone would
                             // clash, since both families have a 10037.
                             return "family" + std::to_string(info.param.family) + "_code" +
                                    std::to_string(info.param.code);
                         });

}  // namespace
