// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drum-core window's closing question.

class QWidget;

namespace drumcore {

// Asks the question over closingWindow. Yes opens the usage statistics on the maker's site
// (web::UsageStatsAddress()); No shows mainWindow (the window that opened the drum-core
// window; none for a window made on its own), brings it to the front and hides closingWindow.
void askClosingQuestion(QWidget* closingWindow, QWidget* mainWindow);

}  // namespace drumcore
