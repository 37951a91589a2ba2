// The model catalogue: what the Calib panel's model box says about each model code, the
// sensor class it stands for, the decimals of the millimetre indicators and the controls
// the model has no use for.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The three lines of models; the CL/HS family answers with sensor family 4.
enum class ModelLine { Standard, Cl, Hs };

// A control on a panel whose handle is only known once the panels are loaded.
struct ControlRef {
    const int* panel;
    int control;
};

struct CatalogueEntry {
    uint16_t code = 0;
    int16_t sensorClass = 0;
    std::array<std::string, 4> lines;  // model box lines 0 to 3
    // Decimal places of ValueMmIndicator, TolUpMmIndicator, TolLoMmIndicator; none: as
    // they are.
    std::optional<std::array<int, 3>> decimals;
    std::vector<ControlRef> dimmed;
};

// The entry of `code` in `line`, if the line has one.
std::optional<CatalogueEntry> FindCatalogueEntry(ModelLine line, uint16_t code);
// Every entry of a line, in table order (both codes of a row, plain first).
std::vector<CatalogueEntry> CatalogueEntries(ModelLine line);

// Peak sensors name their evaluation modes after peaks, the others after edges.
bool IsPeakModel(int16_t sensorClass, uint16_t code);
