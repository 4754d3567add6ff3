// SPDX-License-Identifier: GPL-3.0-or-later
// The conductor window as a whole: caption, size, controls and their places, default texts,
// drawings, the options that switch the litz and foil frames, keyboard order, the web panel.

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "tests/conductor/conductor_fixture.h"
#include "ui/shape.h"
#include "web/site.h"
#include "web/web_panel.h"

namespace conductor_test {
namespace {

using namespace testing_support;

const QString U(const char* s) { return QString::fromUtf8(s); }

TEST(ConductorWindowFrame, IsAFixedSizeToolWindowWithItsCaption)
{
    ConductorWindow w;
    EXPECT_EQ(w.objectName(), "Form3");
    EXPECT_EQ(w.windowTitle(), U("高频导线趋肤效应"));
    EXPECT_EQ(w.size(), QSize(5640 / 15, 6945 / 15));
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_EQ(w.windowType(), Qt::Tool);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
}

struct Place {
    const char* name;
    const char* container;         // object name of the parent; "Form3" for the window
    int left, top, width, height;  // twips
};

class ConductorPlaces : public ::testing::TestWithParam<Place> {};

TEST_P(ConductorPlaces, StandsAtItsPlace)
{
    const Place& p = GetParam();
    ConductorWindow w;
    QWidget* c = find<QWidget>(&w, QString::fromUtf8(p.name));
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->parentWidget(), nullptr);
    EXPECT_EQ(c->parentWidget()->objectName(), QString::fromLatin1(p.container));
    EXPECT_EQ(c->geometry(), QRect(p.left / 15, p.top / 15, p.width / 15, p.height / 15));
}

INSTANTIATE_TEST_SUITE_P(Controls, ConductorPlaces,
                         ::testing::Values(Place{"Frame1", "Form3", 0, 0, 2775, 4815},
                                           Place{"Frame4", "Form3", 2760, 0, 2775, 1335},
                                           Place{"Option1", "Form3", 2760, 1440, 1575, 255},
                                           Place{"Option2", "Form3", 4320, 1440, 1215, 255},
                                           Place{"Frame2", "Form3", 2880, 1800, 2655, 3015},
                                           Place{"Frame3", "Form3", 2880, 1800, 2655, 2775},
                                           Place{"WebBrowser1", "Form3", 0, 4800, 5655, 2055},
                                           Place{"TxtWireD", "Frame1", 1320, 360, 1215, 270},
                                           Place{"TxtWireS", "Frame1", 1320, 720, 1215, 270},
                                           Place{"CmbWire", "Frame1", 720, 1080, 1815, 315},
                                           Place{"TxtWireOM", "Frame1", 1320, 1440, 1215, 270},
                                           Place{"TxtWireLeng", "Frame1", 1320, 1800, 1215, 270},
                                           Place{"TxtWireWeig", "Frame1", 1320, 2160, 1215, 270},
                                           Place{"TxtWireDCR", "Frame1", 1320, 2520, 1215, 270},
                                           Place{"TxtAwg", "Frame1", 1320, 2880, 1215, 270},
                                           Place{"TxtI", "Frame1", 1320, 3240, 1215, 270},
                                           Place{"TxtJ", "Frame1", 1440, 3600, 1215, 270},
                                           Place{"TxtRac", "Frame1", 1440, 3960, 1095, 270},
                                           Place{"TxtR", "Frame1", 1440, 4320, 1095, 270},
                                           Place{"Shape1", "Frame1", 120, 3840, 735, 615},
                                           Place{"TxtF", "Frame4", 1440, 240, 1215, 270},
                                           Place{"TxtHfT", "Frame4", 1440, 600, 1215, 270},
                                           Place{"TxtHftMax", "Frame4", 1440, 960, 1215, 270},
                                           Place{"TxtLitzD", "Frame2", 1320, 240, 1215, 270},
                                           Place{"TxtLitzP", "Frame2", 1320, 600, 1215, 270},
                                           Place{"TxtLitzS", "Frame2", 1320, 960, 1215, 270},
                                           Place{"TxtLitzLeng", "Frame2", 1320, 1320, 1215, 270},
                                           Place{"TxtLitzWeig", "Frame2", 1320, 1680, 1215, 270},
                                           Place{"TxtLitzDCR", "Frame2", 1320, 2040, 1215, 270},
                                           Place{"Shape4", "Frame2", 960, 2400, 615, 495},
                                           Place{"TxtFoilTh", "Frame3", 1320, 240, 1215, 270},
                                           Place{"TxtFoilWd", "Frame3", 1320, 600, 1215, 270},
                                           Place{"TxtFoilS", "Frame3", 1320, 960, 1215, 270},
                                           Place{"TxtFoilLeng", "Frame3", 1320, 1320, 1215, 270},
                                           Place{"TxtFoilWeig", "Frame3", 1320, 1680, 1215, 270},
                                           Place{"TxtFoilDCR", "Frame3", 1320, 2040, 1215, 270},
                                           Place{"Shape2", "Frame3", 360, 2400, 2055, 255}));

struct Caption {
    const char* name;
    const char* caption;
};

class ConductorCaptions : public ::testing::TestWithParam<Caption> {};

TEST_P(ConductorCaptions, CarriesItsCaption)
{
    ConductorWindow w;
    QWidget* c = find<QWidget>(&w, QString::fromLatin1(GetParam().name));
    ASSERT_NE(c, nullptr);
    QString shown;
    if (auto* frame = qobject_cast<QGroupBox*>(c))
        shown = frame->title();
    else if (auto* option = qobject_cast<QRadioButton*>(c))
        shown = option->text();
    EXPECT_EQ(shown, U(GetParam().caption));
}

INSTANTIATE_TEST_SUITE_P(FramesAndOptions, ConductorCaptions,
                         ::testing::Values(Caption{"Frame1", "1.输入单支漆包线尺寸"},
                                           Caption{"Frame4", "2.输入工作频率计算趋表效应"},
                                           Caption{"Frame2", "3.换算等效的多股线规格"},
                                           Caption{"Frame3", "4.换算等效的铜皮规格"},
                                           Caption{"Option1", "换算成多股线"},
                                           Caption{"Option2", "换算成铜皮"}));

struct FieldLabel {
    const char* field;
    const char* caption;
    int left, top;  // twips, in the field's frame
};

class ConductorLabels : public ::testing::TestWithParam<FieldLabel> {};

TEST_P(ConductorLabels, StandsOnItsFieldsRow)
{
    const FieldLabel& l = GetParam();
    ConductorWindow w;
    QWidget* f = find<QWidget>(&w, QString::fromLatin1(l.field));
    ASSERT_NE(f, nullptr);
    int found = 0;
    for (QLabel* label : f->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->text() != U(l.caption))
            continue;
        ++found;
        EXPECT_EQ(label->pos(), QPoint(l.left / 15, l.top / 15));
    }
    EXPECT_EQ(found, 1) << l.caption;
}

