// A graph's colours from the palette: the area behind the axes and the data is the
// palette's base, axes, ticks and labels its text, the grid between the two. With a white
// base and black text (the light theme) these are the graph's colours as they always were.
// Colours the logic gives its traces and marks mean something and stay, but for black,
// plain ink, which is drawn in the palette's text colour.
#pragma once

#include <QColor>
#include <functional>

class QObject;
class QPalette;
class QWidget;

namespace lt::platform {

struct GraphColours {
    QColor background;
    QColor ink;  // axes, ticks, labels; black traces
    QColor grid;
    QColor subGrid;
    QColor legendBox;  // laid over the panel's colour
    QColor legendBorder;
    QColor legendText;
    QColor saveIcon;
};

GraphColours GraphColoursOf(const QPalette& palette);

// The colour a trace or mark of `colour` is drawn in.
QColor ShownColour(const QColor& colour, const QPalette& palette);

// Runs `changed` whenever `graph`'s palette changes, for what is laid over the graph in its
// colours (the legend, the save button); the watch goes with `owner`.
void WhenPaletteChanges(QWidget* graph, QObject* owner, std::function<void()> changed);

}  // namespace lt::platform
