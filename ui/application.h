// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program sets up once for all its windows: its font, Qt's own texts in Chinese, the
// desktop entry and icon, the folder of its pictures.

#include <QFont>
#include <QString>

class QApplication;

namespace ui {

// Application-wide set-up: the program's font, Qt's own texts (context menus, the buttons of
// message boxes) in Chinese whatever the desktop's language, the desktop entry and the icon.
void setupApplication(QApplication& app);

// The face the fixed layouts were drawn for: 12 pixels high, with the Chinese captions.
QFont programFont();

// Whether Qt's own texts were found in Chinese (a missing file leaves them in English).
bool qtTextsInChinese();

// The folder the program reads its pictures from: the folder of the executable, without a
// trailing separator. Tests point it at a folder of their own.
QString programFolder();
void setProgramFolder(const QString& folder);

}  // namespace ui
