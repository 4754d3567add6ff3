// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exit codes of program_end_child besides the program's own.

enum ProgramEndChildExit {
    kOtherWindowClosed = 2,  // a close event reached a window other than the main window
    kDialogShown = 3,        // some dialog (a question) came up
    kNeverEnded = 4,         // the loop went on after the main window was closed
    kSetUpFailed = 5,
};
