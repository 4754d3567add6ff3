// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as it starts, its layout, its keyboard order, the calculator selector with
// the other two windows, the logo link and the web panel.

#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <string>

#include "tests/support/main_window_fixture.h"
#include "tests/support/message_box.h"
#include "tests/support/windows.h"
#include "ui/application.h"
#include "web/site.h"
#include "web/web_panel.h"

using testing_support::find;
using testing_support::kOpenedWindows;
using testing_support::WindowRow;

namespace {

QList<QWidget*> topLevelsNamed(const char* name)
{
    QList<QWidget*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name))
            found.append(w);
    return found;
}

// Closes a window the way its title bar's close button does. A question that the closing
// asks is answered No.
void closeAsUser(QWidget* window)
{
    ASSERT_NE(window->windowHandle(), nullptr);
    {
        testing_support::MessageBoxAnswer answer(testing_support::MessageBoxAnswer::clickNo);
        window->windowHandle()->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

}  // namespace

// ---- start state ---------------------------------------------------------------------------

TEST_F(MainWindowTest, StartsAsAFixedToolWindowWithTheLeakageFrameAndNoChoice)
{
    MainWindow* w = window_.get();
    EXPECT_EQ(w->objectName(), "Form1");
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("变压器漏感估算"));
    EXPECT_EQ(w->windowType(), Qt::Tool);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
    // 5145 x 9000 twips.
    EXPECT_EQ(w->size(), QSize(343, 600));
    EXPECT_EQ(w->minimumSize(), QSize(343, 600));
    EXPECT_EQ(w->maximumSize(), QSize(343, 600));

    EXPECT_EQ(text("Text3"), "TEX");
    EXPECT_TRUE(widget("Frame1")->isVisible());
    EXPECT_FALSE(widget("Frame3")->isVisible());
    for (const char* name :
         {"Option1(0)", "Option1(1)", "Option2(0)", "Option2(1)", "Option2(2)", "Option2(3)"})
        EXPECT_FALSE(option(name)->isChecked()) << name;
    EXPECT_EQ(w->focusWidget(), widget("N1"));
    w->activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), widget("N1"));

    for (const WindowRow& other : kOpenedWindows)
        EXPECT_TRUE(topLevelsNamed(other.name).isEmpty()) << other.name;
}

TEST_F(MainWindowTest, FieldsShowTheirDefaults)
{
    const std::pair<const char*, const char*> defaults[] = {
        {"N1", "100"},     {"Lm", "4.36"},    {"Text1", "6"},    {"Text2", "0.005"},
        {"TTH", "0.0025"}, {"WTH", "0.25"},   {"windW", "1.25"}, {"LS", ""},
        {"txtAE", "33.5"}, {"txtLe", "44.9"}, {"txtL", "1100"},  {"txtTurns", "100"},
        {"txtUe", ""},     {"txtGap", ""},    {"Text3", "TEX"},
    };
    for (const auto& [name, value] : defaults)
        EXPECT_EQ(text(name), value) << name;
}

// ---- layout --------------------------------------------------------------------------------

struct Place {
    const char* name;
    const char* container;  // "" for the window
    QRect pixels;           // twips / 15
};

