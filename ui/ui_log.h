// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The windows' log (category magcalc.ui): the application's set-up. Off unless turned on with
// QT_LOGGING_RULES="magcalc.ui.debug=true".

#include <QLoggingCategory>

namespace ui {
Q_DECLARE_LOGGING_CATEGORY(uiLog)
}
