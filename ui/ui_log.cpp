// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ui_log.h"

namespace ui {
// Debug and info off by default; warnings stay on as for every category (the program writes
// none).
Q_LOGGING_CATEGORY(uiLog, "magcalc.ui", QtWarningMsg)
}  // namespace ui