TEST_F(MainWindowTest, EveryControlSitsAtItsPlace)
{
    const Place places[] = {
        {"Text3", "", {0, 0, 329, 45}},
        {"Frame2", "", {0, 40, 329, 41}},
        {"Option2(0)", "Frame2", {8, 16, 57, 17}},
        {"Option2(1)", "Frame2", {80, 16, 73, 17}},
        {"Option2(2)", "Frame2", {176, 16, 73, 17}},
        {"Option2(3)", "Frame2", {264, 16, 49, 17}},
        {"Frame1", "", {0, 80, 329, 297}},
        {"N1", "Frame1", {160, 32, 73, 19}},
        {"Lm", "Frame1", {160, 56, 73, 19}},
        {"Text1", "Frame1", {160, 88, 73, 19}},
        {"Text2", "Frame1", {160, 112, 73, 19}},
        {"TTH", "Frame1", {160, 136, 73, 19}},
        {"WTH", "Frame1", {160, 160, 73, 19}},
        {"windW", "Frame1", {160, 184, 73, 19}},
        {"Option1(0)", "Frame1", {16, 224, 105, 17}},
        {"Option1(1)", "Frame1", {144, 224, 105, 17}},
        {"LS", "Frame1", {88, 272, 121, 19}},
        {"Frame3", "", {0, 88, 329, 209}},
        {"txtAE", "Frame3", {104, 24, 73, 19}},
        {"txtLe", "Frame3", {104, 48, 73, 19}},
        {"txtL", "Frame3", {104, 72, 73, 19}},
        {"txtTurns", "Frame3", {104, 96, 73, 19}},
        {"txtUe", "Frame3", {104, 120, 73, 19}},
        {"txtGap", "Frame3", {104, 144, 73, 19}},
        {"Command1", "Frame3", {96, 176, 73, 25}},
        {"Image1", "", {-16, 376, 344, 91}},
        {"WebBrowser1", "", {0, 464, 329, 137}},
    };
    for (const Place& p : places) {
        QWidget* w = widget(p.name);
        ASSERT_NE(w, nullptr) << p.name;
        EXPECT_EQ(w->geometry(), p.pixels) << p.name;
        QWidget* container = *p.container ? widget(p.container) : window_.get();
        EXPECT_EQ(w->parentWidget(), container) << p.name;
    }
    // The note and the line under the winding options.
    EXPECT_EQ(widget("Label18")->pos(), QPoint(32, 248));
    EXPECT_EQ(widget("Label18")->parentWidget(), widget("Frame1"));
    EXPECT_EQ(widget("Line1")->geometry().topLeft(), QPoint(0, 256));
    EXPECT_EQ(widget("Line1")->width(), 272);
    EXPECT_EQ(widget("Line1")->parentWidget(), widget("Frame1"));
}

TEST_F(MainWindowTest, ControlsOfEachKindCarryTheirCaptions)
{
    const std::pair<const char*, const char*> frames[] = {
        {"Frame2", "计算项目"}, {"Frame1", "1.E型变压器漏感估算"}, {"Frame3", "4.气隙计算"}};
    for (const auto& [name, caption] : frames)
        EXPECT_EQ(find<QGroupBox>(window_.get(), name)->title(), QString::fromUtf8(caption));

    const std::pair<const char*, const char*> options[] = {
        {"Option2(0)", "漏感Ls"},         {"Option2(1)", "工字电感"},
        {"Option2(2)", "趋肤效应"},       {"Option2(3)", "气隙"},
        {"Option1(0)", "初次级普通绕法"}, {"Option1(1)", "初级三明治绕法"}};
    for (const auto& [name, caption] : options)
        EXPECT_EQ(option(name)->text(), QString::fromUtf8(caption)) << name;

    EXPECT_EQ(find<QPushButton>(window_.get(), "Command1")->text(), QString::fromUtf8("计算"));

    const std::pair<const char*, const char*> gapLabels[] = {
        {"Label17(0)", "磁心截面积Ae"}, {"Label17(1)", "磁心磁路长度Le"},
        {"Label17(2)", "电感量L"},      {"Label17(3)", "有效导磁率Ue"},
        {"Label17(4)", "匝数"},         {"Label17(5)", "mm2"},
        {"Label17(6)", "mm"},           {"Label17(7)", "uH"},
        {"Label17(8)", "气隙长度gap"},  {"Label17(9)", "Ts"},
        {"Label17(10)", "mm"}};
    for (const auto& [name, caption] : gapLabels)
        EXPECT_EQ(find<QLabel>(window_.get(), name)->text(), QString::fromUtf8(caption)) << name;
    // Each gap label on its field's row: captions at 120 twips, units at 2880.
    const std::pair<const char*, QPoint> gapLabelPlaces[] = {
        {"Label17(0)", {8, 24}},   {"Label17(5)", {192, 24}},  {"Label17(1)", {8, 48}},
        {"Label17(6)", {192, 48}}, {"Label17(2)", {8, 72}},    {"Label17(7)", {192, 72}},
        {"Label17(4)", {8, 96}},   {"Label17(9)", {192, 96}},  {"Label17(3)", {8, 120}},
        {"Label17(8)", {8, 144}},  {"Label17(10)", {192, 144}}};
    for (const auto& [name, at] : gapLabelPlaces)
        EXPECT_EQ(widget(name)->pos(), at) << name;

    // The leakage frame's labels, each at the left of its field's row, its unit at the right.
    struct Row {
        const char* field;
        const char* caption;
        int captionLeft;
        const char* unit;
        int unitLeft;
    };
    const Row rows[] = {
        {"N1", "初级绕组匝数：", 16, "Ts", 240},
        {"Lm", "绕组平均匝长：", 16, "cm", 240},
        {"Text1", "初次级绕组绝缘总层数", 16, "L", 240},
        {"Text2", "绕组绝缘胶纸厚度", 16, "cm", 240},
        {"TTH", "初次级绕组绝缘总厚度：", 16, "cm", 240},
        {"WTH", "绕组总厚度：", 16, "cm", 240},
        {"windW", "绕组绕线宽度：", 16, "cm", 240},
        {"LS", "漏感Ls", 24, "uH", 216},
    };
    const QList<QLabel*> labels = widget("Frame1")->findChildren<QLabel*>();
    auto labelAt = [&](const QString& caption) -> QLabel* {
        for (QLabel* l : labels)
            if (l->text() == caption)
                return l;
        return nullptr;
    };
    for (const Row& r : rows) {
        const int top = widget(r.field)->y();
        QLabel* caption = labelAt(QString::fromUtf8(r.caption));
        ASSERT_NE(caption, nullptr) << r.caption;
        EXPECT_EQ(caption->pos(), QPoint(r.captionLeft, top)) << r.caption;
        bool unitFound = false;
        for (QLabel* l : labels)
            unitFound |= l->text() == QLatin1String(r.unit) && l->pos() == QPoint(r.unitLeft, top);
        EXPECT_TRUE(unitFound) << r.field << " unit " << r.unit;
    }
    EXPECT_EQ(find<QLabel>(window_.get(), "Label18")->text(),
              QString::fromUtf8("建议测试时频率>=10KHz,其它引脚短接。"));
}