INSTANTIATE_TEST_SUITE_P(Fields, ConductorLabels,
                         ::testing::Values(FieldLabel{"TxtWireD", "线径mm ф", 120, 360},
                                           FieldLabel{"TxtWireS", "截面积S(mm2)", 120, 720},
                                           FieldLabel{"CmbWire", "线材", 120, 1080},
                                           FieldLabel{"TxtWireOM", "导体电阻Ω.M", 120, 1440},
                                           FieldLabel{"TxtWireLeng", "长度L(M)", 120, 1800},
                                           FieldLabel{"TxtWireWeig", "重量We(g)", 120, 2160},
                                           FieldLabel{"TxtWireDCR", "电阻R(Ω)", 120, 2520},
                                           FieldLabel{"TxtAwg", "AWG", 120, 2880},
                                           FieldLabel{"TxtI", "允许电流A", 120, 3240},
                                           FieldLabel{"TxtJ", "电流密度A/mm2", 120, 3600},
                                           FieldLabel{"TxtR", "Rac", 840, 4440},
                                           FieldLabel{"TxtF", "频率KHz", 120, 240},
                                           FieldLabel{"TxtHfT", "趋表深度mm", 120, 600},
                                           FieldLabel{"TxtHftMax", "最大线径及厚度", 120, 960},
                                           FieldLabel{"TxtLitzD", "单支线径mm ф", 120, 240},
                                           FieldLabel{"TxtLitzP", "股数 P", 120, 600},
                                           FieldLabel{"TxtLitzS", "截面积S(mm2)", 120, 960},
                                           FieldLabel{"TxtLitzLeng", "长度L(M)", 120, 1320},
                                           FieldLabel{"TxtLitzWeig", "重量We(g)", 120, 1680},
                                           FieldLabel{"TxtLitzDCR", "电阻R(Ω)", 120, 2040},
                                           FieldLabel{"TxtFoilTh", "铜皮厚度(mm)", 120, 240},
                                           FieldLabel{"TxtFoilWd", "铜皮宽度(mm)", 120, 600},
                                           FieldLabel{"TxtFoilS", "截面积S(mm2)", 120, 960},
                                           FieldLabel{"TxtFoilLeng", "长度L(M)", 120, 1320},
                                           FieldLabel{"TxtFoilWeig", "重量We(g)", 120, 1680},
                                           FieldLabel{"TxtFoilDCR", "电阻R(Ω)", 120, 2040}));

