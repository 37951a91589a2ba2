// The program's spine: start-up, event loop and shutdown.
#pragma once

#include <cstdint>
#include <string>

// What the command line chose (the program itself has no other configuration).
struct ProgramOptions {
    bool simulate = false;  // serve the port with the in-process simulated sensor
    std::string device;     // serial device for the configured port ("" = by number)
};

// Program entry after the runtime is up: 0 after a normal run, -1 when a panel fails
// to load.
int RunProgram(const ProgramOptions& options);

// Loads the six panels in their order; false (and nothing shown) when one fails.
bool LoadAllPanels();
void InitGlobals();
void SetLinkControlsDimmed(uint16_t dim);
// Positions and shows the panels, as the end of start-up does.
void ShowStartupPanels();
void DiscardAllPanels();

int CC_PANEL(int panel, int control, int event);

// Registers every control callback of the program with the runtime.
void RegisterAllCallbacks();
