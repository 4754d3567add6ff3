// SPDX-License-Identifier: GPL-3.0-or-later
#include "frequency/frequency_layout.h"

#include <QHeaderView>

#include "ui/accessibility.h"

namespace frequency {

using ui::Kind;

namespace {

// Places of the plot and of the table (twips).
constexpr int kPlotTop = 1800, kPlotHeight = 4860;
constexpr int kTableTop = 6720, kTableHeight = 2640;
constexpr int kButtonTop = 9480;

}  // namespace

ui::Layout buildFrequencyLayout(QWidget* window)
{
    // clang-format off
    ui::Layout layout = ui::buildLayout(window, {
        {"Frame1", Kind::Frame, "", 0, 0, 3540, 1740, "导线"},
        {"Frame2", Kind::Frame, "", 3630, 0, 3540, 1740, "频率与绕组"},
        {"Frame3", Kind::Frame, "", 7260, 0, 3540, 1740, "多股线与铜皮"},

        {"Label1", Kind::Label, "Frame1", 120, 270, 1500, 270, "线径mm ф"},
        {"TxtWireD", Kind::Field, "Frame1", 1680, 270, 1740, 270},
        {"Label2", Kind::Label, "Frame1", 120, 615, 1500, 270, "线材"},
        {"CmbWire", Kind::Combo, "Frame1", 1680, 600, 1740, 315},
        {"Label3", Kind::Label, "Frame1", 120, 990, 1500, 270, "长度L(M)"},
        {"TxtWireLeng", Kind::Field, "Frame1", 1680, 990, 1740, 270, "1"},
        {"Label4", Kind::Label, "Frame1", 120, 1350, 1500, 270, "温度(°C)"},
        {"TxtTemp", Kind::Field, "Frame1", 1680, 1350, 1740, 270, "20"},

        {"Label5", Kind::Label, "Frame2", 120, 270, 1500, 270, "工作频率KHz"},
        {"TxtF", Kind::Field, "Frame2", 1680, 270, 1740, 270},
        {"Label6", Kind::Label, "Frame2", 120, 630, 1500, 270, "层数 m"},
        {"TxtLayers", Kind::Field, "Frame2", 1680, 630, 1740, 270, "1"},
        {"Label7", Kind::Label, "Frame2", 120, 990, 1500, 270, "孔隙率 η"},
        {"TxtPorosity", Kind::Field, "Frame2", 1680, 990, 1740, 270, "1"},

        {"Label8", Kind::Label, "Frame3", 120, 270, 1500, 270, "单支线径mm ф"},
        {"TxtLitzD", Kind::Field, "Frame3", 1680, 270, 1740, 270},
        {"Label9", Kind::Label, "Frame3", 120, 630, 1500, 270, "股数 P"},
        {"TxtLitzP", Kind::Field, "Frame3", 1680, 630, 1740, 270},
        {"Label10", Kind::Label, "Frame3", 120, 990, 1500, 270, "铜皮厚度(mm)"},
        {"TxtFoilTh", Kind::Field, "Frame3", 1680, 990, 1740, 270},

        {"CmdSaveCsv", Kind::Button, "", 6840, kButtonTop, 1920, 375, "保存CSV…"},
        {"CmdSaveImage", Kind::Button, "", 8880, kButtonTop, 1920, 375, "保存图片…"},
    });
    // clang-format on

    auto* table = new QTableWidget(window);
    table->setObjectName(QStringLiteral("FrequencyTable"));
    table->setGeometry(ui::twipsRect(0, kTableTop, kWindowWidthTwips, kTableHeight));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    table->setWordWrap(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->setAccessibleName(QString::fromUtf8("频率特性表"));
    layout.add(table->objectName(), table);

    ui::nameByLabels(layout, {
                                 {"TxtWireD", "Label1"},
                                 {"CmbWire", "Label2"},
                                 {"TxtWireLeng", "Label3"},
                                 {"TxtTemp", "Label4"},
                                 {"TxtF", "Label5"},
                                 {"TxtLayers", "Label6"},
                                 {"TxtPorosity", "Label7"},
                                 {"TxtLitzD", "Label8"},
                                 {"TxtLitzP", "Label9"},
                                 {"TxtFoilTh", "Label10"},
                             });
    for (QLineEdit* field : window->findChildren<QLineEdit*>())
        if (field->objectName().startsWith(QLatin1String("Txt")))
            field->setAlignment(Qt::AlignCenter);
    return layout;
}

Controls frequencyControls(const ui::Layout& layout)
{
    Controls c;
    ui::bind(c.diameter, layout, "TxtWireD");
    ui::bind(c.material, layout, "CmbWire");
    ui::bind(c.length, layout, "TxtWireLeng");
    ui::bind(c.temperature, layout, "TxtTemp");
    ui::bind(c.frequency, layout, "TxtF");
    ui::bind(c.layers, layout, "TxtLayers");
    ui::bind(c.porosity, layout, "TxtPorosity");
    ui::bind(c.strandDiameter, layout, "TxtLitzD");
    ui::bind(c.strands, layout, "TxtLitzP");
    ui::bind(c.foilThickness, layout, "TxtFoilTh");
    ui::bind(c.table, layout, "FrequencyTable");
    ui::bind(c.saveCsv, layout, "CmdSaveCsv");
    ui::bind(c.saveImage, layout, "CmdSaveImage");
    return c;
}

QRect plotPlace() { return ui::twipsRect(0, kPlotTop, kWindowWidthTwips, kPlotHeight); }

void setFrequencyTabOrder(const ui::Layout& layout)
{
    static constexpr const char* kOrder[] = {
        "TxtWireD",      "CmbWire",        "TxtWireLeng", "TxtTemp",      "TxtF",
        "TxtLayers",     "TxtPorosity",    "TxtLitzD",    "TxtLitzP",     "TxtFoilTh",
        "FrequencyPlot", "FrequencyTable", "CmdSaveCsv",  "CmdSaveImage",
    };
    ui::setTabOrder(layout, kOrder);
}

}  // namespace frequency
