#include "app/subpanels.h"

void RefreshDependentControls() {}

void RefreshHelpBoxes() {}
