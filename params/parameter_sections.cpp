/*
 * Maps the blocks of the global parameter set to INI keys and back, through one key table per
 * layout. ParameterFieldsOf flattens the current blocks into a list of section, key and value;
 * saving, the presence test and the value lookup all walk that list, so they agree on names and
 * order. Loading uses the tables directly, because it needs references to the words it overwrites.
 */
#include "params/parameter_sections.h"

namespace {

// A key's position in its array is its word number in the block, so reordering or inserting a name
// would attach values to other words.
struct SectionKeys {
    const char* para0Section;
    const char* para1Section;
    const char* para0[kBlockWordCount];
    const char* para1[kPara1WordCount];
};

constexpr const char* kSlopeKey = "um-Slope";
constexpr const char* kOffsetKey = "um-Offset";

constexpr SectionKeys kStandardKeys = {
    "PARA0",
    "PARA1",
    {"Power", "Power-Mode", "Polarity", "Eval-Mode", "Eval-Begin", "Eval-End", "Teach-Value",
     "Upper-Tolerance", "Lower-Tolerance", "Average", "Trigger-Mode", "Analog-Out-Mode",
     "CCD-OP-Mode", "Hardware-Mode", "Video-Threshold"},
    {"Trigger-Threshold", "RS-232-Mode", "RS-232-Baudrate", "Analog-Zoom-Mode", "Para5", "Para6",
     "Para7", "Para8", "Para9", "Para10", "Para11"},
};

// The layouts part at PARA0 word 12: Analog-Zoom-Mode sits there instead of in PARA1 word 3, and
// Video-Threshold moves from word 14 to 13.
constexpr SectionKeys kClKeys = {
    "PARA0-CL",
    "PARA1-CL",
    {"Power", "Power-Mode", "Polarity", "Eval-Mode", "Eval-Begin", "Eval-End", "Teach-Value",
     "Upper-Tolerance", "Lower-Tolerance", "Average", "Trigger-Mode", "Analog-Out-Mode",
     "Analog-Zoom-Mode", "Video-Threshold", "Para15"},
    {"Trigger-Threshold", "RS-232-Mode", "RS-232-Baudrate", "Para4", "Para5", "Para6", "Para7",
     "Para8", "Para9", "Para10", "Para11"},
};

const SectionKeys& KeysOf(ParameterLayout layout) {
    return layout == ParameterLayout::Cl ? kClKeys : kStandardKeys;
}

// A word takes the low 16 bits of what was read.
void GetWord(const IniDoc* doc, const char* section, const char* key, uint16_t* word) {
    int32_t value = 0;
    // A result of 0 or less leaves the word as it was. A read 65537 is stored as 1, and -1 as
    // 65535.
    if (IniDocGetInt(doc, section, key, &value) > 0) *word = static_cast<uint16_t>(value);
}

}  // namespace

std::vector<std::string> ParameterSectionNames(ParameterLayout layout) {
    return {KeysOf(layout).para0Section, KeysOf(layout).para1Section};
}

bool HoldsParameters(const IniDoc* doc, ParameterLayout layout) {
    char value[2];
    // Just the names in the list count here; the values, taken from the parameter set, are
    // ignored.
    for (const ParameterField& field : ParameterFieldsOf(layout))
        if (IniDocGetString(doc, field.section, field.key, value, sizeof value) == 1) return true;
    return false;
}

std::vector<ParameterField> ParameterFieldsOf(ParameterLayout layout) {
    const SectionKeys& keys = KeysOf(layout);
    const ParameterBlock& p0 = Para0Of(layout);
    const Para1Block& p1 = Para1Of(layout);
    std::vector<ParameterField> fields;
    for (int w = 0; w < kBlockWordCount; ++w)
        fields.push_back({keys.para0Section, keys.para0[w], p0[w]});
    for (int w = 0; w < kPara1WordCount; ++w)
        fields.push_back({keys.para1Section, keys.para1[w], p1.word[w]});
    // Listed as signed to match what is put: a slope of 0xFFFFFFFF appears as -1, and the cast
    // back in GetParameterSections restores the same bits.
    fields.push_back({keys.para1Section, kSlopeKey, static_cast<int32_t>(p1.umSlope)});
    fields.push_back({keys.para1Section, kOffsetKey, p1.umOffset});
    return fields;
}

std::vector<std::optional<int64_t>> ParameterValuesIn(const IniDoc* doc, ParameterLayout layout) {
    std::vector<std::optional<int64_t>> values;
    for (const ParameterField& field : ParameterFieldsOf(layout)) {
        int32_t value = 0;
        // A missing key adds an empty entry instead of being skipped, so an index names the same
        // field here and in ParameterFieldsOf.
        if (IniDocGetInt(doc, field.section, field.key, &value) <= 0)
            values.emplace_back();
        else if (field.key == kSlopeKey || field.key == kOffsetKey)
            values.emplace_back(value);
        else
            values.emplace_back(static_cast<uint16_t>(value));
    }
    return values;
}

int PutParameterSections(IniDoc* doc, ParameterLayout layout) {
    int result = 0;
    for (const ParameterField& f : ParameterFieldsOf(layout)) {
        const int put = IniDocPutInt(doc, f.section, f.key, static_cast<int32_t>(f.value));
        // A failed put does not end the loop; the remaining fields are still put.
        if (result == 0 && put < 0) result = put;
    }
    return result;
}

void GetParameterSections(const IniDoc* doc, ParameterLayout layout) {
    const SectionKeys& keys = KeysOf(layout);
    ParameterBlock& p0 = Para0Of(layout);
    Para1Block& p1 = Para1Of(layout);
    for (int w = 0; w < kBlockWordCount; ++w)
        GetWord(doc, keys.para0Section, keys.para0[w], &p0[w]);
    for (int w = 0; w < kPara1WordCount; ++w) {
        GetWord(doc, keys.para1Section, keys.para1[w], &p1.word[w]);
    }
    int32_t value = 0;
    if (IniDocGetInt(doc, keys.para1Section, kSlopeKey, &value) > 0) {
        p1.umSlope = static_cast<uint32_t>(value);
    }
    if (IniDocGetInt(doc, keys.para1Section, kOffsetKey, &value) > 0) p1.umOffset = value;
}
