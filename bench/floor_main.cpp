// SPDX-License-Identifier: GPL-3.0-or-later
// The floor program: what Qt needs to show a window like the main window at all. One
// fixed-size tool window with the same number and kinds of controls as the main window, the
// same captions, fonts and window flags, built with the same flags, and nothing else: no
// number library, no handlers, no pictures read from files, no web engine (the web panel's
// place holds a plain widget). The start-up benchmark measures magcalc against it.
//
// Controls, as in the main window: 3 group frames (the third one hidden with its contents),
// 15 single-line fields, 28 labels, 6 option buttons, 1 push button, 1 line, 1 picture,
// 1 panel.
#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

namespace {

enum class K { Frame, Field, Label, Option, Button, Line, Picture, Panel };

struct Control {
    K kind;
    int frame;       // -1: the window; else index of the frame in this table
    int x, y, w, h;  // pixels
    const char* text;
};

// Places in pixels (the main window's twips / 15), containers before their controls.
const Control kControls[] = {
    {K::Field, -1, 0, 0, 329, 45, "TEX"},
    {K::Frame, -1, 0, 40, 329, 41, "计算项目"},  // 1
    {K::Option, 1, 8, 16, 57, 17, "漏感Ls"},
    {K::Option, 1, 80, 16, 73, 17, "工字电感"},
    {K::Option, 1, 176, 16, 73, 17, "趋肤效应"},
    {K::Option, 1, 264, 16, 49, 17, "气隙"},
    {K::Frame, -1, 0, 80, 329, 297, "1.E型变压器漏感估算"},  // 6
    {K::Label, 6, 16, 32, 144, 19, "初级绕组匝数："},
    {K::Field, 6, 160, 32, 73, 19, "100"},
    {K::Label, 6, 240, 32, 80, 19, "Ts"},
    {K::Label, 6, 16, 56, 144, 19, "绕组平均匝长："},
    {K::Field, 6, 160, 56, 73, 19, "4.36"},
    {K::Label, 6, 240, 56, 80, 19, "cm"},
    {K::Label, 6, 16, 88, 144, 19, "初次级绕组绝缘总层数"},
    {K::Field, 6, 160, 88, 73, 19, "6"},
    {K::Label, 6, 240, 88, 80, 19, "L"},
    {K::Label, 6, 16, 112, 144, 19, "绕组绝缘胶纸厚度"},
    {K::Field, 6, 160, 112, 73, 19, "0.005"},
    {K::Label, 6, 240, 112, 80, 19, "cm"},
    {K::Label, 6, 16, 136, 144, 19, "初次级绕组绝缘总厚度："},
    {K::Field, 6, 160, 136, 73, 19, "0.0025"},
    {K::Label, 6, 240, 136, 80, 19, "cm"},
    {K::Label, 6, 16, 160, 144, 19, "绕组总厚度："},
    {K::Field, 6, 160, 160, 73, 19, "0.25"},
    {K::Label, 6, 240, 160, 80, 19, "cm"},
    {K::Label, 6, 16, 184, 144, 19, "绕组绕线宽度："},
    {K::Field, 6, 160, 184, 73, 19, "1.25"},
    {K::Label, 6, 240, 184, 80, 19, "cm"},
    {K::Option, 6, 16, 224, 105, 17, "初次级普通绕法"},
    {K::Option, 6, 144, 224, 105, 17, "初级三明治绕法"},
    {K::Label, 6, 32, 248, 240, 14, "建议测试时频率>=10KHz,其它引脚短接。"},
    {K::Line, 6, 0, 256, 272, 1, ""},
    {K::Label, 6, 24, 272, 64, 19, "漏感Ls"},
    {K::Field, 6, 88, 272, 121, 19, ""},
    {K::Label, 6, 216, 272, 40, 19, "uH"},
    {K::Frame, -1, 0, 88, 329, 209, "4.气隙计算"},  // 35, hidden
    {K::Label, 35, 8, 24, 96, 19, "磁心截面积Ae"},
    {K::Field, 35, 104, 24, 73, 19, "33.5"},
    {K::Label, 35, 192, 24, 80, 19, "mm2"},
    {K::Label, 35, 8, 48, 96, 19, "磁心磁路长度Le"},
    {K::Field, 35, 104, 48, 73, 19, "44.9"},
    {K::Label, 35, 192, 48, 80, 19, "mm"},
    {K::Label, 35, 8, 72, 96, 19, "电感量L"},
    {K::Field, 35, 104, 72, 73, 19, "1100"},
    {K::Label, 35, 192, 72, 80, 19, "uH"},
    {K::Label, 35, 8, 96, 96, 19, "匝数"},
    {K::Field, 35, 104, 96, 73, 19, "100"},
    {K::Label, 35, 192, 96, 80, 19, "Ts"},
    {K::Label, 35, 8, 120, 96, 19, "有效导磁率Ue"},
    {K::Field, 35, 104, 120, 73, 19, ""},
    {K::Label, 35, 8, 144, 96, 19, "气隙长度gap"},
    {K::Field, 35, 104, 144, 73, 19, ""},
    {K::Label, 35, 192, 144, 80, 19, "mm"},
    {K::Button, 35, 96, 176, 73, 25, "计算"},
    {K::Picture, -1, -16, 376, 344, 91, ""},
    {K::Panel, -1, 0, 464, 329, 137, ""},
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QFont font(QStringLiteral("Sans Serif"));
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    font.setPixelSize(12);
    app.setFont(font);

    QWidget window;
    window.setObjectName(QStringLiteral("Floor"));
    window.setWindowTitle(QStringLiteral("变压器漏感估算"));
    window.setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint);
    window.setFixedSize(343, 600);

    QWidget* made[std::size(kControls)] = {};
    QLineEdit* first = nullptr;
    for (std::size_t i = 0; i < std::size(kControls); ++i) {
        const Control& c = kControls[i];
        QWidget* parent = c.frame < 0 ? &window : made[c.frame];
        const QString text = QString::fromUtf8(c.text);
        QWidget* w = nullptr;
        switch (c.kind) {
        case K::Frame:
            w = new QGroupBox(text, parent);
            break;
        case K::Field: {
            auto* field = new QLineEdit(text, parent);
            field->setCursorPosition(0);
            if (i == 0) {
                QFont big(QStringLiteral("MS Sans Serif"));
                big.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"),
                                 QStringLiteral("WenQuanYi Micro Hei"),
                                 QStringLiteral("Sans Serif")});
                big.setPointSize(24);
                field->setFont(big);
                field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            } else if (!first) {
                first = field;
            }
            w = field;
            break;
        }
        case K::Label:
            w = new QLabel(text, parent);
            break;
        case K::Option:
            w = new QRadioButton(text, parent);
            break;
        case K::Button:
            w = new QPushButton(text, parent);
            break;
        case K::Line: {
            auto* line = new QFrame(parent);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Plain);
            w = line;
            break;
        }
        case K::Picture: {
            auto* picture = new QLabel(parent);
            picture->setScaledContents(true);
            QPixmap pixmap(c.w, c.h);
            pixmap.fill(Qt::white);
            picture->setPixmap(pixmap);
            w = picture;
            break;
        }
        case K::Panel:
            w = new QWidget(parent);
            break;
        }
        w->setGeometry(c.x, c.y, c.w, c.h);
        made[i] = w;
    }
    made[35]->hide();
    if (first)
        first->setFocus(Qt::OtherFocusReason);
    window.show();
    return app.exec();
}
