// Parameter files: the text written, loading back, and what a load leaves alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "ini/inifile.h"
#include "link/identification.h"
#include "link/link_state.h"
#include "params/parameter_file.h"
#include "params/parameter_set.h"
#include "tests/support/ini_temp_dir.h"

namespace {

using lt::testing::IniTempDir;

// The tests set the global parameterSet, save it with SaveParameterFile, change the blocks and
// load the file back with LoadParameterFile, then compare text or whole sets. The globals
// sensorClass, modelCode and sensorInfo decide which of two layouts a save or load works on:
// classes 1 and 2 use the [PARA0] and [PARA1] sections, class 3 the -CL ones, and without a class
// the model code can decide. These globals have to be set before the save or load they are meant
// for. The text here is what a class 1 sensor with default parameters must write, byte for byte.
const char* const kStartValueFile =
    "[PARA0]\r\n"
    "Power = 500\r\n"
    "Power-Mode = 1\r\n"
    "Polarity = 1\r\n"
    "Eval-Mode = 1\r\n"
    "Eval-Begin = 1\r\n"
    "Eval-End = 1024\r\n"
    "Teach-Value = 512\r\n"
    "Upper-Tolerance = 100\r\n"
    "Lower-Tolerance = 100\r\n"
    "Average = 2\r\n"
    "Trigger-Mode = 0\r\n"
    "Analog-Out-Mode = 0\r\n"
    "CCD-OP-Mode = 0\r\n"
    "Hardware-Mode = 1\r\n"
    "Video-Threshold = 25\r\n"
    "\r\n"
    "[PARA1]\r\n"
    "Trigger-Threshold = 256\r\n"
    "RS-232-Mode = 0\r\n"
    "RS-232-Baudrate = 1\r\n"
    "Analog-Zoom-Mode = 0\r\n"
    "Para5 = 0\r\n"
    "Para6 = 0\r\n"
    "Para7 = 0\r\n"
    "Para8 = 0\r\n"
    "Para9 = 0\r\n"
    "Para10 = 0\r\n"
    "Para11 = 0\r\n"
    "um-Slope = 1024\r\n"
    "um-Offset = 32767\r\n"
    "\r\n";

class ParameterFileTest : public ::testing::Test {
  protected:
    // The parameter set and the sensor's identity are globals that outlive a test, so they are put
    // back to a class 1 sensor with defaults before each one. sensorInfo is not reset here, so a
    // test that fills it has to clear it again.
    void SetUp() override {
        SetParameterDefaults();
        sensorClass = 1;
        modelCode = 37;
        path = dir.File("T-VEK-PARA.ini");
    }

    // Every word of both layouts set to a distinct value.
    static void FillDistinct(uint16_t base) {
        // The steps of 100 keep the four blocks' values apart as long as no block has more than
        // 100 words. With base 1000, std0 starts at 1000, cl0 at 1100, std1 at 1200 and cl1 at
        // 1300, so a word loaded into the wrong block or place shows up.
        for (int w = 0; w < kBlockWordCount; ++w) {
            parameterSet.std0[w] = static_cast<uint16_t>(base + w);
            parameterSet.cl0[w] = static_cast<uint16_t>(base + 100 + w);
        }
        for (int w = 0; w < kPara1WordCount; ++w) {
            parameterSet.std1.word[w] = static_cast<uint16_t>(base + 200 + w);
            parameterSet.cl1.word[w] = static_cast<uint16_t>(base + 300 + w);
        }
        parameterSet.std1.umSlope = base + 400u;
        // base is promoted to int before the minus, so 1000 gives -1000 and not a wrapped 16-bit
        // value. The offsets therefore also test that a sign survives the file.
        parameterSet.std1.umOffset = -base;
        parameterSet.cl1.umSlope = base + 500u;
        parameterSet.cl1.umOffset = -base - 1;
    }
    static void ExpectSameSet(const ParameterSet& a, const ParameterSet& b) {
        EXPECT_EQ(a.std0, b.std0);
        EXPECT_EQ(a.std1.word, b.std1.word);
        EXPECT_EQ(a.std1.umSlope, b.std1.umSlope);
        EXPECT_EQ(a.std1.umOffset, b.std1.umOffset);
        EXPECT_EQ(a.cl0, b.cl0);
        EXPECT_EQ(a.cl1.word, b.cl1.word);
        EXPECT_EQ(a.cl1.umSlope, b.cl1.umSlope);
        EXPECT_EQ(a.cl1.umOffset, b.cl1.umOffset);
    }
    // The set now, with one layout's blocks as `saved` holds them: what a load of a file
    // saved from `saved` in that layout gives.
    static ParameterSet WithLayoutOf(const ParameterSet& saved, bool cl) {
        // The copy is taken from the global set at the time of the call, so call this after the
        // blocks are refilled and before the load under test.
        ParameterSet expected = parameterSet;
        if (cl) {
            expected.cl0 = saved.cl0;
            expected.cl1 = saved.cl1;
        } else {
            expected.std0 = saved.std0;
            expected.std1 = saved.std1;
        }
        return expected;
    }
    // The result code is dropped, so callers judge a load by the blocks alone.
    void LoadText(const std::string& text) {
        IniTempDir::Write(path, text);
        LoadParameterFile(path);
    }

