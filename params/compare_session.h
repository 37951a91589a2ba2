// The COMPARE view's logic: which sources are its columns, their values, "differences
// only", and taking a value into the panels (SEND then sends it as any other edit).
#pragma once

#include <initializer_list>

enum class CompareSource { Panels, Ram, Eeprom, File, SecondSensor };

// Opens the view (raises it when open) with `sources` chosen as its columns.
void OpenCompareView(std::initializer_list<CompareSource> sources, bool differencesOnly);
// Shows the view's columns again from their sources when it is open: the panels as they
// are now, RAM and EEPROM as last sent or read.
void RefreshCompareView();

// COMPARE (Ctrl+D): the panels, RAM and EEPROM.
int CC_BTNCompare(int panel, int control, int event);
