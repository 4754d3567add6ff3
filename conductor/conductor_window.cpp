#include "conductor/conductor_window.h"

#include <QString>

#include "ui/tool_window.h"

ConductorWindow::ConductorWindow(QWidget* parent) : QWidget(parent)
{
    ui::setupToolWindow(this, "Form3", QString::fromUtf8("高频导线趋肤效应"), 5640, 6945);
}

void ConductorWindow::load() {}
