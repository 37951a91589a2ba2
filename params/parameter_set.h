// The parameter set: the sensor's two 15-word blocks PARA0 and PARA1 in the standard and
// the CL layout, both kept side by side; the payload packing of a parameter frame; the
// display lines derived from the blocks.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kBlockWordCount = 15;
inline constexpr int kPara1WordCount = 11;  // 16-bit words before the two 32-bit values

// PARA0 word numbers. Words 0 to 11 mean the same in both layouts.
namespace para0 {
inline constexpr int kPower = 0;
inline constexpr int kPowerMode = 1;
inline constexpr int kPolarity = 2;
inline constexpr int kEvalMode = 3;
inline constexpr int kEvalBegin = 4;
inline constexpr int kEvalEnd = 5;
inline constexpr int kTeachValue = 6;
inline constexpr int kUpperTolerance = 7;
inline constexpr int kLowerTolerance = 8;
inline constexpr int kAverage = 9;
inline constexpr int kTriggerMode = 10;
inline constexpr int kAnalogOutMode = 11;
// Standard layout.
inline constexpr int kCcdOpMode = 12;
inline constexpr int kHardwareMode = 13;
inline constexpr int kVideoThreshold = 14;
// CL layout.
inline constexpr int kClAnalogZoomMode = 12;
inline constexpr int kClVideoThreshold = 13;
inline constexpr int kClPara15 = 14;  // not used by the PC
}  // namespace para0

// PARA1 word numbers; words 4 to 10 ("Para5" to "Para11") are not used by the PC.
namespace para1 {
inline constexpr int kTriggerThreshold = 0;
inline constexpr int kRs232Mode = 1;
inline constexpr int kRs232Baudrate = 2;
inline constexpr int kAnalogZoomMode = 3;  // standard layout
inline constexpr int kClPara4 = 3;         // CL layout, not used by the PC
}  // namespace para1

// PARA0, and any block in its payload form.
using ParameterBlock = std::array<uint16_t, kBlockWordCount>;

struct Para1Block {
    std::array<uint16_t, kPara1WordCount> word;
    uint32_t umSlope;  // micrometres per position, 10 fraction bits (1024 = 1.0)
    int32_t umOffset;
};

// Both blocks of one layout, as one source (the panels, the sensor's RAM or EEPROM, a
// file) holds them.
struct LayoutBlocks {
    ParameterBlock para0{};
    Para1Block para1{};
};

struct ParameterSet {
    ParameterBlock std0;  // PARA0, standard layout
    Para1Block std1;      // PARA1, standard layout
    ParameterBlock cl0;   // PARA0, CL layout
    Para1Block cl1;       // PARA1, CL layout
};

extern ParameterSet parameterSet;

// The start values of both layouts (part of InitGlobals).
void SetParameterDefaults();

// Which layout is active. By model code (CL from 20001 on): packing, unpacking, the
// transfer after a get, teach and tolerances. By sensor class (3 is CL): SEND and the
// parameter file. For every identified model the two agree.
enum class ParameterLayout { Standard, Cl };
inline constexpr uint16_t kFirstClModelCode = 20001;
inline constexpr int16_t kClSensorClass = 3;

ParameterLayout LayoutByModel();
// SEND: class 3 is CL, anything else standard.
ParameterLayout LayoutByClass();
// Parameter file: class 3 CL, 1 and 2 standard; a model the catalogue does not list
// (class 0 after its hardware information was read) by its model code; false for no
// identified sensor.
bool FileLayoutByClass(ParameterLayout* layout);

ParameterBlock& Para0Of(ParameterLayout layout);
Para1Block& Para1Of(ParameterLayout layout);
// A copy of the layout's two blocks.
LayoutBlocks BlocksOf(ParameterLayout layout);
// Word number of Video-Threshold in PARA0 of the layout.
int VideoThresholdWord(ParameterLayout layout);

// Payload form of a block (0 = PARA0, 1 = PARA1): PARA1's 32-bit values travel low word
// first (words 11, 12 the slope, 13, 14 the offset).
ParameterBlock BlockPayload(ParameterLayout layout, int block);
void SetBlockFromPayload(ParameterLayout layout, int block, const ParameterBlock& payload);
// The payload form of block `block` of `blocks`.
ParameterBlock PayloadOfBlocks(const LayoutBlocks& blocks, int block);
// PARA1 of its payload form.
Para1Block Para1OfPayload(const ParameterBlock& payload);

// Writes the active layout's block into replyWords 0 to 14 (the next frame's payload),
// then FillLimitLines. Block numbers other than 0 and 1 do nothing.
void PackParameterBlock(int block);
// Copies replyWords 0 to 14 of a received reply into the active layout's block, then
// FillLimitLines.
void UnpackParameterBlock(int block);

// Display lines, 256 equal entries each, plotted over the intensity profile and the
// trigger buffer.
inline constexpr int kDisplayLineLength = 256;
extern uint16_t videoThresholdLine[kDisplayLineLength];
extern uint16_t triggerThresholdLine[kDisplayLineLength];
extern uint16_t upperLimitLine[kDisplayLineLength];
extern uint16_t lowerLimitLine[kDisplayLineLength];
extern uint16_t teachValueLine[kDisplayLineLength];

// Teach value + upper tolerance as a signed 16-bit value, lowered to positionRange.
uint16_t UpperLimitValue(uint16_t teachValue, uint16_t tolerance, uint16_t range);
// Teach value - lower tolerance as a signed 16-bit value, raised to 0.
uint16_t LowerLimitValue(uint16_t teachValue, uint16_t tolerance);

// videoFullScale x Video-Threshold / 100 of the layout.
void FillVideoThresholdLine(ParameterLayout layout);
// Upper, lower, teach and trigger-threshold lines from the layout's words.
void FillLimitLinesOf(ParameterLayout layout);
// FillLimitLinesOf the active layout (by model code).
void FillLimitLines();
// All five lines from the layout.
void FillDisplayLines(ParameterLayout layout);
