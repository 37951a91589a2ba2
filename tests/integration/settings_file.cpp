// The application settings file: what is written, what a load takes, and what it skips.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/settings.h"
#include "app/startup.h"
#include "connect/popup.h"
#include "link/com232.h"
#include "params/panel_mapping.h"
#include "params/parameter_set.h"
#include "tests/integration/identify_support.h"
#include "tests/support/app_fixture.h"

using namespace lt::testing;
namespace fs = std::filesystem;

namespace {

// Runs start-up and save against a settings file in the temporary directory and checks what
// arrives in `connection`, `parameterSet`, the stored connection and the panels. Most tests put a
// text in place with Write, load it with Start, and compare SaveAppSettings' result through Read.
// The state is global and outlives a Start, so tests reset the stored connection where a leftover
// could pass for a loaded value. The later tests call StartUp instead, which builds some panels
// only after the main window, and use When to act between those steps.
class SettingsFile : public AppFixture {
  protected:
    void SetUp() override {
        // Has to be set before the base SetUp, which runs on the next line; afterwards it would
        // come too late for that call.
        openPortInSetUp = false;
        AppFixture::SetUp();
    }

    // Must stay the path the program itself picks in this fixture; WithoutAFileTheDefaultsStand
    // compares it with settingsPath.
    std::string Path() { return (fs::path(TempDir()) / "LT-Zazir.ini").string(); }

    // Each call replaces the whole file, and binary mode passes the line ends on as the test wrote
    // them, LF or CR LF.
    void Write(const std::string& text) { std::ofstream(Path(), std::ios::binary) << text; }

