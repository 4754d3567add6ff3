#include "app/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>

MainWindow::MainWindow(QWidget* parent) : QWidget(parent)
{
    ui::setupToolWindow(this, "Form1", QString::fromUtf8("变压器漏感估算"), 5145, 9000);
}

void MainWindow::load() {}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program at once: the other windows go with it and
    // none of their closing behaviour runs (a quit would send each of them a close event).
    event->accept();
    QCoreApplication::exit(0);
}
