// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/site_link.h"

#include <QLabel>
#include <QPalette>

#include "ui/colours.h"
#include "ui/link_input.h"
#include "web/site.h"

namespace web {

void openHomePageOnClick(QWidget* w)
{
    ui::onClick(w, [] { openAddress(HomePageAddress()); });
    w->setCursor(Qt::PointingHandCursor);
}

QColor linkColour(const QPalette& system)
{
    // The highlight colour reads as a link; where it is too faint on the window colour (the
    // default light palette's blue reaches 3.7 : 1, dark themes' blues less) a shade of it
    // that reads takes its place.
    return ui::readableOn(system.color(QPalette::Active, QPalette::Highlight),
                          system.color(QPalette::Active, QPalette::Base));
}

void setupSiteLinkLabel(QLabel* label)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(QString::fromUtf8("更多工具请登录网站 ") + SiteDisplayAddress());
    label->setAutoFillBackground(true);
    ui::followPalette(label, [](QWidget* link, const QPalette& system) {
        QPalette palette = link->palette();
        palette.setColor(QPalette::WindowText, linkColour(system));
        palette.setColor(QPalette::Window, system.color(QPalette::Base));
        link->setPalette(palette);
    });
    label->adjustSize();
    openHomePageOnClick(label);
}

}  // namespace web
