// Qt-side access to the runtime's widgets, for the runtime itself and for tests.
#pragma once

#include <QString>

class QWidget;
class GraphControl;

// Root widget of a panel, or nullptr.
QWidget* PanelWidget(int panel);
// Widget of a control, or nullptr.
QWidget* CtrlWidget(int panel, int control);
// The graph control, or nullptr when the control is no graph.
GraphControl* GraphCtrl(int panel, int control);
// Builds a panel from a Designer file (tests use their own fixtures); same rules as
// LoadPanel. Returns a positive handle or a negative error.
int LoadPanelFromUiFile(int parentPanel, const QString& uiPath, int resourceId);
// Redraws every graph that waits for the next frame.
void ReplotPendingGraphs();
