// The COMPARE window: a table of parameters with one column per source the user chose,
// the differing rows marked by a "≠" and bold text, and the user's choices handed to the
// logic, which fills the window; it holds no values of its own. It stays open beside the
// main panel (not modal), so SEND and GET can be used with it open.
#pragma once

#include <string>
#include <vector>

struct CompareViewRow {
    std::string name;  // "[PARA0] Eval-Mode"
    std::string unit;
    std::vector<std::string> cells;  // one per column
    bool differs = false;
    // Per column: the cell's value can be taken into the panels.
    std::vector<bool> takeable;
};

struct CompareViewContent {
    std::vector<std::string> sources;  // every source offered, as its check box says
    std::vector<bool> chosen;          // per source: shown as a column
    std::vector<std::string> columns;  // the titles of the columns shown
    std::vector<CompareViewRow> rows;  // the rows shown
    bool differencesOnly = false;
    std::string note;  // a line under the table
};

// What the window's controls do; each hook may change the content and call
// SetCompareViewContent.
struct CompareViewHooks {
    void (*sourceToggled)(int source, bool on) = nullptr;
    void (*differencesOnlyToggled)(bool on) = nullptr;
    void (*readAgain)() = nullptr;
    // The cell of row `row` (of the rows shown) in column `column` into the panels.
    void (*takeIntoPanels)(int row, int column) = nullptr;
};

// Opens the window over panel `panel`'s window (or raises it when open) with `content`. 0,
// or a negative error where no window can be shown.
int ShowCompareView(int panel, const CompareViewHooks& hooks, const CompareViewContent& content);
// Shows `content` when the window is open; nothing otherwise.
void SetCompareViewContent(const CompareViewContent& content);
// 1 while the window is open, else 0.
int CompareViewShown();
void HideCompareView();