TEST_F(MainWindowTest, BannerAndNoteHaveTheirLooks)
{
    QLineEdit* banner = field("Text3");
    EXPECT_EQ(banner->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(banner->font().family(), "MS Sans Serif");
    EXPECT_EQ(banner->font().pointSize(), 24);
    EXPECT_EQ(banner->palette().color(QPalette::Text), QColor(0xC0, 0x00, 0xC0));
    EXPECT_EQ(banner->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xFF));
    EXPECT_FALSE(banner->isReadOnly());

    QWidget* note = widget("Label18");
    EXPECT_TRUE(note->autoFillBackground());
    EXPECT_EQ(note->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    // The grey really is painted behind the text.
    const QImage shot = note->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(0, 0)), QColor(0xC0, 0xC0, 0xC0));

    for (const char* name : {"N1", "Lm", "Text1", "Text2", "TTH", "WTH", "windW", "LS", "txtAE",
                             "txtLe", "txtL", "txtTurns", "txtUe", "txtGap"})
        EXPECT_FALSE(field(name)->isReadOnly()) << name;
}

// ---- keyboard order ------------------------------------------------------------------------

TEST_F(MainWindowTest, KeyboardOrderRunsLeakageFrameBannerSelectorGapFrame)
{
    const char* order[] = {"N1",         "Lm",         "TTH",        "WTH",   "LS",    "windW",
                           "Option1(0)", "Option1(1)", "Text1",      "Text2", "Text3", "Option2(0)",
                           "Option2(1)", "Option2(2)", "Option2(3)", "txtAE", "txtLe", "txtL",
                           "txtTurns",   "txtUe",      "Command1",   "txtGap"};
    // The chain itself, unfocusable controls (labels, frames) left out.
    QStringList chain;
    QWidget* w = widget("N1");
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            chain.append(w->objectName());
        w = w->nextInFocusChain();
    } while (w != widget("N1") && chain.size() < 40);
    for (size_t i = 0; i < std::size(order); ++i) {
        ASSERT_LT(qsizetype(i), chain.size());
        EXPECT_EQ(chain[i].toStdString(), order[i]);
    }
}

