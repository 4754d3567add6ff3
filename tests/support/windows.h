// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's windows as the tests know them, one row each, the main window first. A test
// over every window, or over every window the calculator selector opens, reads this table, so
// a new window is covered once it has its row here; tests/desktop/desktop.py keeps the same
// rows for the desktop scripts.

#include <ostream>
#include <span>

class QWidget;

namespace testing_support {

struct WindowRow {
    const char* name;     // object name
    const char* caption;  // the window's title
    // The option of the selector 计算项目 that opens the window, and its caption; nullptr for
    // the main window.
    const char* option;
    const char* optionCaption;
    // An input field whose typing runs nothing until Enter: for tests that type into the window.
    const char* input;
};

inline constexpr WindowRow kWindows[] = {
    {"Form1", "变压器漏感估算", nullptr, nullptr, "N1"},
    {"Form2", "工字电感", "Option2(1)", "工字电感", "Text1(19)"},
    {"Form3", "高频导线趋肤效应", "Option2(2)", "趋肤效应", "TxtF"},
};

inline constexpr const WindowRow& kMainWindow = kWindows[0];

inline void PrintTo(const WindowRow& window, std::ostream* os) { *os << window.name; }

// The windows the selector opens.
inline constexpr std::span<const WindowRow> kOpenedWindows = std::span(kWindows).subspan(1);

// The window of a row: the main window itself, or the window that a click on its option in the
// main window brings up, shown (nullptr and a failed test when none comes up).
QWidget* openWindow(QWidget* mainWindow, const WindowRow& window);

}  // namespace testing_support
