// SPDX-License-Identifier: GPL-3.0-or-later
// The program's only D-Bus code: MAGCALC_ACCESSIBILITY_BUS is defined for this file alone.
#include "web/accessibility_bus.h"

#include <QString>
#include <QtGlobal>

#if MAGCALC_ACCESSIBILITY_BUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#endif

#include "web/web_log.h"

namespace web {

namespace {

#if MAGCALC_ACCESSIBILITY_BUS
bool accessibilityBusEnabled()
{
    const QString service = QStringLiteral("org.a11y.Bus");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(service)) {
        qCDebug(webLog) << "accessibility bus: not running, not asked";
        return false;
    }
    for (const char* property : {"IsEnabled", "ScreenReaderEnabled"}) {
        QDBusMessage get = QDBusMessage::createMethodCall(service, QStringLiteral("/org/a11y/bus"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << QStringLiteral("org.a11y.Status") << QString::fromLatin1(property);
        const QDBusMessage reply = bus.call(get, QDBus::Block, 1000);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
            && reply.arguments().first().value<QDBusVariant>().variant().toBool()) {
            qCDebug(webLog) << "accessibility bus: asked," << property << "is true";
            return true;
        }
    }
    qCDebug(webLog) << "accessibility bus: asked, assistive technology off";
    return false;
}
#else
bool accessibilityBusEnabled()
{
    qCDebug(webLog) << "accessibility bus: none in this build";
    return false;
}
#endif

}  // namespace

bool assistiveTechnologyActive()
{
    if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")) {
        qCDebug(webLog) << "assistive technology: on by QT_LINUX_ACCESSIBILITY_ALWAYS_ON, bus not asked";
        return true;
    }
    return accessibilityBusEnabled();
}

}  // namespace web
