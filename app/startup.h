// The program's spine: start-up, event loop and shutdown.
#pragma once

#include <cstdint>
#include <string>

// What the command line chose (the program itself has no other configuration).
struct ProgramOptions {
    bool simulate = false;          // serve the port with the in-process simulated sensor
    std::string device;             // serial device for the configured port ("" = by number)
    bool reportFirstPaint = false;  // print when the main panel is first painted (benchmark)
    bool reportConnection = false;  // print the connection line as it is shown (package check)
};

// Program entry after the runtime is up: 0 after a normal run, -1 when a panel fails
// to load.
int RunProgram(const ProgramOptions& options);

// Everything before the event loop: panels, globals and settings, the window on screen,
// then the connection. False when a panel fails to load.
bool StartUp(const ProgramOptions& options);

// Loads and positions the six panels in their order; false (and nothing shown) when one
// fails.
bool LoadAllPanels();
// The start values of every panel: InitStartValues for the panels the window shows at start
// (and the settings file), InitLaterPanels for Para2, the Connect popup, the recorder and
// the calibration panel.
void InitGlobals();
void InitStartValues();
void InitLaterPanels();
// Builds the panels the window does not show at start and gives them their start values,
// unless they are built; false when one fails to load.
bool BuildLaterPanels();
// Shows the main and the Para1 panel, as the end of start-up does.
void ShowStartupPanels();
// Dims the sensor commands and says which port is being opened, with the window on screen.
void ShowConnectingInView();
// Opens the configured port and identifies the sensor, showing what it tries; a failure
// opens the Connect popup.
void ConnectAtStartUp();
void DiscardAllPanels();

int CC_PANEL(int panel, int control, int event);

// Registers every control callback of the program with the runtime, and the hooks
// through which the lower layers reach the higher ones.
void RegisterAllCallbacks();
