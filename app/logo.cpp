#include "app/logo.h"

namespace {
int brandingVariant = 2;
}

void SelectBranding(int variant) {
    brandingVariant = variant;
}

// Drawing the banner comes with the sub-panels and help texts.
void ApplyBranding(int /*variant*/) {}
