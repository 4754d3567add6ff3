// SPDX-License-Identifier: GPL-3.0-or-later
// Layout of the main window Form1: every control with its container, its place and size in
// twips (frames relative to the window, controls relative to their frame), its caption or
// default text; the keyboard order; then the looks that are not places.

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include "app/main_layout.h"
#include "ui/accessibility.h"

namespace {

using ui::Kind;

constexpr unsigned kBannerText = 0x00C000C0;        // purple
constexpr unsigned kBannerBackground = 0x00FFC0C0;  // light blue
constexpr unsigned kNoteBackground = 0x00C0C0C0;    // grey
constexpr unsigned kNoteText = 0x00000000;          // black

// Keyboard order: the leakage estimator, the banner, the selector, the air-gap calculator.
constexpr const char* kTabOrder[] = {
    "N1",         "Lm",         "TTH",        "WTH",    "LS",    "windW",
    "Option1(0)", "Option1(1)", "Text1",      "Text2",  "Text3", "Option2(0)",
    "Option2(1)", "Option2(2)", "Option2(3)", "txtAE",  "txtLe", "txtL",
    "txtTurns",   "txtUe",      "Command1",   "txtGap",
};

}  // namespace

namespace app {

// The layout table of Form1 built into window; the returned layout names every control.
static ui::Layout buildLayout(QWidget* window);

// clang-format off
const CalculatorWindow::Form kForm = {
    // name, caption, client area (twips), layout table, keyboard order, answer to a fault
    "Form1", "变压器漏感估算", 5145, 9000, buildLayout, kTabOrder, CalculatorWindow::OnFault::Beep,
};
// clang-format on

static ui::Layout buildLayout(QWidget* window)
{
    // clang-format off
    ui::Layout layout = ui::buildLayout(window, {
        // name           kind          container  left   top  width height  caption / default
        {"Text3",         Kind::Field,  "",           0,     0, 4935,  675, "TEX"},
        {"Frame2",        Kind::Frame,  "",           0,   600, 4935,  615, "计算项目"},
        {"Option2(0)",    Kind::Option, "Frame2",   120,   240,  855,  255, "漏感Ls"},
        {"Option2(1)",    Kind::Option, "Frame2",  1200,   240, 1095,  255, "工字电感"},
        {"Option2(2)",    Kind::Option, "Frame2",  2640,   240, 1095,  255, "趋肤效应"},
        {"Option2(3)",    Kind::Option, "Frame2",  3960,   240,  735,  255, "气隙"},

        // Leakage-inductance estimator.
        {"Frame1",        Kind::Frame,  "",           0,  1200, 4935, 4455, "1.E型变压器漏感估算"},
        {"lblN1",         Kind::Label,  "Frame1",   240,   480, 2160,  285, "初级绕组匝数："},
        {"N1",            Kind::Field,  "Frame1",  2400,   480, 1095,  285, "100"},
        {"lblN1Unit",     Kind::Label,  "Frame1",  3600,   480, 1200,  285, "Ts"},
        {"lblLm",         Kind::Label,  "Frame1",   240,   840, 2160,  285, "绕组平均匝长："},
        {"Lm",            Kind::Field,  "Frame1",  2400,   840, 1095,  285, "4.36"},
        {"lblLmUnit",     Kind::Label,  "Frame1",  3600,   840, 1200,  285, "cm"},
        {"lblText1",      Kind::Label,  "Frame1",   240,  1320, 2160,  285, "初次级绕组绝缘总层数"},
        {"Text1",         Kind::Field,  "Frame1",  2400,  1320, 1095,  285, "6"},
        {"lblText1Unit",  Kind::Label,  "Frame1",  3600,  1320, 1200,  285, "L"},
        {"lblText2",      Kind::Label,  "Frame1",   240,  1680, 2160,  285, "绕组绝缘胶纸厚度"},
        {"Text2",         Kind::Field,  "Frame1",  2400,  1680, 1095,  285, "0.005"},
        {"lblText2Unit",  Kind::Label,  "Frame1",  3600,  1680, 1200,  285, "cm"},
        {"lblTTH",        Kind::Label,  "Frame1",   240,  2040, 2160,  285, "初次级绕组绝缘总厚度："},
        {"TTH",           Kind::Field,  "Frame1",  2400,  2040, 1095,  285, "0.0025"},
        {"lblTTHUnit",    Kind::Label,  "Frame1",  3600,  2040, 1200,  285, "cm"},
        {"lblWTH",        Kind::Label,  "Frame1",   240,  2400, 2160,  285, "绕组总厚度："},
        {"WTH",           Kind::Field,  "Frame1",  2400,  2400, 1095,  285, "0.25"},
        {"lblWTHUnit",    Kind::Label,  "Frame1",  3600,  2400, 1200,  285, "cm"},
        {"lblwindW",      Kind::Label,  "Frame1",   240,  2760, 2160,  285, "绕组绕线宽度："},
        {"windW",         Kind::Field,  "Frame1",  2400,  2760, 1095,  285, "1.25"},
        {"lblwindWUnit",  Kind::Label,  "Frame1",  3600,  2760, 1200,  285, "cm"},
        {"Option1(0)",    Kind::Option, "Frame1",   240,  3360, 1575,  255, "初次级普通绕法"},
        {"Option1(1)",    Kind::Option, "Frame1",  2160,  3360, 1575,  255, "初级三明治绕法"},
        {"Label18",       Kind::Label,  "Frame1",   480,  3720,    0,    0,
         "建议测试时频率>=10KHz,其它引脚短接。"},
        {"Line1",         Kind::Line,   "Frame1",     0,  3840, 4080,    0},
        {"lblLS",         Kind::Label,  "Frame1",   360,  4080,  960,  285, "漏感Ls"},
        {"LS",            Kind::Field,  "Frame1",  1320,  4080, 1815,  285, ""},
        {"lblLSUnit",     Kind::Label,  "Frame1",  3240,  4080,  600,  285, "uH"},

        // Air-gap calculator; its labels form the group Label17.
        {"Frame3",        Kind::Frame,  "",           0,  1320, 4935, 3135, "4.气隙计算"},
        {"Label17(0)",    Kind::Label,  "Frame3",   120,   360, 1440,  285, "磁心截面积Ae"},
        {"txtAE",         Kind::Field,  "Frame3",  1560,   360, 1095,  285, "33.5"},
        {"Label17(5)",    Kind::Label,  "Frame3",  2880,   360, 1200,  285, "mm2"},
        {"Label17(1)",    Kind::Label,  "Frame3",   120,   720, 1440,  285, "磁心磁路长度Le"},
        {"txtLe",         Kind::Field,  "Frame3",  1560,   720, 1095,  285, "44.9"},
        {"Label17(6)",    Kind::Label,  "Frame3",  2880,   720, 1200,  285, "mm"},
        {"Label17(2)",    Kind::Label,  "Frame3",   120,  1080, 1440,  285, "电感量L"},
        {"txtL",          Kind::Field,  "Frame3",  1560,  1080, 1095,  285, "1100"},
        {"Label17(7)",    Kind::Label,  "Frame3",  2880,  1080, 1200,  285, "uH"},
        {"Label17(4)",    Kind::Label,  "Frame3",   120,  1440, 1440,  285, "匝数"},
        {"txtTurns",      Kind::Field,  "Frame3",  1560,  1440, 1095,  285, "100"},
        {"Label17(9)",    Kind::Label,  "Frame3",  2880,  1440, 1200,  285, "Ts"},
        {"Label17(3)",    Kind::Label,  "Frame3",   120,  1800, 1440,  285, "有效导磁率Ue"},
        {"txtUe",         Kind::Field,  "Frame3",  1560,  1800, 1095,  285, ""},
        {"Label17(8)",    Kind::Label,  "Frame3",   120,  2160, 1440,  285, "气隙长度gap"},
        {"txtGap",        Kind::Field,  "Frame3",  1560,  2160, 1095,  285, ""},
        {"Label17(10)",   Kind::Label,  "Frame3",  2880,  2160, 1200,  285, "mm"},
        {"Command1",      Kind::Button, "Frame3",  1440,  2640, 1095,  375, "计算"},

        {"Image1",        Kind::Picture, "",       -240,  5640, 5160, 1365},
        {"WebBrowser1",   Kind::Panel,  "",           0,  6960, 4935, 2055},
    });
    // clang-format on

    // The banner: large purple figures on light blue, right-aligned.
    auto* banner = layout.get<QLineEdit>(QStringLiteral("Text3"));
    QFont bannerFont(QStringLiteral("MS Sans Serif"));
#ifdef Q_OS_WIN
    bannerFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                            QStringLiteral("Tahoma"), QStringLiteral("Microsoft YaHei")});