    IniTempDir dir;
    std::string path;
};

TEST_F(ParameterFileTest, StartValuesOfAStandardSensor) {
    ASSERT_EQ(SaveParameterFile(path), 0);
    EXPECT_EQ(IniTempDir::Read(path), kStartValueFile);
}

TEST_F(ParameterFileTest, ClSensorWritesTheClSections) {
    sensorClass = 3;
    // The largest 16-bit word has to appear in the file as 65535, not as -1.
    parameterSet.cl0[para0::kClPara15] = 65535;
    parameterSet.cl1.umSlope = 0x80000000u;  // written as a signed 32-bit number
    ASSERT_EQ(SaveParameterFile(path), 0);
    const std::string text = IniTempDir::Read(path);
    // The closing bracket matters: "[PARA0]" does not match inside "[PARA0-CL]", so this proves
    // the standard section is absent.
    EXPECT_EQ(text.find("[PARA0]"), std::string::npos);
    EXPECT_NE(text.find("[PARA0-CL]\r\nPower = 500\r\n"), std::string::npos);
    // The joined literals are one search string, so it also fixes the order of the keys and the
    // blank line between the sections. Analog-Zoom-Mode stands in the first section here, while
    // the standard layout has it in [PARA1].
    EXPECT_NE(text.find("Analog-Out-Mode = 0\r\nAnalog-Zoom-Mode = 0\r\nVideo-Threshold = 25\r\n"
                        "Para15 = 65535\r\n\r\n[PARA1-CL]\r\nTrigger-Threshold = 256\r\n"
                        "RS-232-Mode = 0\r\nRS-232-Baudrate = 1\r\nPara4 = 0\r\nPara5 = 0\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("Para11 = 0\r\num-Slope = -2147483648\r\num-Offset = 32767\r\n\r\n"),
              std::string::npos);
}

TEST_F(ParameterFileTest, SaveAndLoadRestoreEveryWord) {
    for (int16_t sensor : {1, 2, 3}) {
        sensorClass = sensor;
        FillDistinct(1000);
        // This has to follow FillDistinct, which sets the slopes too, and come before the copy. As
        // a signed number 0xFFFFFFF0 is -16, so the load must turn a negative text back into the
        // same unsigned slope.
        parameterSet.std1.umSlope = parameterSet.cl1.umSlope = 0xFFFFFFF0u;
        const ParameterSet saved = parameterSet;
        ASSERT_EQ(SaveParameterFile(path), 0);
        // Other values go in before the load, so a word the load fails to restore differs from the
        // saved one.
        FillDistinct(7);
        // The other layout keeps what it holds now.
        const ParameterSet expected = WithLayoutOf(saved, sensor == 3);
        ASSERT_EQ(LoadParameterFile(path), 0);
        ExpectSameSet(parameterSet, expected);
    }
}

TEST_F(ParameterFileTest, OtherLayoutLoadsNothing) {
    sensorClass = 3;
    ASSERT_EQ(SaveParameterFile(path), 0);
    sensorClass = 1;
    FillDistinct(5);
    const ParameterSet before = parameterSet;
    LoadParameterFile(path);
    ExpectSameSet(parameterSet, before);

    // Now the other way round: a standard file is written over the same path and loaded as class
    // 3. `before` still holds because the first load changed nothing.
    sensorClass = 1;
    SaveParameterFile(path);
    sensorClass = 3;
    LoadParameterFile(path);
    ExpectSameSet(parameterSet, before);
}

TEST_F(ParameterFileTest, NoIdentifiedSensor) {
    // modelCode is still 37 from SetUp, yet with no class and an empty sensorInfo the model code
    // alone gives no layout.
    sensorClass = 0;
    sensorInfo = {};
    EXPECT_EQ(SaveParameterFile(path), kNoParameterLayout);
    EXPECT_FALSE(std::filesystem::exists(path)) << "no file without blocks";
    // A complete standard file is put in place, so unchanged blocks can only come from the missing
    // layout and not from a missing file.
    IniTempDir::Write(path, kStartValueFile);
    FillDistinct(3);
    const ParameterSet before = parameterSet;
    LoadParameterFile(path);
    ExpectSameSet(parameterSet, before);
}

// A model the catalogue does not list (no class) is saved and loaded in the layout of its
// model code, the one its blocks were read in.
TEST_F(ParameterFileTest, UnlistedModelsKeepTheLayoutOfTheirModelCode) {
    struct Case {
        uint16_t model;
        const char* sections;
    };
    sensorClass = 0;
    sensorInfo = {};
    // This reply kind is what differs from the test without an identified sensor: with it set, the
    // model code picks the layout, CL for 20001 and standard for 999.
    sensorInfo.replyKind = 10;
    for (const Case c : {Case{20001, "[PARA0-CL]"}, Case{999, "[PARA0]"}}) {
        SCOPED_TRACE(c.model);
        modelCode = c.model;
        // Each case has its own base, so values left over from the case before cannot pass for
        // loaded ones.
        FillDistinct(c.model == 999 ? 3000 : 4000);
        const ParameterSet saved = parameterSet;
        ASSERT_EQ(SaveParameterFile(path), 0);
        // rfind with position 0 can match only at the very start, so the file must begin with this
        // section.
        EXPECT_EQ(IniTempDir::Read(path).rfind(c.sections, 0), 0u) << IniTempDir::Read(path);
        FillDistinct(9);
        const ParameterSet expected = WithLayoutOf(saved, c.model == 20001);
        ASSERT_EQ(LoadParameterFile(path), 0);
        ExpectSameSet(parameterSet, expected);
    }
    sensorInfo = {};
}

// A file that holds no parameter of the sensor's layout is refused, and says why; the
// blocks stay as they were. A FIFO or a folder is refused before it is opened.
TEST_F(ParameterFileTest, FilesHoldingNoParametersAreRefused) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The sensor is class 1, so the -CL section counts as another layout's. The binary text is
    // given an explicit length because its first byte is zero and would otherwise end the string
    // at once.
    const Case cases[] = {
        {"empty", ""},
        {"binary", std::string("\x00\xff\x7f\x01\x02=\x03\r\n", 10)},
        {"no section", "Power = 700\r\n"},
        {"another layout's sections", "[PARA0-CL]\r\nPower = 700\r\n"},
        {"sections without their keys", "[PARA0]\r\nColour = blue\r\n[PARA1]\r\n"},
    };
    FillDistinct(11);
    const ParameterSet before = parameterSet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IniTempDir::Write(path, c.text);
        EXPECT_EQ(LoadParameterFile(path), kNoParameterSections);
        ExpectSameSet(parameterSet, before);
    }
    EXPECT_NE(ParameterFileProblem(kNoParameterSections).find("[PARA0]"), std::string::npos);
    std::filesystem::create_directory(dir.File("folder.ini"));
    EXPECT_EQ(LoadParameterFile(dir.File("folder.ini")), kIniNotAFile);
    EXPECT_NE(ParameterFileProblem(kIniNotAFile).find("not a regular file"), std::string::npos);
    IniTempDir::Write(path, "[PARA1]\r\nPara9 = 9\r\n");
    EXPECT_EQ(LoadParameterFile(path), 0) << "one key of the layout is enough";
}