TEST_F(MainWindowTest, TabWalksTheLeakageFrameTheBannerTheSelectorThenTheGapFrame)
{
    auto tabTo = [](const char* next) {
        testing_support::pressKey(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), next);
    };
    testing_support::focus(widget("N1"));
    ASSERT_EQ(QApplication::focusWidget(), widget("N1"));
    // An option group is one stop of the Tab key (the arrow keys move within it): the chosen
    // option, or the first while none is chosen.
    for (const char* next :
         {"Lm", "TTH", "WTH", "LS", "windW", "Option1(0)", "Text1", "Text2", "Text3", "Option2(0)"})
        tabTo(next);
    testing_support::pressKey(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), widget("Text3"));

    clickWidget("Option1(1)");
    testing_support::focus(widget("windW"));
    tabTo("Option1(1)");
    tabTo("Text1");

    choose(3);  // "气隙": the gap frame's controls follow the selector
    testing_support::focus(widget("Text3"));
    for (const char* next :
         {"Option2(3)", "txtAE", "txtLe", "txtL", "txtTurns", "txtUe", "Command1", "txtGap"})
        tabTo(next);
}

// ---- selector ------------------------------------------------------------------------------

TEST_F(MainWindowTest, AnOptionGroupsTabStopFollowsItsChoiceMadeWithoutTheFocus)
{
    auto tabFrom = [](QWidget* from) {
        testing_support::focus(from);
        testing_support::pressKey(from, Qt::Key_Tab);
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    };
    clickWidget("Option1(0)");  // the stop is here, where the focus was
    option("Option1(1)")->click();
    EXPECT_EQ(tabFrom(widget("windW")), QStringLiteral("Option1(1)"));
    option("Option1(0)")->click();
    EXPECT_EQ(tabFrom(widget("windW")), QStringLiteral("Option1(0)"));

    clickWidget("Option2(0)");
    option("Option2(3)")->click();
    EXPECT_TRUE(widget("Frame3")->isVisible());
    EXPECT_EQ(tabFrom(widget("Text3")), QStringLiteral("Option2(3)"));
}

TEST_F(MainWindowTest, GapChoiceSwapsTheFramesAndLeakageChoiceSwapsThemBack)
{
    choose(3);
    EXPECT_TRUE(option("Option2(3)")->isChecked());
    EXPECT_FALSE(widget("Frame1")->isVisible());
    EXPECT_TRUE(widget("Frame3")->isVisible());
    choose(0);
    EXPECT_TRUE(widget("Frame1")->isVisible());
    EXPECT_FALSE(widget("Frame3")->isVisible());
    EXPECT_FALSE(option("Option2(3)")->isChecked());
    // The arrow keys move the choice within the group, and its action follows.
    choose(3);
    testing_support::pressKey(widget("Option2(3)"), Qt::Key_Left);
    EXPECT_TRUE(option("Option2(2)")->isChecked());
    EXPECT_EQ(topLevelsNamed("Form3").size(), 1);
    EXPECT_TRUE(widget("Frame3")->isVisible());  // opening a window leaves the frames
    EXPECT_FALSE(widget("Frame1")->isVisible());
}

class OtherWindowTest : public MainWindowTest, public ::testing::WithParamInterface<WindowRow> {
protected:
    void choose(const char* option) { clickWidget(option); }
    using MainWindowTest::choose;
};

TEST_P(OtherWindowTest, ExistsOnceModelessWithoutOwnerAndComesBackFreshAfterClosing)
{
    const WindowRow& other = GetParam();
    choose(other.option);
    QList<QWidget*> shown = topLevelsNamed(other.name);
    ASSERT_EQ(shown.size(), 1);
    QPointer<QWidget> first = shown.front();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->parentWidget(), nullptr);
    EXPECT_EQ(first->windowModality(), Qt::NonModal);
    EXPECT_TRUE(first->isActiveWindow());
    // The main window's frames stay as they were.
    EXPECT_TRUE(widget("Frame1")->isVisible());
    EXPECT_FALSE(widget("Frame3")->isVisible());

    // Another choice between, then the same again: the same window, brought to the front.
    choose(3);
    EXPECT_TRUE(first->isVisible());  // choosing a frame leaves the window open
    window_->activateWindow();
    QApplication::processEvents();
    EXPECT_FALSE(first->isActiveWindow());
    choose(other.option);
    ASSERT_EQ(topLevelsNamed(other.name).size(), 1);
    EXPECT_EQ(topLevelsNamed(other.name).front(), first.data());
    EXPECT_TRUE(first->isActiveWindow());
    EXPECT_TRUE(widget("Frame3")->isVisible());

    // Closing destroys it; the option is still chosen, and choosing it again makes a new one.
    closeAsUser(first);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(topLevelsNamed(other.name).isEmpty());
    EXPECT_TRUE(window_->isVisible());
    choose(other.option);
    shown = topLevelsNamed(other.name);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front()->isVisible());
    EXPECT_EQ(shown.front()->parentWidget(), nullptr);
}