#else
    bannerFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"),
                            QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Sans Serif")});
#endif
    bannerFont.setPointSize(24);
    banner->setFont(bannerFont);
    banner->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette bannerColours = banner->palette();
    bannerColours.setColor(QPalette::Text, ui::bgrColor(kBannerText));
    bannerColours.setColor(QPalette::Base, ui::bgrColor(kBannerBackground));
    banner->setPalette(bannerColours);

    // The note sits on a grey ground, as large as its text. The ground is fixed, so its text
    // is too: black, as on a light desktop, not a dark theme's white.
    auto* note = layout.get<QLabel>(QStringLiteral("Label18"));
    note->setAutoFillBackground(true);
    QPalette noteColours = note->palette();
    noteColours.setColor(QPalette::Window, ui::bgrColor(kNoteBackground));
    noteColours.setColor(QPalette::WindowText, ui::bgrColor(kNoteText));
    note->setPalette(noteColours);
    note->adjustSize();
    note->raise();

    // Every field is named by its label and its unit; the computed ones say they hold results.
    ui::nameByLabels(layout, {
                                 {"N1", "lblN1", "lblN1Unit"},
                                 {"Lm", "lblLm", "lblLmUnit"},
                                 {"Text1", "lblText1", "lblText1Unit"},
                                 {"Text2", "lblText2", "lblText2Unit"},
                                 {"TTH", "lblTTH", "lblTTHUnit"},
                                 {"WTH", "lblWTH", "lblWTHUnit"},
                                 {"windW", "lblwindW", "lblwindWUnit"},
                                 {"LS", "lblLS", "lblLSUnit"},
                                 {"txtAE", "Label17(0)", "Label17(5)"},
                                 {"txtLe", "Label17(1)", "Label17(6)"},
                                 {"txtL", "Label17(2)", "Label17(7)"},
                                 {"txtTurns", "Label17(4)", "Label17(9)"},
                                 {"txtUe", "Label17(3)"},
                                 {"txtGap", "Label17(8)", "Label17(10)"},
                             });
    ui::nameControl(layout, "Text3", "计算结果显示");
    ui::markResults(layout, {"Text3", "TTH", "LS", "txtUe", "txtGap"});

    // Only one of the two estimator frames shows at a time; the leakage frame at start.
    layout.widget(QStringLiteral("Frame3"))->hide();
    return layout;
}

