// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the program finds the accessibility bus, asked of a real one whatever its status
// (run inside the desktop session with the bus; see tests/desktop/CMakeLists.txt). The engine
// builds its pages' accessibility then, for a screen reader already on or started later.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTest>

#include <gtest/gtest.h>

#include "web/accessibility_bus.h"
#include "web/engine_switches.h"

namespace {

const QString kBus = QStringLiteral("org.a11y.Bus");

bool setStatus(const char* property, bool value)
{
    QDBusMessage set = QDBusMessage::createMethodCall(
        kBus, QStringLiteral("/org/a11y/bus"), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Set"));
    set << QStringLiteral("org.a11y.Status") << QString::fromLatin1(property)
        << QVariant::fromValue(QDBusVariant(value));
    return QDBusConnection::sessionBus().call(set).type() == QDBusMessage::ReplyMessage;
}

struct StatusCase {
    bool isEnabled;
    bool screenReaderEnabled;
    bool alwaysOn;  // QT_LINUX_ACCESSIBILITY_ALWAYS_ON
};

void PrintTo(const StatusCase& c, std::ostream* os)
{
    *os << "IsEnabled=" << c.isEnabled << " ScreenReaderEnabled=" << c.screenReaderEnabled
        << " ALWAYS_ON=" << c.alwaysOn;
}

class AccessibilityBus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(AccessibilityBus, RunsWhateverItsStatusAndThePagesAccessibilityIsBuilt)
{
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    ASSERT_TRUE(bus && bus->isServiceRegistered(kBus)) << "no accessibility bus in this session";
    const StatusCase c = GetParam();
    ASSERT_TRUE(setStatus("IsEnabled", c.isEnabled));
    ASSERT_TRUE(setStatus("ScreenReaderEnabled", c.screenReaderEnabled));
    if (c.alwaysOn)
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    else
        qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    EXPECT_TRUE(web::accessibilityBusRuns());
    // What the engine is told: a screen reader started later finds the pages' accessibility.
    EXPECT_TRUE(web::engineSwitches("", web::accessibilityBusRuns())
                    .contains("--force-renderer-accessibility"));
}

INSTANTIATE_TEST_SUITE_P(Status, AccessibilityBus,
                         ::testing::Values(StatusCase{false, false, false},
                                           StatusCase{true, false, false},
                                           StatusCase{false, true, false},
                                           StatusCase{true, true, false},
                                           StatusCase{false, false, true}));

}  // namespace
