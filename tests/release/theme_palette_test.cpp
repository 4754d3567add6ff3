// SPDX-License-Identifier: GPL-3.0-or-later
// The colours the program works out from the desktop's palette follow it when it changes
// while the windows are open (a platform theme that applies its palette late, a desktop that
// switches themes): the core-dimension frame, the site link; the note keeps its fixed colours.

#include <QApplication>
#include <QLabel>
#include <QPalette>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "drumcore/drumcore_layout.h"
#include "tests/support/gui_helpers.h"
#include "ui/colours.h"
#include "web/site_link.h"

using testing_support::find;

namespace {

struct Scheme {
    const char* name;
    QColor window, windowText, base, text, highlight;
};

QPalette paletteOf(const Scheme& s)
{
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Window, s.window);
    p.setColor(QPalette::WindowText, s.windowText);
    p.setColor(QPalette::Base, s.base);
    p.setColor(QPalette::Text, s.text);
    p.setColor(QPalette::Highlight, s.highlight);
    return p;
}

class ThemePaletteTest : public ::testing::Test {
protected:
    void SetUp() override { original_ = QApplication::palette(); }
    void TearDown() override { QApplication::setPalette(original_); }
    QPalette original_;
    MainWindow main_;
};

TEST_F(ThemePaletteTest, ComputedColoursFollowThePaletteAndRead)
{
    QWidget* form2 = main_.showDrumCoreWindow();
    QWidget* frame4 = find<QWidget>(form2, QStringLiteral("Frame4"));
    auto* link = find<QLabel>(form2, QStringLiteral("Label1"));
    auto* note = find<QLabel>(&main_, QStringLiteral("Label18"));
    const Scheme schemes[] = {
        // qt6ct's "darker": white text on #222020, fields #3d3d3d, selection #12608a.
        {"dark", QColor(0x22, 0x20, 0x20), Qt::white, QColor(0x3d, 0x3d, 0x3d), Qt::white,
         QColor(0x12, 0x60, 0x8a)},
        // Adwaita's dark variant as Qt's gtk3 theme gives it.
        {"adwaita dark", QColor(0x35, 0x35, 0x35), QColor(0xee, 0xee, 0xec),
         QColor(0x2d, 0x2d, 0x2d), QColor(0xee, 0xee, 0xec), QColor(0x15, 0x53, 0x9e)},
        // A light theme with a pale selection colour.
        {"pale", QColor(0xf6, 0xf5, 0xf4), Qt::black, Qt::white, Qt::black,
         QColor(0x99, 0xc1, 0xf1)},
    };
    for (const Scheme& s : schemes) {
        SCOPED_TRACE(s.name);
        const QPalette palette = paletteOf(s);
        QApplication::setPalette(palette);
        QApplication::processEvents();
        const QPalette now = QApplication::palette();

        const QColor ground = frame4->palette().color(QPalette::Window);
        EXPECT_EQ(ground, drumcore::inactiveBorderColour(now));
        EXPECT_EQ(frame4->palette().color(QPalette::WindowText), s.text);
        EXPECT_GE(ui::contrastRatio(s.text, ground), 4.5);
        // The labels over the fields draw with the frame's colours.
        auto* caption = find<QLabel>(form2, QStringLiteral("Label3(2)"));
        EXPECT_EQ(caption->palette().color(QPalette::WindowText), s.text);
        EXPECT_EQ(caption->palette().color(QPalette::Window), ground);

        EXPECT_EQ(link->palette().color(QPalette::Window), s.base);
        EXPECT_EQ(link->palette().color(QPalette::WindowText), web::linkColour(now));
        EXPECT_GE(ui::contrastRatio(link->palette().color(QPalette::WindowText), s.base), 4.5);

        EXPECT_EQ(note->palette().color(QPalette::Window), QColor(0xc0, 0xc0, 0xc0));
        EXPECT_EQ(note->palette().color(QPalette::WindowText), QColor(Qt::black));
    }
}

// The shade of a colour that reads: the colour itself when it does, else the same hue,
// darker on a light ground and lighter on a dark one, just past the wanted contrast.
TEST(ReadableOn, KeepsTheHueAndReachesTheContrast)
{
    struct Case {
        QColor colour, ground;
        bool unchanged;
    };
    const Case cases[] = {
        {QColor(0, 0, 255), Qt::white, true},
        {QColor(48, 140, 198), Qt::white, false},
        {QColor(0x12, 0x60, 0x8a), QColor(0x3d, 0x3d, 0x3d), false},
        {QColor(0x09, 0x86, 0xd3), QColor(0x3d, 0x3d, 0x3d), false},
        {QColor(128, 128, 128), QColor(120, 120, 120), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour.name().toStdString() + " on " + c.ground.name().toStdString());
        const QColor shade = ui::readableOn(c.colour, c.ground);
        EXPECT_GE(ui::contrastRatio(shade, c.ground), 4.5);
        if (c.unchanged) {
            EXPECT_EQ(shade, c.colour);
            continue;
        }
        EXPECT_LT(ui::contrastRatio(shade, c.ground), 5.0);
        if (c.colour.hslHue() >= 0) {
            EXPECT_NEAR(shade.hslHueF(), c.colour.hslHueF(), 0.01);
        }
        const bool lightGround = ui::relativeLuminance(c.ground) > 0.18;
        EXPECT_EQ(shade.lightness() < c.colour.lightness(), lightGround);
    }
    EXPECT_NEAR(ui::contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ui::contrastRatio(QColor(0xc0, 0xc0, 0xc0), Qt::black), 11.5, 0.1);
}

}  // namespace