TEST_F(ParameterFileTest, LoadedValues) {
    struct Case {
        const char* name;
        std::string text;
        int word;  // PARA0 word checked
        uint16_t value;
    };
    // The start value 500 shows that a word was kept. 70000 - 65536 leaves 4464, -1 becomes 65535,
    // and 4294967296 is 2^32, one more than 32 bits can hold. "7OO" is spelt with letters O.
    const Case cases[] = {
        {"letter case ignored", "[para0]\nPOWER = 700\n", para0::kPower, 700},
        {"low 16 bits", "[PARA0]\nEval-End = 70000\n", para0::kEvalEnd, 4464},
        {"negative wraps", "[PARA0]\nPower = -1\n", para0::kPower, 65535},
        {"not a number keeps the word", "[PARA0]\nPower = 7OO\n", para0::kPower, 500},
        {"empty value keeps the word", "[PARA0]\nPower =\n", para0::kPower, 500},
        {"out of 32-bit range keeps the word", "[PARA0]\nPower = 4294967296\n", para0::kPower, 500},
        {"first duplicate counts", "[PARA0]\nPower = 1\nPower = 2\n[PARA0]\nPower = 3\n",
         para0::kPower, 1},
        {"LF-only file", "[PARA0]\nAverage = 16\n", para0::kAverage, 16},
    };
    for (const Case& c : cases) {
        // Defaults are restored for each case, otherwise a value loaded by an earlier case would
        // stand where 500 is expected.
        SetParameterDefaults();
        LoadText(c.text);
        EXPECT_EQ(parameterSet.std0[c.word], c.value) << c.name;
    }
}

