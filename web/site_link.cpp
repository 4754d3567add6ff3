// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/site_link.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>

#include "ui/colours.h"
#include "web/site.h"

namespace web {

namespace {

// A click as a user makes it: the left button pressed and released over the control.
class HomePageClick : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::MouseButtonPress) {
            pressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* e = static_cast<QMouseEvent*>(event);
            const bool click = pressed_ && e->button() == Qt::LeftButton
                               && w->rect().contains(e->position().toPoint());
            pressed_ = false;
            if (click)
                openAddress(HomePageAddress());
        }
        return false;
    }

private:
    bool pressed_ = false;
};

}  // namespace

void openHomePageOnClick(QWidget* w)
{
    w->installEventFilter(new HomePageClick(w));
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
