// Branding of the main panel: the banner with logo, maker, program name and version.
#pragma once

#include <string>

// Chooses the branding variant and draws it (start-up calls it once, with variant 2).
void SelectBranding(int variant);
// Draws the banner of `variant` on the main panel; only variant 2 draws anything. The
// banner is drawn once per main panel.
void ApplyBranding(int variant);
// A text label of the banner on the main panel; returns its control id.
int MakeBrandLabel(int background, int textColour, const std::string& text, int left, int top,
                   int pointSize);
