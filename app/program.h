// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's run, once the QApplication exists: creates the main window, runs its load,
// shows it and handles events until the main window is closed. Returns the exit code.
int RunProgram();
