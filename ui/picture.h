// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures the windows read from the program's folder into their picture controls.

#include <QPixmap>
#include <QString>

class QWidget;

namespace ui {

// The picture fileName ("DRCORE.JPG") of the program's folder, for the picture control place.
// Where place is shown with more than one device pixel to a pixel (a screen scaled above
// 100 %), the file with twice the pixels beside it ("DRCORE@2x.JPG") is read instead, so
// that the stretched picture stays sharp; the plain file is read at 100 % and when the
// larger one is missing or unreadable. A null pixmap when neither can be read.
QPixmap readPicture(const QWidget* place, const QString& fileName);

}  // namespace ui