TEST_F(ParameterFileTest, OnlyTheKeysPresentChange) {
    FillDistinct(20);
    ParameterSet expected = parameterSet;
    LoadText("[PARA0]\r\nTeach-Value = 300\r\n");
    expected.std0[para0::kTeachValue] = 300;
    ExpectSameSet(parameterSet, expected);

    // `expected` is carried on from the load before, so Teach-Value must still be 300 after a file
    // that names only [PARA1] keys.
    LoadText("[PARA1]\r\num-Slope = 2048\r\num-Offset = -5\r\nAnalog-Zoom-Mode = 6\r\n");
    expected.std1.umSlope = 2048;
    expected.std1.umOffset = -5;
    expected.std1.word[para1::kAnalogZoomMode] = 6;
    ExpectSameSet(parameterSet, expected);

    LoadParameterFile(dir.File("missing.ini"));
    // An array and not a pointer, so that sizeof gives the full length despite the zero byte at
    // the front; the 1 taken off is the literal's closing zero.
    const char garbage[] = "\x00\xff[PARA0\r\n=\r\n\x01";
    LoadText(std::string(garbage, sizeof garbage - 1));
    ExpectSameSet(parameterSet, expected);
}

TEST_F(ParameterFileTest, FailedSaveKeepsTheEarlierFile) {
    IniTempDir::Write(path, "earlier");
    std::filesystem::create_directory(dir.File("sub"));
    // The two saves fail for different reasons: the first target is a folder, the second lies in a
    // folder that does not exist.
    EXPECT_LT(SaveParameterFile(dir.File("sub")), 0);
    EXPECT_LT(SaveParameterFile(dir.File("none/T-VEK-PARA.ini")), 0);
    EXPECT_EQ(IniTempDir::Read(path), "earlier");
    // The exact set of names shows that a failed save leaves no partial or temporary file behind.
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"T-VEK-PARA.ini", "sub"}));
}

}  // namespace
