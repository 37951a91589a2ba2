// Controls whose state follows a parameter value: dimmed, enabled, shown or hidden.
#pragma once

#include <cstdint>

// Power-Mode 1 runs the light source without the power slider.
void ApplyPowerMode(uint16_t powerMode);
// Hardware modes 1 and 3 set the tolerance at the sensor: the tolerance fields are dimmed.
void ApplyHardwareMode(uint16_t hardwareMode);
void SetToleranceEditsDimmed(bool dimmed);
// The analog output's value, maximum and minimum (and their reset) matter from mode 1 on.
void ApplyAnalogOutMode(uint16_t analogOutMode);
// Updates the controls whose state follows other controls' values, and places and hides
// the help boxes.
void RefreshDependentControls();