const char* const kFields[] = {
    "TxtWireD",  "TxtWireS", "TxtWireOM",   "TxtWireLeng", "TxtWireWeig", "TxtWireDCR", "TxtAwg",
    "TxtI",      "TxtJ",     "TxtRac",      "TxtR",        "TxtF",        "TxtHfT",     "TxtHftMax",
    "TxtLitzD",  "TxtLitzP", "TxtLitzS",    "TxtLitzLeng", "TxtLitzWeig", "TxtLitzDCR", "TxtFoilTh",
    "TxtFoilWd", "TxtFoilS", "TxtFoilLeng", "TxtFoilWeig", "TxtFoilDCR",
};

TEST(ConductorFields, DefaultTextsAndCentredTextExceptTheRatio)
{
    ConductorWindow w;  // not loaded: only the default texts
    for (const char* name : kFields) {
        SCOPED_TRACE(name);
        auto* f = find<QLineEdit>(&w, QString::fromLatin1(name));
        ASSERT_NE(f, nullptr);
        const bool isLength = QByteArray(name).endsWith("Leng");
        EXPECT_EQ(f->text(), isLength ? QStringLiteral("1") : QString());
        const Qt::Alignment horizontal = f->alignment() & Qt::AlignHorizontal_Mask;
        EXPECT_EQ(horizontal, QByteArray(name) == "TxtRac" ? Qt::AlignLeft : Qt::AlignHCenter);
        EXPECT_FALSE(f->isReadOnly());
    }
}