TEST_P(OtherWindowTest, ChosenAgainRightAfterClosingComesBackFresh)
{
    // The choice follows the close at once, before the program has turned back to its
    // event loop: it must not show the window that is on its way out.
    const WindowRow& other = GetParam();
    choose(other.option);
    ASSERT_EQ(topLevelsNamed(other.name).size(), 1);
    QPointer<QWidget> first = topLevelsNamed(other.name).front();
    auto* edited = find<QLineEdit>(first.data(), QString::fromUtf8(other.input));
    const QString defaultText = edited->text();
    testing_support::retype(edited, QStringLiteral("777"));
    ASSERT_EQ(edited->text(), QStringLiteral("777"));

    {
        // The drum-core window's question, answered No.
        testing_support::MessageBoxAnswer answer(testing_support::MessageBoxAnswer::clickNo);
        first->windowHandle()->close();
    }
    choose(other.option);

    EXPECT_TRUE(first.isNull());
    const QList<QWidget*> shown = topLevelsNamed(other.name);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front()->isVisible());
    EXPECT_EQ(find<QLineEdit>(shown.front(), QString::fromUtf8(other.input))->text(), defaultText);
}

INSTANTIATE_TEST_SUITE_P(Selector, OtherWindowTest,
                         ::testing::ValuesIn(kOpenedWindows.begin(), kOpenedWindows.end()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, TheOtherWindowsCanBeOpenTogether)
{
    for (const WindowRow& other : kOpenedWindows)
        clickWidget(other.option);
    for (const WindowRow& other : kOpenedWindows) {
        ASSERT_EQ(topLevelsNamed(other.name).size(), 1) << other.name;
        EXPECT_TRUE(topLevelsNamed(other.name).front()->isVisible()) << other.name;
        // Only the last one chosen stays chosen.
        EXPECT_EQ(option(other.option)->isChecked(), &other == &kOpenedWindows.back())
            << other.option;
    }
    choose(0);
    for (const WindowRow& other : kOpenedWindows)
        EXPECT_TRUE(topLevelsNamed(other.name).front()->isVisible()) << other.name;
}

// ---- logo and web panel --------------------------------------------------------------------

TEST_F(MainWindowTest, LoadStartsTheWebPanelAtTheProductFinder)
{
    auto* panel = find<web::WebPanel>(window_.get(), "WebBrowser1");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->url(), QUrl::fromUserInput(web::ProductFinderAddress()));

    MainWindow unloaded;
    EXPECT_TRUE(find<web::WebPanel>(&unloaded, "WebBrowser1")->url().isEmpty());
}

TEST_F(MainWindowTest, ClickOnTheLogoOpensTheHomePage)
{
    OpenedAddresses opened;
    clickWidget("Image1");
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0], QUrl::fromUserInput(web::HomePageAddress()));
    EXPECT_EQ(opened.urls[0].host(), web::HomePageAddress());
    // A press that ends outside the picture is no click.
    QWidget* logo = widget("Image1");
    QTest::mousePress(logo, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseRelease(logo, Qt::LeftButton, Qt::NoModifier, QPoint(-30, 10));
    EXPECT_EQ(opened.urls.size(), 1);
    // The right button neither.
    QTest::mouseClick(logo, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(opened.urls.size(), 1);
}

TEST(MainWindowLogo, ShowsTheLogoFileFromTheProgramFolderStretched)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage picture(344, 91, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(QDir(folder.path()).filePath("logo.jpg"), "JPG"));
    ui::setProgramFolder(folder.path());
    {
        MainWindow w;
        auto* logo = find<QLabel>(&w, "Image1");
        EXPECT_EQ(logo->pixmap().size(), QSize(344, 91));
        EXPECT_TRUE(logo->hasScaledContents());
    }
    // Without the file the picture stays empty, and the window works.
    QTemporaryDir empty;
    ui::setProgramFolder(empty.path());
    {
        MainWindow w;
        EXPECT_TRUE(find<QLabel>(&w, "Image1")->pixmap().isNull());
    }
    ui::setProgramFolder(QString());
}
