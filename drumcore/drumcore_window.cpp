#include "drumcore/drumcore_window.h"

#include "ui/tool_window.h"

DrumCoreWindow::DrumCoreWindow(QWidget* parent) : QWidget(parent)
{
    ui::setupToolWindow(this, "Form2", QString(), 5070, 9120);
}

void DrumCoreWindow::load() {}
