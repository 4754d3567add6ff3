// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The web panels' log (category magcalc.web): how the engine started or why it did not, the
// accessibility bus, each page load and each death of a page's process. Off unless turned on
// with QT_LOGGING_RULES="magcalc.web.debug=true".

#include <QLoggingCategory>

namespace web {
Q_DECLARE_LOGGING_CATEGORY(webLog)
}
