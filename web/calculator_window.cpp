// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/calculator_window.h"

#include <QApplication>

#include "numeric/checked.h"
#include "ui/accessibility.h"
#include "ui/tool_window.h"
#include "web/panel_row.h"
#include "web/site.h"
#include "web/web_panel.h"

CalculatorWindow::CalculatorWindow(const Form& form, QWidget* parent) : QWidget(parent), form_(form)
{
    ui::setupToolWindow(this, form.objectName, QString::fromUtf8(form.caption), form.clientWidth,
                        form.clientHeight);
    layout_ = form.build(this);
    panel_ = web::fillPanelRow(layout_);
    ui::setTabOrder(layout_, form.tabOrder);
}

CalculatorWindow::~CalculatorWindow()
{
    for (QObject* control : findChildren<QObject*>())
        QObject::disconnect(control, nullptr, this, nullptr);
}

void CalculatorWindow::load()
{
    loadControls();
    panel_->navigate(web::ProductFinderAddress());
}

bool CalculatorWindow::runHandler(const std::function<void()>& body)
{
    if (numeric::RunGuarded(body))
        return true;
    switch (form_.onFault) {
    case OnFault::Beep:
        QApplication::beep();
        break;
    case OnFault::Announce:
        ui::announce(this, QString::fromUtf8("无法计算"));
        break;
    case OnFault::Quiet:
        break;
    }
    return false;
}
