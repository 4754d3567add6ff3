// SPDX-License-Identifier: GPL-3.0-or-later
#include "drumcore/drumcore_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "numeric/numtext.h"
#include "ui/option_group.h"
#include "ui/field.h"
#include "ui/picture.h"
#include "ui/tool_window.h"
#include "web/site.h"
#include "web/site_link.h"
#include "web/web_panel.h"

DrumCoreWindow::DrumCoreWindow(QWidget* parent) : QWidget(parent)
{
    ui::setupToolWindow(this, "Form2", QString::fromUtf8("工字电感"), drumcore::kClientWidth,
                        drumcore::kClientHeight);
    layout_ = drumcore::buildLayout(this);

    for (int index : drumcore::kText1Indices) {
        ui::Field* field = layout_.get<ui::Field>(ui::groupName("Text1", index));
        text1_[index] = field;
        connect(field, &ui::Field::enterPressed, this, [this, index] { onText1Enter(index); });
    }
    coreType_ = layout_.get<QComboBox>("CORETYPE");
    option1_ = layout_.get<QRadioButton>("Option1");
    option2_ = layout_.get<QRadioButton>("Option2");
    lengthLabel_ = layout_.get<QLabel>(ui::groupName("Label3", drumcore::kLengthLabelIndex));
    fig_ = layout_.get<QLabel>("fig");
    label1_ = layout_.get<QLabel>("Label1");

    // The site link: its caption, colours and size, and a click that opens the home page.
    web::setupSiteLinkLabel(label1_);

    webBrowser1_ = new web::WebPanel(this);
    webBrowser1_->setGeometry(drumcore::webPanelRect());
    layout_.add(webBrowser1_->objectName(), webBrowser1_);

    option1_->setChecked(true);
    // The Tab key lands on the chosen view ("CORE" at the start), not on "INDUCTANCE".
    ui::tabStopOnChosenOption({option1_, option2_});
    drumcore::setTabOrder(layout_);

    connect(coreType_, &QComboBox::currentTextChanged, this, [this] { onCoreTypeChanged(); });
    // toggled(true) covers a click, the Space key and the arrow keys inside the group.
    connect(option1_, &QRadioButton::toggled, this, [this](bool on) { if (on) onOption1Click(); });
    connect(option2_, &QRadioButton::toggled, this, [this](bool on) { if (on) onOption2Click(); });
    connect(layout_.get<QPushButton>("Command1"), &QPushButton::clicked, this,
            [this] { onCommand1Click(); });
    connect(layout_.get<QPushButton>("Command3"), &QPushButton::clicked, this,
            [this] { onCommand3Click(); });

    coreType_->setFocus(Qt::OtherFocusReason);
}

void DrumCoreWindow::load()
{
    centreOnScreen();
    // The first item added becomes the current one; its text change runs the core-type
    // handler, which sets the figure and the label over field 4.
    coreType_->addItem(QStringLiteral("DR CORE"));
    coreType_->addItem(QStringLiteral("R CORE"));
    coreType_->setCurrentIndex(0);
    webBrowser1_->navigate(web::ProductFinderAddress());
}

void DrumCoreWindow::centreOnScreen()
{
    // Left and top of the window frame such that the client area would be centred:
    // the frame and title bar push the window slightly right of and below the centre.
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const int left = ui::px((area.width() * ui::kTwipsPerPixel - drumcore::kClientWidth) / 2);
    const int top = ui::px((area.height() * ui::kTwipsPerPixel - drumcore::kClientHeight) / 2);
    move(area.x() + left, area.y() + top);
}

void DrumCoreWindow::closeEvent(QCloseEvent* event)
{
    // The question never cancels the closing. (A second close while it is open does not
    // reach here: QWidget::close ignores a close of a widget that is already closing.)
    onUnload();
    event->accept();
}

ui::Field* DrumCoreWindow::text1(int index) const
{
    return index >= 0 && index < drumcore::kText1Slots ? text1_[index] : nullptr;
}

double DrumCoreWindow::read(int index) const
{
    return numeric::ParseNumber(text1(index)->text().toStdString());
}

void DrumCoreWindow::write(int index, const std::string& text)
{
    text1(index)->setText(QString::fromStdString(text));
}

drumcore::CoreType DrumCoreWindow::coreType() const
{
    return drumcore::CoreTypeOf(coreType_->currentText().toStdString());
}

void DrumCoreWindow::showFigure(const char* name)
{
    const QPixmap picture = ui::readPicture(fig_, QLatin1String(name) + QStringLiteral(".JPG"));
    if (!picture.isNull())
        fig_->setPixmap(picture);
    else
        fig_->clear();
}
