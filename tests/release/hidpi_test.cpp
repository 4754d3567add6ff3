// SPDX-License-Identifier: GPL-3.0-or-later
// Every window at the scale the test runs under (QT_SCALE_FACTOR 1 to 2, QT_FONT_DPI 120 and
// 144): the places in device-independent pixels are those of the layout tables, the window's
// picture has the scale's resolution, and no caption is wider than its control.

#include <QPixmap>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "tests/support/gui_helpers.h"

using testing_support::expectCaptionsWhole;
using testing_support::find;

namespace {

double expectedScale()
{
    // A font resolution set for the desktop scales like a factor of its own (dpi / 96).
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    const QByteArray dpi = qgetenv("QT_FONT_DPI");
    return (factor.isEmpty() ? 1.0 : factor.toDouble()) * (dpi.isEmpty() ? 1.0 : dpi.toDouble() / 96);
}

struct Place {
    const char* control;
    QRect rect;  // pixels, twips / 15
};

void expectWindow(QWidget* window, QSize client, std::initializer_list<Place> places)
{
    testing_support::showAndWait(window);
    EXPECT_EQ(window->size(), client);
    EXPECT_DOUBLE_EQ(window->devicePixelRatioF(), expectedScale());
    const QPixmap picture = window->grab();
    EXPECT_EQ(picture.size(), client * expectedScale());
    EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), expectedScale());
    for (const Place& p : places) {
        SCOPED_TRACE(p.control);
        QWidget* w = find<QWidget>(window, QString::fromUtf8(p.control));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), p.rect);
    }
}

class HiDpiTest : public ::testing::Test {
protected:
    void SetUp() override { main_.load(); }
    MainWindow main_;
};

TEST_F(HiDpiTest, MainWindowKeepsItsPlaces)
{
    expectWindow(&main_, QSize(343, 600), {
        {"Text3", QRect(0, 0, 329, 45)},
        {"Frame2", QRect(0, 40, 329, 41)},
        {"Frame1", QRect(0, 80, 329, 297)},
        {"N1", QRect(160, 32, 73, 19)},
        {"LS", QRect(88, 272, 121, 19)},
    });
    expectCaptionsWhole(&main_);
}

TEST_F(HiDpiTest, DrumCoreWindowKeepsItsPlaces)
{
    QWidget* form2 = main_.showDrumCoreWindow();
    expectWindow(form2, QSize(338, 608), {
        {"Frame1", QRect(0, 0, 337, 65)},
        {"CORETYPE", QRect(16, 24, 113, 21)},
        {"Text1(17)", QRect(16, 40, 49, 18)},
        {"Text1(18)", QRect(248, 40, 57, 18)},
    });
    expectCaptionsWhole(form2);
}

TEST_F(HiDpiTest, ConductorWindowKeepsItsPlaces)
{
    QWidget* form3 = main_.showConductorWindow();
    expectWindow(form3, QSize(376, 463), {
        {"Frame1", QRect(0, 0, 185, 321)},
        {"TxtWireD", QRect(88, 24, 81, 18)},
        {"TxtRac", QRect(96, 264, 73, 18)},
        {"WebBrowser1", QRect(0, 320, 377, 137)},
    });
    expectCaptionsWhole(form3);
}

}  // namespace