TEST(ConductorDrawings, ShapesCarryTheirColours)
{
    ConductorWindow w;
    struct Expected {
        QString name;
        ui::Shape::Form form;
        QColor border, fill;
    };
    const QColor yellow(255, 255, 0), orange(255, 128, 0), red(255, 0, 0),
        lightOrange(255, 192, 128);
    std::vector<Expected> shapes = {
        {"Shape1", ui::Shape::Form::Circle, yellow, orange},
        {"Shape2", ui::Shape::Form::RoundRect, red, lightOrange},
        {"Shape4", ui::Shape::Form::Circle, QColor(0, 0, 0), QColor()},
    };
    for (int i = 0; i < 8; ++i)
        shapes.push_back(
            {QStringLiteral("Shape3(%1)").arg(i), ui::Shape::Form::Circle, red, orange});
    for (const Expected& e : shapes) {
        SCOPED_TRACE(e.name.toStdString());
        auto* s = find<ui::Shape>(&w, e.name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->form(), e.form);
        EXPECT_EQ(s->borderColor(), e.border);
        EXPECT_EQ(s->fillColor(), e.fill);
    }
    // The strands lie inside the bundle's outline, 135 twips across.
    auto* bundle = find<ui::Shape>(&w, "Shape4");
    for (int i = 0; i < 8; ++i) {
        auto* strand = find<ui::Shape>(&w, QStringLiteral("Shape3(%1)").arg(i));
        EXPECT_EQ(strand->parentWidget()->objectName(), "Frame2");
        EXPECT_EQ(strand->size(), QSize(9, 9));
        EXPECT_TRUE(bundle->geometry().contains(strand->geometry()));
    }
}

// A circle in a box wider than high is as wide as the box is high: the middle of the box's
// left edge stays unpainted, its centre is filled.
TEST(ConductorDrawings, WireSectionIsARoundCircle)
{
    ConductorWindow w;
    auto* section = find<ui::Shape>(&w, "Shape1");
    ASSERT_NE(section, nullptr);
    ASSERT_GT(section->width(), section->height());
    QImage picture(section->size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    section->render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
    const int middle = section->height() / 2;
    EXPECT_EQ(qAlpha(picture.pixel(1, middle)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(section->width() - 2, middle)), 0);
    EXPECT_EQ(QColor(picture.pixel(section->width() / 2, middle)), QColor(255, 128, 0));
}

TEST(ConductorMaterialList, ListsTheFourMaterialsEditableWithoutCompletion)
{
    ConductorWindow w;
    w.load();
    auto* combo = find<QComboBox>(&w, "CmbWire");
    ASSERT_NE(combo, nullptr);
    const QStringList expected = {U("铜线"), U("铝线"), U("铜包铝线 10A 10H"),
                                  U("铜包铝线 15A 15H")};
    QStringList listed;
    for (int i = 0; i < combo->count(); ++i)
        listed << combo->itemText(i);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->currentText(), U("铜线"));
    EXPECT_TRUE(combo->isEditable());
    EXPECT_EQ(combo->completer(), nullptr);
    EXPECT_EQ(combo->insertPolicy(), QComboBox::NoInsert);
}

TEST(ConductorWebPanel, LoadNavigatesToTheProductFinder)
{
    ConductorWindow w;
    auto* panel = find<web::WebPanel>(&w, "WebBrowser1");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->url().isEmpty());
    w.load();
    EXPECT_EQ(panel->url(), QUrl::fromUserInput(web::ProductFinderAddress()));
}

class ConductorOptions : public ConductorWindowTest {};

TEST_F(ConductorOptions, SwitchBetweenTheLitzAndTheFoilFrame)
{
    auto* frame2 = find<QGroupBox>(window, "Frame2");
    auto* frame3 = find<QGroupBox>(window, "Frame3");
    auto* option1 = find<QRadioButton>(window, "Option1");
    auto* option2 = find<QRadioButton>(window, "Option2");
    EXPECT_FALSE(frame2->isVisible());
    EXPECT_FALSE(frame3->isVisible());
    EXPECT_FALSE(option1->isChecked());
    EXPECT_FALSE(option2->isChecked());

    clickOption("Option1");
    EXPECT_TRUE(frame2->isVisible());
    EXPECT_FALSE(frame3->isVisible());
    EXPECT_TRUE(option1->isChecked());
    EXPECT_FALSE(option2->isChecked());

    clickOption("Option2");
    EXPECT_FALSE(frame2->isVisible());
    EXPECT_TRUE(frame3->isVisible());
    EXPECT_FALSE(option1->isChecked());
    EXPECT_TRUE(option2->isChecked());

    // A second click on the selected option keeps it selected.
    clickOption("Option2");
    EXPECT_TRUE(option2->isChecked());
    EXPECT_TRUE(frame3->isVisible());
    EXPECT_FALSE(frame2->isVisible());
}

