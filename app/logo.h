// Branding of the main panel: logo, program name, version and build texts.
#pragma once

// Chooses the branding variant that ApplyBranding draws.
void SelectBranding(int variant);
void ApplyBranding(int variant);
