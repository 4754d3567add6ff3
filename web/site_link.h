// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Controls that open the maker's home page in the default browser.

#include <QColor>
#include <QPalette>

class QLabel;
class QWidget;

namespace web {

// The drum-core window's link label: caption "更多工具请登录网站 " followed by
// SiteDisplayAddress(), in the system's highlight colour on its window colour, sized to its
// text; a click opens HomePageAddress(). Its colours follow the desktop's palette.
void setupSiteLinkLabel(QLabel* label);

// The link label's text colour for a palette: its highlight colour, or the nearest shade of
// it that has a contrast of 4.5 : 1 on its window colour.
QColor linkColour(const QPalette& system);

// A click (press and release inside) on w opens HomePageAddress(): the main window's logo.
void openHomePageOnClick(QWidget* w);

}  // namespace web