    // A file that cannot be opened gives an empty string, not an error.
    std::string Read() {
        std::ifstream in(Path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Start-up as the program does it: the settings are read by InitGlobals.
    void Start() {
        // With panels from an earlier start, the port is closed first, while connection.comPort
        // still holds the number it had then; the load in StartProgram may replace it.
        if (panelMain > 0) {
            CloseCom(connection.comPort);
            DiscardAllPanels();
        }
        StartProgram();
    }

    // The combo box's list is where a load puts the addresses and where a save takes them from, so
    // the tests read and set it directly.
    static std::vector<std::string> IpHistory() {
        return ComboBoxItems(panelConnect, CONNECT_EDITIpAdress);
    }
    static void SetIpHistory(const std::vector<std::string>& items) {
        ComboBoxSetItems(panelConnect, CONNECT_EDITIpAdress, items);
    }
};

// The last line gets its CR LF too, so an empty string at the end of the list stands for a blank
// last line.
std::string CrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    return text;
}

TEST_F(SettingsFile, WithoutAFileTheDefaultsStand) {
    Start();
    EXPECT_EQ(settingsPath, Path());
    EXPECT_EQ(connection.comPort, 1);
    EXPECT_EQ(connection.baudIndex, 1);
    EXPECT_EQ(CtrlInt(panelConnect, CONNECT_NUMrs232comport), 1);
    EXPECT_EQ(IpHistory(), std::vector<std::string>{kDefaultIpAddress});
}

// The whole file is compared byte for byte, so a key that is added, renamed or moved has to be
// changed in this list as well.
TEST_F(SettingsFile, WrittenKeysAndOrder) {
    Start();
    // The first number is the top and the second the left edge, so the file must read x = 40 and y
    // = 30; two different values show up a swap.
    SetPanelPos(panelMain, 30, 40);
    SaveAppSettings(Path());
    std::vector<std::string> lines = {"[CONNECTION]", "COM Port = 1", "BAUDRATE = 1",
                                      "IP History 0 = \"192.168.0.10\""};
    // Ten history entries are written however many addresses there are; the unused ones hold an
    // empty string.
    for (int i = 1; i < 10; ++i) lines.push_back("IP History " + std::to_string(i) + " = \"\"");
    // No TCP port is known yet, so none is written.
    lines.insert(lines.end(), {"Connection Type = 0",
                               "",
                               "[APPLICATION]",
                               "Panel max = 0",
                               "Panel pos. x = 40",
                               "Panel pos. y = 30",
                               "",
                               "[HARDWAREINFO]",
                               "Hardware-Type = 0",
                               "",
                               "[PARA0]",
                               "Power = 500",
                               "Power-Mode = 1",
                               "Polarity = 1",
                               "Eval-Mode = 1",
                               "Eval-Begin = 1",
                               "Eval-End = 1024",
                               "Teach-Value = 512",
                               "Upper-Tolerance = 100",
                               "Lower-Tolerance = 100",
                               "Average = 2",
                               "Trigger-Mode = 0",
                               "Analog-Out-Mode = 0",
                               "CCD-OP-Mode = 0",
                               "Hardware-Mode = 1",
                               "Video-Threshold = 25",
                               "",
                               "[PARA1]",
                               "Trigger-Threshold = 256",
                               "RS-232-Mode = 0",
                               "RS-232-Baudrate = 1",
                               "Analog-Zoom-Mode = 0",
                               "Para5 = 0",
                               "Para6 = 0",
                               "Para7 = 0",
                               "Para8 = 0",
                               "Para9 = 0",
                               "Para10 = 0",
                               "Para11 = 0",
                               "um-Slope = 1024",
                               "um-Offset = 32767",
                               ""});
    EXPECT_EQ(Read(), CrLf(lines));
}

TEST_F(SettingsFile, RoundTrip) {
    Start();
    SetCtrlVal(panelConnect, CONNECT_NUMrs232comport, 3);
    SetCtrlVal(panelConnect, CONNECT_DROPBaudRate, 4);
    SetIpHistory({"10.0.0.1", "10.0.0.2", "10.0.0.3"});
    ApplyCommandLineDevice("/dev/ttyUSB7");
    SetStoredConnection({1, 4001});
    // Written to the file as the hardware type, yet expected to be 0 after the restart, since
    // loading a type does not count as having found a sensor.
    sensorClass = 2;
    // Every word here and in p1 differs from the default listed in WrittenKeysAndOrder, so a key
    // that is not saved or not loaded cannot go unnoticed.
    const ParameterBlock p0 = {600, 0, 0, 2, 20, 3000, 1500, 70, 80, 16, 3, 2, 1, 2, 45};
    // The sensor's own baud index (PARA1) is not the port's rate: each keeps its value.
    const Para1Block p1 = {{300, 1, 2, 5, 5, 6, 7, 8, 9, 10, 11}, 5000, -1234};
    parameterSet.std0 = p0;
    parameterSet.std1 = p1;
    SaveAppSettings(Path());

    // Clears the values set above, so that the 1 and 4001 checked below can only come from the
    // file.
    SetStoredConnection({});
    Start();
    EXPECT_EQ(connection.comPort, 3);
    EXPECT_EQ(connection.baudIndex, 4);
    EXPECT_EQ(CtrlInt(panelConnect, CONNECT_NUMrs232comport), 3);
    EXPECT_EQ(CtrlInt(panelConnect, CONNECT_DROPBaudRate), 4);
    EXPECT_EQ(IpHistory(), (std::vector<std::string>{"10.0.0.1", "10.0.0.2", "10.0.0.3", "", "", "",
                                                     "", "", "", ""}))
        << "3 addresses and 7 empty entries";
    EXPECT_EQ(connection.comDevice, "/dev/ttyUSB7");
    EXPECT_EQ(GetStoredConnection().type, 1);
    EXPECT_EQ(GetStoredConnection().tcpPort, 4001);
    EXPECT_EQ(sensorClass, 0) << "the class waits for the identification";
    EXPECT_EQ(parameterSet.std0, p0);
    EXPECT_EQ(parameterSet.std1.word, p1.word);
    EXPECT_EQ(parameterSet.std1.umSlope, p1.umSlope);
    EXPECT_EQ(parameterSet.std1.umOffset, p1.umOffset);
    EXPECT_EQ(CtrlInt(panelPara2, PARA2_NEDITTeach), 1500) << "shown on the panel";
}

TEST_F(SettingsFile, HistoryIsCutToTen) {
    Start();
    std::vector<std::string> twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back("10.0.0." + std::to_string(i));
    SetIpHistory(twelve);
    SaveAppSettings(Path());
    // The save also shortens the list in the combo box, not just what goes into the file.
    EXPECT_EQ(IpHistory(), std::vector<std::string>(twelve.begin(), twelve.begin() + 10));
    const std::string text = Read();
    EXPECT_NE(text.find("IP History 9 = \"10.0.0.9\""), std::string::npos);
    // The text cannot match entry 1 by accident, because a blank follows the index there.
    EXPECT_EQ(text.find("IP History 10"), std::string::npos);
}

TEST_F(SettingsFile, SimulatedDeviceIsNeverWritten) {
    // A device that came from the file is overridden by the simulated one for this run, but the
    // save keeps the file's name.
    Write(CrLf({"[CONNECTION]", "COM Port = 2", "COM Device = \"/dev/ttyACM0\""}));
    Start();
    EXPECT_EQ(connection.comDevice, "/dev/ttyACM0");
    ApplyCommandLineDevice(kSimulatedDevice);
    EXPECT_EQ(GetComDevice(2), kSimulatedDevice);
    SaveAppSettings(Path());
    EXPECT_NE(Read().find("COM Device = \"/dev/ttyACM0\""), std::string::npos)
        << "the real device stays in the file";

    // Without a device in the file there is nothing to keep, so the key has to be absent
    // altogether, not present with an empty value.
    Write(CrLf({"[CONNECTION]", "COM Port = 2"}));
    Start();
    EXPECT_EQ(connection.comDevice, "");
    ApplyCommandLineDevice(kSimulatedDevice);
    SaveAppSettings(Path());
    EXPECT_EQ(Read().find("COM Device"), std::string::npos);

    // A real device from the command line is saved, even right after the simulated one was in use.
    ApplyCommandLineDevice("/dev/pts/9");
    SaveAppSettings(Path());
    EXPECT_NE(Read().find("COM Device = \"/dev/pts/9\""), std::string::npos);
}

TEST_F(SettingsFile, OutOfRangeValuesAreSkipped) {
    // 0 and 256 lie just outside the accepted ports 1 to 255, and -1 just below the lowest baud
    // index 0. "2x" must not be taken as 2, and 99999999999 does not fit a 32-bit integer. A
    // refused value leaves the default 1 standing.
    const char* cases[][2] = {
        {"COM Port = 0", "BAUDRATE = 7"},
        {"COM Port = 256", "BAUDRATE = -1"},
        {"COM Port = abc", "BAUDRATE = 2x"},
        {"COM Port = ", "BAUDRATE = 99999999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        Write(CrLf({"[CONNECTION]", c[0], c[1], "Connection Type = 5", "TCP Port = 70000"}));
        // Without this reset a type or TCP port left by an earlier round could be mistaken for one
        // taken from the file.
        SetStoredConnection({});
        Start();
        EXPECT_EQ(connection.comPort, 1);
        EXPECT_EQ(connection.baudIndex, 1);
        EXPECT_EQ(CtrlInt(panelConnect, CONNECT_DROPBaudRate), 1);
        EXPECT_EQ(GetStoredConnection().type, 0);
        EXPECT_EQ(GetStoredConnection().tcpPort, 0);
    }
    // The lowest baud index and the highest port are accepted, so the skipping above is not too
    // strict at the limits.
    Write(CrLf({"[connection]", "com port = 255", "baudrate = 0"}));
    Start();
    EXPECT_EQ(connection.comPort, 255) << "names match without regard to case";
    EXPECT_EQ(connection.baudIndex, 0);
}

TEST_F(SettingsFile, HardwareTypeSelectsTheSections) {
    struct Case {
        const char* type;
        uint16_t stdPower;
        uint16_t clPower;
    };
    // Types 0 and 2 and a missing type read [PARA0], type 3 reads [PARA0-CL], and type 5 reads
    // neither; a block that is not read keeps its Power of 500. 65539 is 65536 + 3, so its low 16
    // bits are 3 and it is expected to act as type 3.
    const Case cases[] = {
        {"Hardware-Type = 0", 700, 500}, {"Hardware-Type = 2", 700, 500},
        {"Hardware-Type = 3", 500, 800}, {"Hardware-Type = 65539", 500, 800},
        {"Hardware-Type = 5", 500, 500}, {"", 700, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Write(CrLf({"[HARDWAREINFO]", c.type, "", "[PARA0]", "Power = 700", "", "[PARA0-CL]",
                    "Power = 800"}));
        Start();
        EXPECT_EQ(parameterSet.std0[para0::kPower], c.stdPower);
        EXPECT_EQ(parameterSet.cl0[para0::kPower], c.clPower);
    }
    // Blocks are shown (and clamped) whatever the type.
    Write(CrLf({"[HARDWAREINFO]", "Hardware-Type = 5"}));
    Start();
    // The file has no block for this type, so the load leaves the 1500 alone and only showing it
    // on the panel corrects it. It becomes 500, which is not the upper limit: 700 was accepted
    // above.
    parameterSet.std0[para0::kPower] = 1500;
    LoadAppSettings(Path());
    EXPECT_EQ(parameterSet.std0[para0::kPower], 500);
    EXPECT_EQ(CtrlInt(panelPara2, PARA2_SLIDEpower), 500);
}

TEST_F(SettingsFile, DamagedOrForeignFilesLeaveTheDefaults) {
    // The length 15 is given because the first byte is zero and would otherwise end the string at
    // once. The second text breaks off inside a key name. The third mixes unknown keys and an
    // unknown section with known ones: its Power of 12x is skipped, while the Teach-Value after it
    // is still taken.
    const std::string cases[] = {
        std::string("\x00\xff\xfe garbage \x01\x02", 15),
        "[CONNECTION]\r\nCOM Port = 4\r\nBAUDRA",
        "[CONNECTION]\r\nCOM Port = 4\r\nBrand New Key = \"x\"\r\n[FUTURE]\r\nThing = 1\r\n"
        "[PARA0]\r\nPower = 12x\r\nTeach-Value = 300\r\nUnknown = 5\r\n",
    };
    // The first text holds no readable port, so the default 1 stands; the other two give 4 before
    // their damaged part.
    const int ports[] = {1, 4, 4};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        Write(cases[i]);
        Start();
        EXPECT_EQ(connection.comPort, ports[i]);
        EXPECT_EQ(connection.baudIndex, 1);
        EXPECT_EQ(parameterSet.std0[para0::kPower], 500);
        EXPECT_EQ(parameterSet.std0[para0::kTeachValue], i == 2 ? 300 : 512);
    }
}

TEST_F(SettingsFile, ReadOnlyFileLoads) {
    Write(CrLf({"[CONNECTION]", "COM Port = 6"}));
    fs::permissions(Path(), fs::perms::owner_read | fs::perms::group_read);
    Start();
    EXPECT_EQ(connection.comPort, 6);
    SaveAppSettings(Path());  // replaced or not: the program goes on
    // This overload throws when the path is missing, so the test also needs the file to be there
    // still after the save, replaced or not.
    fs::permissions(Path(), fs::perms::owner_all);
}

TEST_F(SettingsFile, FileOfTheEarlierProgramLoads) {
    std::vector<std::string> lines = {"[CONNECTION]", "COM Port = 2", "BAUDRATE = 3",
                                      "IP History 0 = \"192.168.1.20\"",
                                      "IP History 1 = \"192.168.1.21\""};
    for (int i = 2; i < 10; ++i) lines.push_back("IP History " + std::to_string(i) + " = \"\"");
    // This file has no connection type, TCP port or COM device, and its CL sections name some
    // words differently from the standard ones, such as Analog-Zoom-Mode and Para15 in [PARA0-CL].
    lines.insert(lines.end(), {"",
                               "[APPLICATION]",
                               "Panel max = 1",
                               "Panel pos. x = 12",
                               "Panel pos. y = 34",
                               "",
                               "[HARDWAREINFO]",
                               "Hardware-Type = 3",
                               "",
                               "[PARA0-CL]",
                               "Power = 650",
                               "Power-Mode = 0",
                               "Polarity = 1",
                               "Eval-Mode = 2",
                               "Eval-Begin = 5",
                               "Eval-End = 2000",
                               "Teach-Value = 1000",
                               "Upper-Tolerance = 50",
                               "Lower-Tolerance = 60",
                               "Average = 4",
                               "Trigger-Mode = 1",
                               "Analog-Out-Mode = 1",
                               "Analog-Zoom-Mode = 3",
                               "Video-Threshold = 33",
                               "Para15 = 7",
                               "",
                               "[PARA1-CL]",
                               "Trigger-Threshold = 256",
                               "RS-232-Mode = 0",
                               "RS-232-Baudrate = 3",
                               "Para4 = 9",
                               "Para5 = 0",
                               "Para6 = 0",
                               "Para7 = 0",
                               "Para8 = 0",
                               "Para9 = 0",
                               "Para10 = 0",
                               "Para11 = 0",
                               "um-Slope = -2",
                               "um-Offset = -5",
                               ""});
    Write(CrLf(lines));
    Start();
    EXPECT_EQ(connection.comPort, 2);
    EXPECT_EQ(connection.baudIndex, 3);
    EXPECT_EQ(IpHistory().size(), 10u);
    EXPECT_EQ(IpHistory()[1], "192.168.1.21");
    // The words stand in the order of the keys in the section, from Power = 650 to Para15 = 7.
    EXPECT_EQ(parameterSet.cl0,
              (ParameterBlock{650, 0, 1, 2, 5, 2000, 1000, 50, 60, 4, 1, 1, 3, 33, 7}));
    EXPECT_EQ(parameterSet.cl1.word[para1::kClPara4], 9);
    // The slope is unsigned with 32 bits, so -2 wraps to 4294967294, which is 0xFFFFFFFE; the
    // offset is signed and keeps its -5.
    EXPECT_EQ(parameterSet.cl1.umSlope, 0xFFFFFFFEu);
    EXPECT_EQ(parameterSet.cl1.umOffset, -5);
    EXPECT_EQ(connection.comDevice, "");
}

TEST_F(SettingsFile, PathFallsBackToTheUserDirectory) {
    const std::string dir = TempDir();
    EXPECT_EQ(SettingsFilePath(dir), MakePathname(dir, "LT-Zazir.ini"));
    // The directory "missing" does not exist, so the settings go to the user's directory under the
    // same file name.
    EXPECT_EQ(SettingsFilePath((fs::path(dir) / "missing").string()),
              MakePathname(UserConfigDir(), "LT-Zazir.ini"));
}

}  // namespace

namespace {

// The settings beside the program and in the user's directory: start-up reads the newer.
TEST_F(SettingsFile, LoadPathIsTheNewerOfTheTwoFiles) {
    const std::string programDir = TempDir();
    const std::string beside = MakePathname(programDir, "LT-Zazir.ini");
    const std::string user = MakePathname(UserConfigDir(), "LT-Zazir.ini");
    std::error_code ec;
    const bool userFileExisted = fs::exists(user);
    // The loop below deletes the file at this path, so the test stops here rather than remove
    // settings that somebody uses.
    ASSERT_FALSE(userFileExisted) << "a real user settings file is in the way: " << user;
    // Read once, so that the two files of a case lie exactly one hour apart however long the loop
    // takes.
    const auto now = fs::file_time_type::clock::now();
    struct Case {
        bool besideExists, userExists, userNewer;
        std::string expected;
    };
    // With neither file there the path beside the program is the answer; with one file it is that
    // one, and the times decide only when both exist.
    const Case cases[] = {
        {false, false, false, beside}, {true, false, false, beside}, {false, true, false, user},
        {true, true, true, user},      {true, true, false, beside},
    };
    for (const Case& c : cases) {
        fs::remove(beside, ec);
        fs::remove(user, ec);
        if (c.besideExists) std::ofstream(beside) << "[CONNECTION]\n";
        if (c.userExists) std::ofstream(user) << "[CONNECTION]\n";
        // The older file is set back one hour: with userNewer the one beside the program,
        // otherwise the user's.
        if (c.besideExists)
            fs::last_write_time(beside, now - std::chrono::hours(c.userNewer ? 1 : 0));
        if (c.userExists) fs::last_write_time(user, now - std::chrono::hours(c.userNewer ? 0 : 1));
        EXPECT_EQ(SettingsLoadPath(programDir), c.expected)
            << c.besideExists << c.userExists << c.userNewer;
    }
    // A file left here would make the ASSERT at the start of the next run fail.
    fs::remove(user, ec);
}

// A run that identified no sensor keeps the type and the sections it loaded.
TEST_F(SettingsFile, SaveWithoutASensorKeepsTheLoadedClSections) {
    Write("[HARDWAREINFO]\nHardware-Type = 3\n[PARA0-CL]\nPower = 77\n[PARA1-CL]\nPara4 = 9\n");
    Start();
    // Precondition of the first half: with no class identified, the save has to fall back on the
    // type from the file.
    ASSERT_EQ(sensorClass, 0);
    SaveAppSettings(Path());
    const std::string written = Read();
    EXPECT_NE(written.find("Hardware-Type = 3"), std::string::npos) << written;
    EXPECT_NE(written.find("[PARA0-CL]"), std::string::npos) << written;
    EXPECT_NE(written.find("Power = 77"), std::string::npos) << written;
    // Just the sections that belong to type 3 are written; a [PARA0] with default values must not
    // appear beside them.
    EXPECT_EQ(written.find("[PARA0]"), std::string::npos) << written;
    // Once a sensor is identified, its type decides.
    sensorClass = 1;
    SaveAppSettings(Path());
    EXPECT_NE(Read().find("Hardware-Type = 1"), std::string::npos) << Read();
    EXPECT_NE(Read().find("[PARA0]"), std::string::npos);
}

// Start-up builds the recorder and calibration panels once the window is on screen, after
// the settings were read; they show the loaded blocks' words all the same, so that SEND
// does not take the panels' own start values for them.
TEST_F(SettingsFile, PanelsBuiltAfterTheWindowShowTheLoadedBlocks) {
    Write(
        "[HARDWAREINFO]\nHardware-Type = 1\n[PARA0]\nCCD-OP-Mode = 1\n"
        "[PARA1]\nRS-232-Mode = 2\num-Slope = 2048\num-Offset = 1234\n");
    ProgramOptions options;
    // With no adapter at this path no sensor answers, so the blocks stay as the file gave them;
    // StartUp still has to succeed.
    options.device = "/dev/lt-no-such-adapter";
    ASSERT_TRUE(StartUp(options));
    EXPECT_EQ(CtrlInt(panelCalib, CALIB_BINSWopmode), 1);
    EXPECT_EQ(CtrlInt(panelRecorder, RECORDER_DROPrs232mode), 2);
    // The panel shows the slope in units of 1024, so the word 2048 appears as 2.0.
    EXPECT_DOUBLE_EQ(CtrlDouble(panelCalib, CALIB_NUMumSlope), 2.0);
    EXPECT_EQ(CtrlInt(panelCalib, CALIB_NUMumOffset), 1234);
    // Reads the controls back into the blocks. Had the panels kept their own start values, those
    // would now replace the loaded 2048 and 1234.
    ReadControlsOf(ParameterLayout::Standard);
    EXPECT_EQ(parameterSet.std1.umSlope, 2048u);
    EXPECT_EQ(parameterSet.std1.umOffset, 1234);
}

// Para2 is built after the window's first paint; the trigger mode it will show decides
// whether the window shows DATA (the trigger buffer) from the start.
TEST_F(SettingsFile, TheWindowShowsDataBeforePara2IsBuiltWhenTheSettingsUseTheTriggerBuffer) {
    struct Case {
        const char* settings;
        int dataShown;
    };
    const Case cases[] = {
        {"[HARDWAREINFO]\nHardware-Type = 1\n[PARA0]\nTrigger-Mode = 3\n", 1},
        // A CL sensor has no trigger buffer: the load clamps mode 3 to continuous.
        {"[HARDWAREINFO]\nHardware-Type = 3\n[PARA0-CL]\nTrigger-Mode = 3\n", 0},
        {"[HARDWAREINFO]\nHardware-Type = 1\n[PARA0]\nTrigger-Mode = 1\n", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        // The panels have to be built anew in each round, or the moment between the main window
        // and Para2 would not come again.
        if (panelMain > 0) DiscardAllPanels();
        // An empty text stands for no settings file at all, so the one from the round before is
        // removed.
        if (*c.settings)
            Write(c.settings);
        else
            fs::remove(Path());
        // Stays -1 if the hook below never runs, which matches neither expected value and fails
        // the test.
        int shownBeforePara2 = -1;
        // The condition holds only while start-up has built the main window but not yet Para2, so
        // the attribute is read before Para2 can have any effect on it.
        When([] { return panelMain > 0 && panelPara2 <= 0; },
             [&shownBeforePara2] {
                 GetCtrlAttribute(panelMain, MAIN_BTNData, ATTR_VISIBLE, &shownBeforePara2);
             });
        ProgramOptions options;
        options.device = "/dev/lt-no-such-adapter";
        ASSERT_TRUE(StartUp(options));
        EXPECT_EQ(shownBeforePara2, c.dataShown);
        int shown = -1, thresholdDimmed = -1;
        GetCtrlAttribute(panelMain, MAIN_BTNData, ATTR_VISIBLE, &shown);
        GetCtrlAttribute(panelPara2, PARA2_NUMTriggThreshold, ATTR_DIMMED, &thresholdDimmed);
        EXPECT_EQ(shown, c.dataShown);
        // The threshold belongs to the trigger buffer, so it is usable exactly when DATA is shown.
        EXPECT_EQ(thresholdDimmed, 1 - c.dataShown);
        EXPECT_EQ(CtrlInt(panelPara2, PARA2_DROPtrigmode) >= 3, c.dataShown == 1);
        // The next round discards the panels without going through Start, so the port is closed
        // here.
        CloseCom(connection.comPort);
    }
}

// COM port 4 and connection type 1 differ from the defaults 1 and 0, so both tests using this text
// can tell a loaded connection from an untouched one.
constexpr const char* kTcpConnectionSettings =
    "[CONNECTION]\nCOM Port = 4\nIP History 0 = \"10.0.0.7\"\nIP History 1 = \"10.0.0.8\"\n"
    "Connection Type = 1\nTCP Port = 5000\n";

// The Connect popup too is built once the window is on screen; it shows the connection the
// settings gave, as the start-up connects with it.
TEST_F(SettingsFile, TheConnectPopupBuiltAfterTheWindowShowsTheSettingsConnection) {
    Write(kTcpConnectionSettings);
    ProgramOptions options;
    options.device = "/dev/lt-no-such-adapter";  // the command line's device: RS-232
    ASSERT_TRUE(StartUp(options));
    EXPECT_EQ(CtrlInt(panelConnect, CONNECT_NUMrs232comport), 4);
    // The file asks for type 1, but a device on the command line means RS-232, so the popup shows
    // 0 while the TCP port and addresses are kept for later.
    EXPECT_EQ(CtrlInt(panelConnect, CONNECT_DROPCommType), 0);
    // Two entries only, because this file names two; the ten in RoundTrip come from a save that
    // wrote the empty ones as well.
    EXPECT_EQ(IpHistory(), (std::vector<std::string>{"10.0.0.7", "10.0.0.8"}));
    EXPECT_EQ(CtrlText(panelConnect, CONNECT_EDITIpAdress), "10.0.0.7");
    EXPECT_EQ(CtrlText(panelConnect, CONNECT_TcpPortField), "5000");
    // Starts at 1, so a read that changes nothing cannot pass for a hidden field.
    int visible = 1;
    GetCtrlAttribute(panelConnect, CONNECT_EDITIpAdress, ATTR_VISIBLE, &visible);
    EXPECT_EQ(visible, 0) << "the IP address belongs to the TCP group";
    SaveAppSettings(Path());
    const std::string saved = Read();
    for (const char* line : {"COM Port = 4", "IP History 1 = \"10.0.0.8\"", "TCP Port = 5000"})
        EXPECT_NE(saved.find(line), std::string::npos) << line;
}

// A window closed before start-up built the popup still saves the settings' connection:
// the settings are read back from the popup.
TEST_F(SettingsFile, ClosingBeforeThePopupIsBuiltKeepsTheConnection) {
    Write(kTcpConnectionSettings);
    // Closes the window from inside StartUp, once the main panel exists and before the Connect
    // popup does.
    When([] { return panelMain > 0 && panelConnect <= 0; },
         [] { CC_PANEL(panelMain, 0, EVENT_CLOSE); });
    ProgramOptions options;
    options.device = "/dev/lt-no-such-adapter";
    ASSERT_TRUE(StartUp(options));
    // These lines were in the file from the start; the check is that the save at the close did not
    // put defaults such as COM Port = 1 in their place.
    const std::string saved = Read();
    for (const char* line : {"COM Port = 4", "IP History 0 = \"10.0.0.7\"", "TCP Port = 5000"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << " in\n" << saved;
}

// A save at the close that fails says why and asks: Yes tries again, No closes without
// saving; the window closes either way.
TEST_F(SettingsFile, AFailedSaveAtTheCloseSaysWhyAndOffersToTryAgain) {
    Start();
    // A directory at the settings path cannot be opened as a file, so each save fails. It is
    // created after Start, which therefore loaded as if there were no file.
    fs::create_directory(Path());
    ClearPopups();
    // The answers are used in order: 1 is Yes and leads to a second save, which fails as well; 0
    // is No and ends the asking. That makes the two popups counted below.
    QueuePopupAnswer({1, ""});
    QueuePopupAnswer({0, ""});
    CC_PANEL(panelMain, 0, EVENT_CLOSE);
    ASSERT_EQ(PopupLog().size(), 2u) << "asked again after the retry failed";
    for (const auto& popup : PopupLog()) {
        EXPECT_EQ(popup.kind, "confirm");
        EXPECT_EQ(popup.title, "Settings not saved");
        EXPECT_NE(popup.text.find(Path()), std::string::npos) << popup.text;
        EXPECT_NE(popup.text.find("may not be written"), std::string::npos) << popup.text;
    }
    // The failed saves must not have deleted or replaced what stands at the path.
    EXPECT_TRUE(fs::is_directory(Path()));
}

}  // namespace
