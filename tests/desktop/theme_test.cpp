// SPDX-License-Identifier: GPL-3.0-or-later
// The three windows under the desktop's platform theme (set by the session that runs this test:
// none, qt6ct with a dark colour scheme or another font, gtk3 with Adwaita's dark variant).
//
// - Every visible caption's and field's text reads on what is actually behind it: measured on
//   the window's own picture, the text's colour against its ground has a contrast of at least
//   4.5 : 1 (the banner's large figures, in their fixed colours, 3 : 1).
// - Every caption fits its box at the font its control draws with, whatever font the theme
//   gives the application.
//
// MAGCALC_EXPECT_DARK=1 and MAGCALC_EXPECT_FONT=<family> make sure that the theme really is in
// force, so that a theme which failed to load cannot pass for one that works.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include <unistd.h>

#include "app/main_window.h"
#include "tests/support/gui_helpers.h"
#include "tests/support/windows.h"
#include "ui/application.h"
#include "ui/colours.h"
#include "web/web_panel.h"

namespace {

// The text as drawn: a rich-text label's without its markup.
QString textOf(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        return Qt::mightBeRichText(label->text())
                   ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                   : label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* frame = qobject_cast<QGroupBox*>(w))
        return frame->title();
    if (auto* field = qobject_cast<QLineEdit*>(w))
        return field->text();
    return {};
}

// Where a control's text is drawn, in its own coordinates.
QRect textRect(QWidget* w)
{
    const QFontMetrics fm = w->fontMetrics();
    QStyle* style = w->style();
    if (auto* label = qobject_cast<QLabel*>(w))
        return style->itemTextRect(fm, label->contentsRect(), int(label->alignment()), true,
                                   textOf(label));
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool push = qobject_cast<QPushButton*>(button) != nullptr;
        const QRect room = style->subElementRect(
            push ? QStyle::SE_PushButtonContents : QStyle::SE_RadioButtonContents, &option, button);
        return style->itemTextRect(
            fm, room, push ? int(Qt::AlignCenter) : int(Qt::AlignLeft | Qt::AlignVCenter), true,
            button->text());
    }
    if (auto* frame = qobject_cast<QGroupBox*>(w)) {
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        option.textAlignment = frame->alignment();
        return style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
    }
    if (auto* field = qobject_cast<QLineEdit*>(w)) {
        QStyleOptionFrame option;
        option.initFrom(field);
        option.lineWidth = field->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        const QRect contents = style->subElementRect(QStyle::SE_LineEditContents, &option, field)
                                   .marginsRemoved(field->textMargins())
                                   .adjusted(2, 1, -2, -1);
        return style->itemTextRect(fm, contents, int(field->alignment()), true, field->text())
            .intersected(contents);
    }
    return {};
}

struct Measured {
    double contrast = 0;
    QColor text, ground;
};

// The ground is the commonest colour in the text's box; the text's colour is the pixel that
// stands out most from it (antialiased edges only stand out less).
Measured measure(const QImage& picture, const QRect& box)
{
    QHash<QRgb, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            ++counts[picture.pixel(x, y)];
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    Measured m;
    m.ground = QColor(ground);
    m.text = m.ground;
    m.contrast = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double c = ui::contrastRatio(QColor(it.key()), m.ground);
        if (c > m.contrast) {
            m.contrast = c;
            m.text = QColor(it.key());
        }
    }
    return m;
}

// The page is the site's, not the program's; the link that stands in for it is measured.
bool inPanel(QWidget* w)
{
    if (w->objectName() == QLatin1String("WebBrowser1Link"))
        return false;
    for (QWidget* p = w; p; p = p->parentWidget())
        if (p->objectName() == QLatin1String("WebBrowser1"))
            return true;
    return false;
}

// The banner's figures are large (24 points) and both its colours are fixed: the threshold of
// large text.
double required(QWidget* w) { return w->objectName() == QLatin1String("Text3") ? 3.0 : 4.5; }

