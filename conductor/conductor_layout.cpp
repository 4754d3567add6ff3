// SPDX-License-Identifier: GPL-3.0-or-later
#include "conductor/conductor_layout.h"

#include <QLineEdit>

#include "ui/accessibility.h"
#include "ui/shape.h"

namespace conductor {

using ui::Kind;

// Colours written &H00BBGGRR.
constexpr unsigned kYellow = 0x0000FFFF;
constexpr unsigned kRed = 0x000000FF;
constexpr unsigned kOrange = 0x000080FF;
constexpr unsigned kLightOrange = 0x0080C0FF;

// Qt's focus chain skips the fields of a hidden frame by itself.
constexpr const char* kTabOrder[] = {
    "TxtHftMax",   "TxtHfT",    "TxtF",       "TxtFoilS",    "TxtFoilLeng", "TxtFoilDCR",
    "TxtFoilWeig", "TxtFoilWd", "TxtFoilTh",  "TxtLitzWeig", "TxtLitzDCR",  "TxtLitzLeng",
    "TxtLitzS",    "TxtLitzP",  "TxtLitzD",   "TxtRac",      "TxtR",        "TxtJ",
    "TxtI",        "TxtAwg",    "TxtWireDCR", "TxtWireWeig", "TxtWireLeng", "CmbWire",
    "TxtWireOM",   "TxtWireS",  "TxtWireD",   "Option1",     "Option2",     "WebBrowser1",
};

// Creates every control of the window inside window.
static ui::Layout buildLayout(QWidget* window);

// clang-format off
const CalculatorWindow::Form kForm = {
    // name, caption, client area (twips), layout table, keyboard order, answer to a fault
    "Form3", "高频导线趋肤效应", 5640, 6945, buildLayout, kTabOrder, CalculatorWindow::OnFault::Quiet,
};
// clang-format on

static ui::Layout buildLayout(QWidget* window)
{
    // Frames relative to the window, their controls relative to the frame (twips).
    // clang-format off
    ui::Layout layout = ui::buildLayout(window, {
        {"Frame1", Kind::Frame, "", 0, 0, 2775, 4815, "1.输入单支漆包线尺寸"},
        {"Frame4", Kind::Frame, "", 2760, 0, 2775, 1335, "2.输入工作频率计算趋表效应"},
        {"Option1", Kind::Option, "", 2760, 1440, 1575, 255, "换算成多股线"},
        {"Option2", Kind::Option, "", 4320, 1440, 1215, 255, "换算成铜皮"},
        {"Frame2", Kind::Frame, "", 2880, 1800, 2655, 3015, "3.换算等效的多股线规格"},
        {"Frame3", Kind::Frame, "", 2880, 1800, 2655, 2775, "4.换算等效的铜皮规格"},

        // Single wire.
        {"Label1", Kind::Label, "Frame1", 120, 360, 1200, 270, "线径mm ф"},
        {"TxtWireD", Kind::Field, "Frame1", 1320, 360, 1215, 270},
        {"Label2", Kind::Label, "Frame1", 120, 720, 1200, 270, "截面积S(mm2)"},
        {"TxtWireS", Kind::Field, "Frame1", 1320, 720, 1215, 270},
        {"Label3", Kind::Label, "Frame1", 120, 1080, 600, 315, "线材"},
        {"CmbWire", Kind::Combo, "Frame1", 720, 1080, 1815, 315},
        {"Label4", Kind::Label, "Frame1", 120, 1440, 1200, 270, "导体电阻Ω.M"},
        {"TxtWireOM", Kind::Field, "Frame1", 1320, 1440, 1215, 270},
        {"Label5", Kind::Label, "Frame1", 120, 1800, 1200, 270, "长度L(M)"},
        {"TxtWireLeng", Kind::Field, "Frame1", 1320, 1800, 1215, 270, "1"},
        {"Label6", Kind::Label, "Frame1", 120, 2160, 1200, 270, "重量We(g)"},
        {"TxtWireWeig", Kind::Field, "Frame1", 1320, 2160, 1215, 270},
        {"Label7", Kind::Label, "Frame1", 120, 2520, 1200, 270, "电阻R(Ω)"},
        {"TxtWireDCR", Kind::Field, "Frame1", 1320, 2520, 1215, 270},
        {"Label8", Kind::Label, "Frame1", 120, 2880, 1200, 270, "AWG"},
        {"TxtAwg", Kind::Field, "Frame1", 1320, 2880, 1215, 270},
        {"Label9", Kind::Label, "Frame1", 120, 3240, 1200, 270, "允许电流A"},
        {"TxtI", Kind::Field, "Frame1", 1320, 3240, 1215, 270},
        {"Label10", Kind::Label, "Frame1", 120, 3600, 1320, 270, "电流密度A/mm2"},
        {"TxtJ", Kind::Field, "Frame1", 1440, 3600, 1215, 270},
        {"Shape1", Kind::Circle, "Frame1", 120, 3840, 735, 615},
        {"TxtRac", Kind::Field, "Frame1", 1440, 3960, 1095, 270},
        {"TxtR", Kind::Field, "Frame1", 1440, 4320, 1095, 270},
        {"Label11", Kind::Label, "Frame1", 840, 4440, 600, 255, "Rac"},

        // Skin depth.
        {"Label12", Kind::Label, "Frame4", 120, 240, 1320, 270, "频率KHz"},
        {"TxtF", Kind::Field, "Frame4", 1440, 240, 1215, 270},
        {"Label13", Kind::Label, "Frame4", 120, 600, 1320, 270, "趋表深度mm"},
        {"TxtHfT", Kind::Field, "Frame4", 1440, 600, 1215, 270},
        {"Label14", Kind::Label, "Frame4", 120, 960, 1320, 270, "最大线径及厚度"},
        {"TxtHftMax", Kind::Field, "Frame4", 1440, 960, 1215, 270},

        // Litz wire: a ring of seven strands around one, inside the bundle's outline.
        {"Label15", Kind::Label, "Frame2", 120, 240, 1200, 270, "单支线径mm ф"},
        {"TxtLitzD", Kind::Field, "Frame2", 1320, 240, 1215, 270},
        {"Label16", Kind::Label, "Frame2", 120, 600, 1200, 270, "股数 P"},
        {"TxtLitzP", Kind::Field, "Frame2", 1320, 600, 1215, 270},
        {"Label17", Kind::Label, "Frame2", 120, 960, 1200, 270, "截面积S(mm2)"},
        {"TxtLitzS", Kind::Field, "Frame2", 1320, 960, 1215, 270},
        {"Label18", Kind::Label, "Frame2", 120, 1320, 1200, 270, "长度L(M)"},
        {"TxtLitzLeng", Kind::Field, "Frame2", 1320, 1320, 1215, 270, "1"},
        {"Label19", Kind::Label, "Frame2", 120, 1680, 1200, 270, "重量We(g)"},
        {"TxtLitzWeig", Kind::Field, "Frame2", 1320, 1680, 1215, 270},
        {"Label20", Kind::Label, "Frame2", 120, 2040, 1200, 270, "电阻R(Ω)"},
        {"TxtLitzDCR", Kind::Field, "Frame2", 1320, 2040, 1215, 270},
        {"Shape4", Kind::Circle, "Frame2", 960, 2400, 615, 495},
        {"Shape3(0)", Kind::Circle, "Frame2", 1200, 2580, 135, 135},
        {"Shape3(1)", Kind::Circle, "Frame2", 1200, 2430, 135, 135},
        {"Shape3(2)", Kind::Circle, "Frame2", 1337, 2486, 135, 135},
        {"Shape3(3)", Kind::Circle, "Frame2", 1371, 2613, 135, 135},
        {"Shape3(4)", Kind::Circle, "Frame2", 1276, 2715, 135, 135},
        {"Shape3(5)", Kind::Circle, "Frame2", 1124, 2715, 135, 135},
        {"Shape3(6)", Kind::Circle, "Frame2", 1029, 2613, 135, 135},
        {"Shape3(7)", Kind::Circle, "Frame2", 1063, 2486, 135, 135},

        // Copper foil.
        {"Label21", Kind::Label, "Frame3", 120, 240, 1200, 270, "铜皮厚度(mm)"},
        {"TxtFoilTh", Kind::Field, "Frame3", 1320, 240, 1215, 270},
        {"Label22", Kind::Label, "Frame3", 120, 600, 1200, 270, "铜皮宽度(mm)"},
        {"TxtFoilWd", Kind::Field, "Frame3", 1320, 600, 1215, 270},
        {"Label23", Kind::Label, "Frame3", 120, 960, 1200, 270, "截面积S(mm2)"},
        {"TxtFoilS", Kind::Field, "Frame3", 1320, 960, 1215, 270},
        {"Label24", Kind::Label, "Frame3", 120, 1320, 1200, 270, "长度L(M)"},
        {"TxtFoilLeng", Kind::Field, "Frame3", 1320, 1320, 1215, 270, "1"},
        {"Label25", Kind::Label, "Frame3", 120, 1680, 1200, 270, "重量We(g)"},
        {"TxtFoilWeig", Kind::Field, "Frame3", 1320, 1680, 1215, 270},
        {"Label26", Kind::Label, "Frame3", 120, 2040, 1200, 270, "电阻R(Ω)"},
        {"TxtFoilDCR", Kind::Field, "Frame3", 1320, 2040, 1215, 270},
        {"Shape2", Kind::RoundRect, "Frame3", 360, 2400, 2055, 255},

        {"WebBrowser1", Kind::Panel, "", 0, 4800, 5655, 2055},
    });
    // clang-format on

    // Drawings: border and fill (none for the bundle's outline).
    struct Paint {
        const char* name;
        unsigned border;
        int fill;  // &H00BBGGRR, or -1 for no fill
    };
    static constexpr Paint paints[] = {
        {"Shape1", kYellow, kOrange},
        {"Shape2", kRed, kLightOrange},
        {"Shape4", 0x00000000, -1},
    };
    for (const Paint& p : paints) {
        auto* shape = layout.get<ui::Shape>(QString::fromUtf8(p.name));
        shape->setBorderColor(ui::bgrColor(p.border));
        shape->setFillColor(p.fill < 0 ? QColor() : ui::bgrColor(unsigned(p.fill)));
    }
    for (int i = 0; i < 8; ++i) {
        auto* strand = layout.get<ui::Shape>(ui::groupName("Shape3", i));
        strand->setBorderColor(ui::bgrColor(kRed));
        strand->setFillColor(ui::bgrColor(kOrange));
    }

    // Field texts are centred, except the AC-resistance ratio's.
    for (QLineEdit* field : window->findChildren<QLineEdit*>())
        if (field->objectName().startsWith(QLatin1String("Txt")))
            field->setAlignment(field->objectName() == QLatin1String("TxtRac")
                                    ? Qt::AlignLeft | Qt::AlignVCenter
                                    : Qt::AlignCenter);

    // Every field is named by its label; the computed ones say they hold results.
    ui::nameByLabels(
        layout,
        {
            {"TxtWireD", "Label1"},     {"TxtWireS", "Label2"},    {"CmbWire", "Label3"},
            {"TxtWireOM", "Label4"},    {"TxtWireLeng", "Label5"}, {"TxtWireWeig", "Label6"},
            {"TxtWireDCR", "Label7"},   {"TxtAwg", "Label8"},      {"TxtI", "Label9"},
            {"TxtJ", "Label10"},        {"TxtR", "Label11"},       {"TxtF", "Label12"},
            {"TxtHfT", "Label13"},      {"TxtHftMax", "Label14"},  {"TxtLitzD", "Label15"},
            {"TxtLitzP", "Label16"},    {"TxtLitzS", "Label17"},   {"TxtLitzLeng", "Label18"},
            {"TxtLitzWeig", "Label19"}, {"TxtLitzDCR", "Label20"}, {"TxtFoilTh", "Label21"},
            {"TxtFoilWd", "Label22"},   {"TxtFoilS", "Label23"},   {"TxtFoilLeng", "Label24"},
            {"TxtFoilWeig", "Label25"}, {"TxtFoilDCR", "Label26"},
        });
    ui::nameControl(layout, "TxtRac", "交直流电阻比Rac/Rdc");
    ui::markResults(layout, {
                                "TxtWireS",
                                "TxtWireOM",
                                "TxtWireWeig",
                                "TxtWireDCR",
                                "TxtRac",
                                "TxtR",
                                "TxtHftMax",
                                "TxtLitzS",
                                "TxtLitzWeig",
                                "TxtLitzDCR",
                                "TxtFoilS",
                                "TxtFoilWeig",
                                "TxtFoilDCR",
                            });

    layout.get<QWidget>("Frame2")->hide();
    layout.get<QWidget>("Frame3")->hide();

    return layout;
}

Controls bindControls(const ui::Layout& layout)
{
    Controls c;
    ui::bind(c.wire.diameter, layout, "TxtWireD");
    ui::bind(c.wire.section, layout, "TxtWireS");
    ui::bind(c.wire.material, layout, "CmbWire");
    ui::bind(c.wire.resistancePerMetre, layout, "TxtWireOM");
    ui::bind(c.wire.length, layout, "TxtWireLeng");
    ui::bind(c.wire.weight, layout, "TxtWireWeig");
    ui::bind(c.wire.resistance, layout, "TxtWireDCR");
    ui::bind(c.wire.gauge, layout, "TxtAwg");
    ui::bind(c.wire.current, layout, "TxtI");
    ui::bind(c.wire.currentDensity, layout, "TxtJ");
    ui::bind(c.wire.acRatio, layout, "TxtRac");
    ui::bind(c.wire.acResistance, layout, "TxtR");

    ui::bind(c.skin.frequency, layout, "TxtF");
    ui::bind(c.skin.depth, layout, "TxtHfT");
    ui::bind(c.skin.largestDiameter, layout, "TxtHftMax");

    ui::bind(c.litz.frame, layout, "Frame2");
    ui::bind(c.litz.strandDiameter, layout, "TxtLitzD");
    ui::bind(c.litz.strandCount, layout, "TxtLitzP");
    ui::bind(c.litz.section, layout, "TxtLitzS");
    ui::bind(c.litz.length, layout, "TxtLitzLeng");
    ui::bind(c.litz.weight, layout, "TxtLitzWeig");
    ui::bind(c.litz.resistance, layout, "TxtLitzDCR");

    ui::bind(c.foil.frame, layout, "Frame3");
    ui::bind(c.foil.thickness, layout, "TxtFoilTh");
    ui::bind(c.foil.width, layout, "TxtFoilWd");
    ui::bind(c.foil.section, layout, "TxtFoilS");
    ui::bind(c.foil.length, layout, "TxtFoilLeng");
    ui::bind(c.foil.weight, layout, "TxtFoilWeig");
    ui::bind(c.foil.resistance, layout, "TxtFoilDCR");

    ui::bind(c.toLitz, layout, "Option1");
    ui::bind(c.toFoil, layout, "Option2");
    return c;
}

}  // namespace conductor
