// Every window at the scale factor the test runs under (QT_SCALE_FACTOR 1 and 2): the places
// in device-independent pixels are those of the layout tables, the window's picture has
// the scale's resolution, and no caption is wider than its control.

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "tests/support/gui_helpers.h"

using testing_support::find;

namespace {

double expectedScale()
{
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    return factor.isEmpty() ? 1.0 : factor.toDouble();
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

// A caption fits when its text, at the control's font, is no wider than the room the
// control gives it.
void expectCaptionsWhole(QWidget* window)
{
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->isVisibleTo(window) || label->wordWrap())
            continue;
        const int width = label->fontMetrics().horizontalAdvance(label->text());
        EXPECT_LE(width, label->contentsRect().width())
            << window->objectName().toStdString() << " " << label->objectName().toStdString()
            << " \"" << label->text().toStdString() << "\"";
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->text().isEmpty() || !button->isVisibleTo(window))
            continue;
        // Room for the text: what the style leaves beside the indicator or inside the bevel.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool push = qobject_cast<QPushButton*>(button) != nullptr;
        const QRect room = button->style()->subElementRect(
            push ? QStyle::SE_PushButtonContents : QStyle::SE_RadioButtonContents, &option,
            button);
        const int width = button->fontMetrics().horizontalAdvance(button->text());
        EXPECT_LE(width, room.width())
            << window->objectName().toStdString() << " " << button->objectName().toStdString()
            << " \"" << button->text().toStdString() << "\"";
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
