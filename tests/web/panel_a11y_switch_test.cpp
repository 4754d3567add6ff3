// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the program counts assistive technology as active, asked of a real accessibility
// bus (run inside the desktop session with the bus; see tests/desktop/CMakeLists.txt). The
// engine builds its pages' accessibility only then.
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
    QDBusMessage set = QDBusMessage::createMethodCall(kBus, QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    set << QStringLiteral("org.a11y.Status") << QString::fromLatin1(property)
        << QVariant::fromValue(QDBusVariant(value));
    return QDBusConnection::sessionBus().call(set).type() == QDBusMessage::ReplyMessage;
}

struct StatusCase {
    bool isEnabled;
    bool screenReaderEnabled;
    bool alwaysOn;  // QT_LINUX_ACCESSIBILITY_ALWAYS_ON
    bool active;
};

void PrintTo(const StatusCase& c, std::ostream* os)
{
    *os << "IsEnabled=" << c.isEnabled << " ScreenReaderEnabled=" << c.screenReaderEnabled
        << " ALWAYS_ON=" << c.alwaysOn;
}

class AssistiveTechnology : public ::testing::TestWithParam<StatusCase> {};

TEST_P(AssistiveTechnology, IsActiveByTheBusStatusOrQtsSwitch)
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
    EXPECT_EQ(web::assistiveTechnologyActive(), c.active);
    // What the engine is told.
    EXPECT_EQ(web::engineSwitches("", web::assistiveTechnologyActive())
                  .contains("--force-renderer-accessibility"),
              c.active);
}

INSTANTIATE_TEST_SUITE_P(Status, AssistiveTechnology,
                         ::testing::Values(StatusCase{false, false, false, false},
                                           StatusCase{true, false, false, true},
                                           StatusCase{false, true, false, true},
                                           StatusCase{true, true, false, true},
                                           StatusCase{false, false, true, true}));

}  // namespace