Controls bindControls(const ui::Layout& layout)
{
    Controls c;
    ui::bind(c.banner, layout, "Text3");
    for (int i = 0; i < int(c.calculator.size()); ++i)
        ui::bind(c.calculator[i], layout, ui::groupName("Option2", i).toUtf8().constData());

    LeakageControls& leakage = c.leakage;
    ui::bind(leakage.frame, layout, "Frame1");
    ui::bind(leakage.primaryTurns, layout, "N1");
    ui::bind(leakage.meanTurnLength, layout, "Lm");
    ui::bind(leakage.insulationLayers, layout, "Text1");
    ui::bind(leakage.tapeThickness, layout, "Text2");
    ui::bind(leakage.insulationThickness, layout, "TTH");
    ui::bind(leakage.windingBuild, layout, "WTH");
    ui::bind(leakage.windingWidth, layout, "windW");
    ui::bind(leakage.ordinaryWinding, layout, "Option1(0)");
    ui::bind(leakage.sandwichWinding, layout, "Option1(1)");
    ui::bind(leakage.leakageInductance, layout, "LS");

    AirGapControls& airGap = c.airGap;
    ui::bind(airGap.frame, layout, "Frame3");
    ui::bind(airGap.coreSection, layout, "txtAE");
    ui::bind(airGap.pathLength, layout, "txtLe");
    ui::bind(airGap.inductance, layout, "txtL");
    ui::bind(airGap.turns, layout, "txtTurns");
    ui::bind(airGap.permeability, layout, "txtUe");
    ui::bind(airGap.gap, layout, "txtGap");
    ui::bind(airGap.compute, layout, "Command1");

    ui::bind(c.logo, layout, "Image1");
    return c;
}

}  // namespace app
