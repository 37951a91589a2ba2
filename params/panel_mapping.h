// The parameter blocks on the panels: reading the controls into the blocks (before SEND,
// teach and file saving) and showing the blocks on the controls (after a get and after
// loading the settings), with the clamps, derived displays and dimming rules.
#pragma once

#include <cstdint>

#include "params/parameter_set.h"

void ReadStandardControls();
void ReadClControls();
void ShowStandardBlocks();
void ShowClBlocks();
void ReadControlsOf(ParameterLayout layout);
// What the panels hold now, as ReadControlsOf would read it into the layout's blocks (the
// words no control reads as the blocks hold them); the blocks stay as they are.
LayoutBlocks PanelBlocksOf(ParameterLayout layout);
// Shows `blocks` on the panels as a get shows its blocks (clamped, with the derived
// displays and dimming rules), leaving the parameter set as it was: values taken into the
// panels reach the sensor at the next SEND, as the user's edits do.
void ShowOnPanels(ParameterLayout layout, const LayoutBlocks& blocks);
// The control that shows 16-bit word `word` of block `block` (0 PARA0, 1 PARA1) in the
// layout; false for a word no panel control shows or reads.
bool WordControlOf(ParameterLayout layout, int block, int word, int* panel, int* control);
void ShowBlocksOf(ParameterLayout layout);
// Shows a panel built after the blocks were shown (the settings file's) the words it has
// controls for, and nothing else; nothing while no blocks were shown.
void ShowShownBlocksOn(int panel);
// RUN in Power-Mode 1: the Power slider shows the sensor's live light power, while the
// controls go on reading the Power the user set or the blocks showed (SEND, teach and
// file saves send what was set, not the regulated reading).
void ShowLivePower(uint16_t power);
// The slider leaves the live display and shows the Power that was set (Power-Mode 0
// chosen).
void ShowSetPower();
// The slider's own value is the Power again: the user moved it.
void KeepSliderPower();
// Panels just built show their own start values, not blocks shown before.
void ForgetShownBlocks();
// The word `word` of block 0 as the panels were shown it last; false while no blocks were
// shown (the panels show their own start values).
bool ShownPara0Word(int word, uint16_t* value);

// Brings the blocks of a layout into the ranges the panel shows, in the fixed order of
// the rules; the clamped values stay in the blocks.
void ClampBlocks(ParameterLayout layout);
// um-Slope of a NUMumSlope value: value x 1024, truncated toward zero, kept inside 32 bits.
uint32_t UmSlopeOfValue(double value);
// upperLimitLine and lowerLimitLine around a teach value.
void FillToleranceLines(uint16_t teach, uint16_t upperTolerance, uint16_t lowerTolerance);
// A tolerance in millimetres: positions x um-Slope (unsigned) / 1024000.
double ToleranceMm(uint16_t tolerance, uint32_t umSlope);