TEST_F(ConductorOptions, HiddenFramesKeepTheirTexts)
{
    clickOption("Option1");
    enter("TxtLitzLeng", "3");
    clickOption("Option2");
    enter("TxtFoilLeng", "4");
    clickOption("Option1");
    EXPECT_EQ(text("TxtLitzLeng"), "3");
    EXPECT_EQ(text("TxtFoilLeng"), "4");
}

// The controls visited by Tab from the focus at open until the focus comes back, each once
// (a link label takes two Tabs: one to arrive, one for its link).
std::vector<QWidget*> tabRound(QWidget* window)
{
    std::vector<QWidget*> visited;
    QWidget* start = QApplication::focusWidget();
    if (!start)
        return visited;
    visited.push_back(start);
    for (int i = 0; i < 80; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        QWidget* now = QApplication::focusWidget();
        if (!now || now == start || now->window() != window)
            break;
        if (now != visited.back())
            visited.push_back(now);
    }
    return visited;
}

std::vector<std::string> namesOf(const std::vector<QWidget*>& widgets)
{
    std::vector<std::string> out;
    for (QWidget* w : widgets)
        out.push_back(w->objectName().toStdString());
    return out;
}

const std::initializer_list<const char*> kFrame1Order = {
    "TxtRac",      "TxtR",        "TxtJ",    "TxtI",      "TxtAwg",   "TxtWireDCR",
    "TxtWireWeig", "TxtWireLeng", "CmbWire", "TxtWireOM", "TxtWireS", "TxtWireD"};

// The fields in the given order, then the option group (one Tab stop, as in every exclusive
// group: the selected option, or the first while none is), then the web panel's content
// when it takes the focus, then back to the first field.
void expectTabRound(QWidget* window, std::initializer_list<const char*> fields, const char* option)
{
    std::vector<std::string> expected(fields.begin(), fields.end());
    expected.insert(expected.end(), kFrame1Order.begin(), kFrame1Order.end());
    expected.push_back(option);
    auto* panel = find<web::WebPanel>(window, "WebBrowser1");
    QWidget* content = panel->focusProxy();
    if (content && (content->focusPolicy() & Qt::TabFocus))
        expected.push_back(content->objectName().toStdString());
    EXPECT_EQ(namesOf(tabRound(window)), expected);
}

TEST_F(ConductorOptions, OpensWithTheFocusInTheLargestDiameterField)
{
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "TxtHftMax");
}

TEST_F(ConductorOptions, TabSkipsTheFieldsOfHiddenFrames)
{
    expectTabRound(window, {"TxtHftMax", "TxtHfT", "TxtF"}, "Option1");
}

TEST_F(ConductorOptions, TabVisitsTheLitzFrameWhenShown)
{
    clickOption("Option1");
    focus(field("TxtHftMax"));
    expectTabRound(window,
                   {"TxtHftMax", "TxtHfT", "TxtF", "TxtLitzWeig", "TxtLitzDCR", "TxtLitzLeng",
                    "TxtLitzS", "TxtLitzP", "TxtLitzD"},
                   "Option1");
}

TEST_F(ConductorOptions, TabVisitsTheFoilFrameWhenShown)
{
    clickOption("Option2");
    focus(field("TxtHftMax"));
    expectTabRound(window,
                   {"TxtHftMax", "TxtHfT", "TxtF", "TxtFoilS", "TxtFoilLeng", "TxtFoilDCR",
                    "TxtFoilWeig", "TxtFoilWd", "TxtFoilTh"},
                   "Option2");
}

}  // namespace
}  // namespace conductor_test
