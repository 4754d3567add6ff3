// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/picture.h"

#include <QFileInfo>
#include <QWidget>

#include "ui/application.h"

namespace ui {

QPixmap readPicture(const QWidget* place, const QString& fileName)
{
    const QString folder = programFolder() + QLatin1Char('/');
    QPixmap picture;
    if (place->devicePixelRatioF() > 1) {
        const QFileInfo plain(fileName);
        const QString twice = plain.completeBaseName() + QStringLiteral("@2x.") + plain.suffix();
        if (picture.load(folder + twice)) {
            // Its size in the layout's pixels is that of the plain file, whatever Qt's
            // reading of the "@2x" in the name.
            picture.setDevicePixelRatio(2);
            return picture;
        }
    }
    picture.load(folder + fileName);
    return picture;
}

}  // namespace ui
