// SPDX-License-Identifier: GPL-3.0-or-later
#include "drumcore/drumcore_layout.h"

#include "ui/accessibility.h"
#include "ui/colours.h"

#include <QLabel>
#include <QPalette>

namespace drumcore {

using ui::Kind;

namespace {

const char* const kFrame2Tooltip = "使用时。每输入一个参数后直接回车就可以进入下一个参数的输入。";

constexpr int kLabel3Count = 14;  // Label3(0) .. Label3(13)

constexpr const char* kTabOrder[] = {
    "CORETYPE",  "Option2",   "Option1",   "Command3",  "Text1(19)", "Text1(17)", "Text1(6)",
    "Text1(5)",  "Text1(4)",  "Text1(3)",  "Text1(2)",  "Text1(1)",  "Text1(0)",  "Text1(18)",
    "Text1(24)", "Text1(23)", "Text1(21)", "Text1(20)", "Command1",
};

}  // namespace

// Frames, fields, labels, options, buttons, the link label and the figure.
static ui::Layout buildLayout(QWidget* window);

// clang-format off
const CalculatorWindow::Form kForm = {
    // name, caption, client area (twips), layout table, keyboard order, answer to a fault
    "Form2", "工字电感", 5070, 9120, buildLayout, kTabOrder, CalculatorWindow::OnFault::Announce,
};
// clang-format on

static ui::Layout buildControls(QWidget* window)
{
    // Containers come before their controls. Labels stand over their fields, centred on
    // them; over the results, whose captions are wider than their fields, each caption is
    // shifted just enough to keep clear of its neighbours.
    // clang-format off
    return ui::buildLayout(window, {
        // name              kind          parent    left   top  width height  text
        {"Frame1",           Kind::Frame,  "",          0,    0, 5055,  975, ""},
        {"CORETYPE",         Kind::Combo,  "Frame1",  240,  360, 1695,  315, ""},
        {"Option1",          Kind::Option, "Frame1", 2040,  360,  855,  255, "CORE"},
        {"Option2",          Kind::Option, "Frame1", 3120,  360, 1455,  255, "INDUCTANCE"},

        {"Frame2",           Kind::Frame,  "",          0,  960, 4935, 6015, "工字电感 棒型电感圈数快速计算"},

        {"Frame4",           Kind::Frame,  "Frame2",    0,  240, 4815, 1455, "磁心尺寸"},
        {"Label3(2)",        Kind::Label,  "Frame4",  120,  480,  855,  240, "规格型号"},
        {"Label3(3)",        Kind::Label,  "Frame4",  960,  480,  735,  240, "外径A"},
        {"Label3(4)",        Kind::Label,  "Frame4", 1680,  480,  615,  240, "中柱B"},
        {"Label3(5)",        Kind::Label,  "Frame4", 2280,  480,  615,  240, "C"},
        {"Label3(6)",        Kind::Label,  "Frame4", 2880,  480,  615,  240, "长D"},
        {"Label3(7)",        Kind::Label,  "Frame4", 3480,  480,  615,  240, "E"},
        {"Label3(8)",        Kind::Label,  "Frame4", 4080,  480,  615,  240, "幅宽F"},
        {"Line1(0)",         Kind::Line,   "Frame4",  120,  840, 4560,    0, ""},
        {"Text1(0)",         Kind::Field,  "Frame4",  120,  960,  855,  270, "DR8*10"},
        {"Text1(1)",         Kind::Field,  "Frame4",  960,  960,  735,  270, "8"},
        {"Text1(2)",         Kind::Field,  "Frame4", 1680,  960,  615,  270, "3.5"},
        {"Text1(3)",         Kind::Field,  "Frame4", 2280,  960,  615,  270, ""},
        {"Text1(4)",         Kind::Field,  "Frame4", 2880,  960,  615,  270, "10"},
        {"Text1(5)",         Kind::Field,  "Frame4", 3480,  960,  615,  270, ""},
        {"Text1(6)",         Kind::Field,  "Frame4", 4080,  960,  615,  270, "6.3"},

        {"Frame5",           Kind::Frame,  "Frame2",    0, 1680, 2295, 1095, "电感参数"},
        {"Label3(0)",        Kind::Label,  "Frame5",  180,  240,  855,  240, "磁导率Ue"},
        {"Label3(1)",        Kind::Label,  "Frame5", 1020,  240, 1095,  240, "电感量 (uH)"},
        {"Text1(17)",        Kind::Field,  "Frame5",  240,  600,  735,  270, "500"},
        {"Text1(19)",        Kind::Field,  "Frame5", 1080,  600,  975,  270, "4.7"},

        {"Command3",         Kind::Button, "Frame2", 2520, 1920,  855,  375, "算U值"},
        {"Command1",         Kind::Button, "Frame2", 3600, 1920, 1215,  375, "算AL和匝数"},
        {"Label1",           Kind::Label,  "Frame2",    0, 2760, 3060,  195, ""},

        {"Frame3",           Kind::Frame,  "Frame2",    0, 3000, 4815,  975, "结果"},
        {"Label3(9)",        Kind::Label,  "Frame3",  120,  240,  540,  240, "圈数"},
        {"Label3(10)",       Kind::Label,  "Frame3",  690,  240, 1170,  240, "最大线径(mm)"},
        {"Label3(11)",       Kind::Label,  "Frame3", 1935,  240,  630,  240, "铜重(g)"},
        {"Label3(12)",       Kind::Label,  "Frame3", 2625,  240, 1140,  240, "DCR-max. (Ω)"},
        {"Label3(13)",       Kind::Label,  "Frame3", 3780,  240,  945,  240, "AL (nH/N2)"},
        {"Text1(20)",        Kind::Field,  "Frame3",  120,  600,  855,  270, ""},
        {"Text1(21)",        Kind::Field,  "Frame3",  960,  600,  975,  270, ""},
        {"Text1(24)",        Kind::Field,  "Frame3", 1920,  600,  615,  270, ""},
        {"Text1(23)",        Kind::Field,  "Frame3", 2640,  600,  975,  270, ""},
        {"Text1(18)",        Kind::Field,  "Frame3", 3720,  600,  855,  270, ""},

        {"fig",              Kind::Picture, "Frame2",   0, 4080, 4935, 1815, ""},

        {"WebBrowser1",      Kind::Panel,  "",          0, 6960, 4935, 2055, ""},
    });
    // clang-format on
}

QColor inactiveBorderColour(const QPalette& system)
{
    // Qt's palette has no border colour of inactive windows. The field ground tinged with a
    // touch of the selection colour stands in for it: the pale blue-white RGB(244, 249, 252)
    // on the default light palette, a dark grey-blue on a dark one, where the light text of
    // a dark theme reads as well as on its fields.
    const QColor base = system.color(QPalette::Active, QPalette::Base);
    const QColor tinge = system.color(QPalette::Active, QPalette::Highlight);
    constexpr float share = 1.0F / 18;
    return QColor::fromRgbF(base.redF() + (tinge.redF() - base.redF()) * share,
                            base.greenF() + (tinge.greenF() - base.greenF()) * share,
                            base.blueF() + (tinge.blueF() - base.blueF()) * share);
}

static ui::Layout buildLayout(QWidget* window)
{
    ui::Layout layout = buildControls(window);
    layout.widget("Frame2")->setToolTip(QString::fromUtf8(kFrame2Tooltip));

    // The core-dimension frame is painted in the desktop's inactive-border colour, its
    // captions in the text colour that goes with it.
    QWidget* frame4 = layout.widget("Frame4");
    frame4->setAutoFillBackground(true);
    ui::followPalette(frame4, [](QWidget* frame, const QPalette& system) {
        QPalette palette = frame->palette();
        palette.setColor(QPalette::Window, inactiveBorderColour(system));
        palette.setColor(QPalette::WindowText, system.color(QPalette::Text));
        frame->setPalette(palette);
    });

    // Every field is named by the label over it; the results say so.
    ui::nameByLabels(layout, {
                                 {"Text1(0)", "Label3(2)"},
                                 {"Text1(1)", "Label3(3)"},
                                 {"Text1(2)", "Label3(4)"},
                                 {"Text1(3)", "Label3(5)"},
                                 {"Text1(4)", "Label3(6)"},
                                 {"Text1(5)", "Label3(7)"},
                                 {"Text1(6)", "Label3(8)"},
                                 {"Text1(17)", "Label3(0)"},
                                 {"Text1(19)", "Label3(1)"},
                                 {"Text1(20)", "Label3(9)"},
                                 {"Text1(21)", "Label3(10)"},
                                 {"Text1(24)", "Label3(11)"},
                                 {"Text1(23)", "Label3(12)"},
                                 {"Text1(18)", "Label3(13)"},
                             });
    ui::nameControl(layout, "CORETYPE", "磁心类型");
    // The figure is named by what it shows, not by the caption of its frame.
    ui::nameControl(layout, "fig", "尺寸示意图");
    ui::markResults(layout, {"Text1(20)", "Text1(21)", "Text1(24)", "Text1(23)", "Text1(18)"});

    for (int i = 0; i < kLabel3Count; ++i)
        if (auto* label = layout.get<QLabel>(ui::groupName("Label3", i)))
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return layout;
}

Controls bindControls(const ui::Layout& layout)
{
    Controls c;
    ui::bind(c.core.type, layout, "CORETYPE");
    ui::bind(c.core.coreView, layout, "Option1");
    ui::bind(c.core.inductorView, layout, "Option2");
    ui::bind(c.core.model, layout, "Text1(0)");
    ui::bind(c.core.outerDiameter, layout, "Text1(1)");
    ui::bind(c.core.poleDiameter, layout, "Text1(2)");
    ui::bind(c.core.length, layout, "Text1(4)");
    ui::bind(c.core.windingWidth, layout, "Text1(6)");
    ui::bind(c.core.lengthLabel, layout, "Label3(6)");
    ui::bind(c.core.figure, layout, "fig");

    ui::bind(c.inductor.permeability, layout, "Text1(17)");
    ui::bind(c.inductor.inductance, layout, "Text1(19)");

    ui::bind(c.results.al, layout, "Text1(18)");
    ui::bind(c.results.turns, layout, "Text1(20)");
    ui::bind(c.results.wireDiameter, layout, "Text1(21)");
    ui::bind(c.results.resistance, layout, "Text1(23)");
    ui::bind(c.results.copperWeight, layout, "Text1(24)");

    ui::bind(c.turnsButton, layout, "Command1");
    ui::bind(c.permeabilityButton, layout, "Command3");
    for (int index : kText1Indices)
        ui::bind(c.fieldGroup[index], layout, ui::groupName("Text1", index).toUtf8().constData());
    ui::bind(c.siteLink, layout, "Label1");
    return c;
}

}  // namespace drumcore
