// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture as an SVG document: whatever a QPainter draws onto the canvas of svgPicture()
// becomes SVG elements (paths and polylines with their pens and brushes, texts as text, images
// as embedded PNG), in the coordinates of the canvas, one pixel a unit. The plot module saves
// its plot with it on every platform; it needs Qt's GUI library only.
//
// Numbers are written in the C locale's form whatever the user's locale (std::to_chars).

#include <QByteArray>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

namespace frequency {

// The document of size (width, height and viewBox), with title and description as its
// <title> and <desc>, of what paint draws with the painter it is given.
QByteArray svgPicture(QSize size, const QString& title, const QString& description,
                      const std::function<void(QPainter&)>& paint);

}  // namespace frequency
