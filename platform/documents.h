// What the reports the program writes need of the system: the computer's name, a graph
// as a picture, and an HTML page printed into a PDF file.
#pragma once

#include <string>

// The computer's name on the network, as the system gives it.
std::string ComputerName();
// The graph's picture, `width` x `height` pixels of the screen at twice their
// resolution, as a "data:image/png;base64,..." URL; drawn whether the graph is on screen
// or not. 0, or a negative error (a control that is no graph; without a window there are
// no pictures).
int GetGraphPictureUrl(int panel, int control, int width, int height, std::string* url);
// Prints an HTML page (pictures as "data:" URLs) on A4 pages into a PDF file that
// replaces `path` in one step. 0, or negative when the file cannot be written (or
// without a window).
int SaveHtmlAsPdf(const std::string& html, const std::string& path);
