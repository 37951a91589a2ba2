// The sub-panels, their toggles and the help boxes.
#pragma once

// Updates the controls whose state follows other controls' values.
void RefreshDependentControls();
// Hides the help boxes and places them where they belong.
void RefreshHelpBoxes();
