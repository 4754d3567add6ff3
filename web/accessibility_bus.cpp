// SPDX-License-Identifier: GPL-3.0-or-later
// The program's only D-Bus code: MAGCALC_ACCESSIBILITY_BUS is defined for this file alone.
#include "web/accessibility_bus.h"

#include <QString>
#include <QtGlobal>

#if MAGCALC_ACCESSIBILITY_BUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#endif

#include "web/web_log.h"

namespace web {

namespace {

#if MAGCALC_ACCESSIBILITY_BUS
bool accessibilityBusRegistered()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const bool runs = bus.isConnected() && bus.interface()
                      && bus.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus"));
    qCDebug(webLog) << (runs ? "accessibility bus: runs" : "accessibility bus: not running");
    return runs;
}
#else
bool accessibilityBusRegistered()
{
    qCDebug(webLog) << "accessibility bus: none in this build";
    return false;
}
#endif

}  // namespace

bool accessibilityBusRuns()
{
    if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")) {
        qCDebug(webLog) << "accessibility: on by QT_LINUX_ACCESSIBILITY_ALWAYS_ON, bus not asked";
        return true;
    }
    return accessibilityBusRegistered();
}

}  // namespace web
