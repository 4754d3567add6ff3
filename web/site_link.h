#pragma once
// Controls that open the maker's home page in the default browser.

class QLabel;
class QWidget;

namespace web {

// The drum-core window's link label: caption "更多工具请登录网站 " followed by
// SiteDisplayAddress(), in the system's highlight colour on its window colour, sized to its
// text; a click opens HomePageAddress().
void setupSiteLinkLabel(QLabel* label);

// A click (press and release inside) on w opens HomePageAddress(): the main window's logo.
void openHomePageOnClick(QWidget* w);

}  // namespace web
