// The two INI sections of a layout's parameter blocks, shared by the parameter file and
// the application settings file: one key per word in word order, the two 32-bit values
// of PARA1 last.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ini/inifile.h"
#include "params/parameter_set.h"

// Puts every word: 16-bit words as unsigned numbers, um-Slope and um-Offset as signed
// 32-bit numbers. 0, or the first negative result of a put.
int PutParameterSections(IniDoc* doc, ParameterLayout layout);
// Every key found with a valid integer replaces its word (the low 16 bits of the number;
// all 32 bits for um-Slope and um-Offset); the others keep their values. No range check.
void GetParameterSections(const IniDoc* doc, ParameterLayout layout);

// The names of the layout's two sections, PARA0's first.
std::vector<std::string> ParameterSectionNames(ParameterLayout layout);
// True when the document holds at least one key of the layout's blocks.
bool HoldsParameters(const IniDoc* doc, ParameterLayout layout);

// One word of a layout's blocks under its file name.
struct ParameterField {
    std::string section;
    std::string key;
    int64_t value = 0;
};
// Every word of the layout's blocks in file order, valued as PutParameterSections puts them.
std::vector<ParameterField> ParameterFieldsOf(ParameterLayout layout);
// The document's value for each field of ParameterFieldsOf, as GetParameterSections takes
// it (valued as PutParameterSections puts it); nullopt for a key missing or not a number.
std::vector<std::optional<int64_t>> ParameterValuesIn(const IniDoc* doc, ParameterLayout layout);
