// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's calculators, one row an option of the main window's selector 计算项目
// (Option2(index), in index order): a frame of the main window, which the option shows (and the
// other frames hide), or a window of its own, which the option opens, made by its row's factory
// the first time and brought back after.

#include <array>
#include <cstddef>

#include "conductor/wire_materials.h"
#include "web/calculator_window.h"

// What the program keeps while it runs, for windows that are closed and made again.
struct ProgramState {
    // The conductor window's material.
    conductor::CurrentMaterial conductorMaterial;
};

struct Calculator {
    const char* frame;                     // the main window's frame, or nullptr
    const CalculatorWindow::Form* window;  // or the window: its object name and caption
    // Makes the window; owner is the main window.
    CalculatorWindow* (*make)(QWidget* owner, ProgramState& kept);
};

constexpr std::size_t kCalculatorCount = 4;
extern const std::array<Calculator, kCalculatorCount> kCalculators;
