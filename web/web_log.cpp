// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/web_log.h"

namespace web {
// Debug and info off by default; warnings stay on as for every category (the program writes
// none).
Q_LOGGING_CATEGORY(webLog, "magcalc.web", QtWarningMsg)
}  // namespace web