void expectReadable(QWidget* window)
{
    testing_support::showAndWait(window);
    // Where the panel shows its link (as root without the sandbox switch, or without the
    // browser module), the link is measured once it is there.
    if (qgetenv("MAGCALC_EXPECT_LINK") == "1") {
        if (geteuid() != 0)
            GTEST_SKIP() << "the panel shows its page, not its link, to a user other than root";
        auto* panel = window->findChild<web::WebPanel*>(QStringLiteral("WebBrowser1"));
        ASSERT_TRUE(panel);
        ASSERT_TRUE(QTest::qWaitFor([panel] { return panel->showsLink(); }, 30000))
            << window->objectName().toStdString() << ": the panel shows no link";
    }
    // Fields that are empty at start get a text, so that theirs is measured too. A field's
    // selection (the focused one selects its text) is drawn in the desktop's own selection
    // colours, which the program leaves as they are: the field's own colours are measured.
    for (QLineEdit* field : window->findChildren<QLineEdit*>()) {
        if (inPanel(field))
            continue;
        if (field->text().isEmpty())
            field->setText(QStringLiteral("0.785"));
        field->deselect();
    }
    QTest::qWait(50);
    const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal scale = picture.devicePixelRatio();
    int measured = 0;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QString text = textOf(w);
        if (text.trimmed().isEmpty() || !w->isVisibleTo(window) || inPanel(w))
            continue;
        QRect box = textRect(w).intersected(w->rect());
        if (box.isEmpty())
            continue;
        box = QRect(w->mapTo(window, box.topLeft()) * scale, box.size() * scale)
                  .intersected(picture.rect());
        const Measured m = measure(picture, box);
        ++measured;
        EXPECT_GE(m.contrast, required(w))
            << window->objectName().toStdString() << " " << w->objectName().toStdString() << " \""
            << text.toStdString() << "\": " << m.text.name().toStdString() << " on "
            << m.ground.name().toStdString();
    }
    EXPECT_GT(measured, 10) << window->objectName().toStdString();
}

// The theme the session asked for is the one in force.
void expectThemeInForce()
{
    // A platform theme applies part of its settings once the event loop runs; a loaded
    // machine may take its time.
    constexpr int kPatience = 30000;
    QTest::qWait(100);
    if (qgetenv("MAGCALC_EXPECT_DARK") == "1") {
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return QApplication::palette().color(QPalette::Window).lightness() < 100; },
            kPatience))
            << "the dark theme is not in force";
    }
    // The theme's font is the desktop's font. Where the theme also hands it to the
    // application after start-up (qt6ct on Debian 12), the windows keep their own font;
    // elsewhere (Debian 13) the application's font stays the program's.
    const QString family = qEnvironmentVariable("MAGCALC_EXPECT_FONT");
    if (!family.isEmpty()) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family() == family;
            },
            kPatience))
            << "the theme's font is not the desktop's: "
            << QFontDatabase::systemFont(QFontDatabase::GeneralFont).family().toStdString();
    }
}

class ThemeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(expectThemeInForce());
        // The main window's panel starts with its load, as the program does it.
        if (qgetenv("MAGCALC_EXPECT_LINK") == "1")
            main_.load();
    }
    MainWindow main_;
};

TEST_F(ThemeTest, EveryTextReadsOnItsGround)
{
    expectReadable(&main_);
    // The air-gap calculator shares the place of the leakage estimator.
    testing_support::click(
        testing_support::find<QRadioButton>(&main_, QStringLiteral("Option2(3)")));
    expectReadable(&main_);
    expectReadable(main_.showDrumCoreWindow());
    QWidget* conductor = main_.showConductorWindow();
    expectReadable(conductor);
    for (const char* option : {"Option1", "Option2"}) {
        testing_support::click(
            testing_support::find<QRadioButton>(conductor, QString::fromLatin1(option)));
        expectReadable(conductor);
    }
}

TEST_F(ThemeTest, EveryCaptionFitsItsBoxInTheProgramsFont)
{
    const QFont program = ui::programFont();
    for (const testing_support::WindowRow& row : testing_support::kWindows) {
        QWidget* window = testing_support::openWindow(&main_, row);
        ASSERT_NE(window, nullptr);
        testing_support::showAndWait(window);
        EXPECT_EQ(QFontInfo(window->font()).family(), QFontInfo(program).family())
            << window->objectName().toStdString();
        EXPECT_EQ(window->font().pixelSize(), program.pixelSize());
        testing_support::expectCaptionsWhole(window);
    }
}

}  // namespace
