// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/main_window_fixture.h"

#include <QClipboard>
#include <QTest>

void MainWindowTest::paste(const char* name, const QString& text)
{
    QLineEdit* f = field(name);
    testing_support::focus(f);
    f->selectAll();
    QApplication::clipboard()->setText(text);
    testing_support::pressKey(f, Qt::Key_V, Qt::ControlModifier);
}
