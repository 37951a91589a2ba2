// Controls shared by the measuring modes: which graph is in front, the mode buttons,
// the parameter target.
#pragma once

// Shows `graph` (MAIN_RollGraph, MAIN_VideoGraph or MAIN_DataGraph) and hides the other
// two; they share one place on the main panel.
void ShowModeGraph(int graph);
// Dims or undims RUN, VIDEO and DATA, and with `withTeach` the teach button too; they
// come back only while a sensor is connected. The FILE target and OPEN RECORDING, whose
// file dialogs would hold a mode's loop, follow.
void SetModeButtonsDimmed(int dimmed, bool withTeach);
// Dims or undims OPEN RECORDING on the recorder panel and in the statistics view: its file
// dialog waits for the answer and would hold a running loop.
void SetOpenRecordingDimmed(int dimmed);
// Parameter transfers go to RAM while a mode runs: RAM radio on, the others off.
void SelectRamTarget();
// True when the frame the receive handler decoded last is a measurement frame (sync word
// 0x00AA, reply kind 8), i.e. replyWords holds a measurement.
bool MeasurementFrameReceived();
