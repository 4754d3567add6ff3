#include "web/site_link.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>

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

void setupSiteLinkLabel(QLabel* label)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(QString::fromUtf8("更多工具请登录网站 ") + SiteDisplayAddress());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    label->adjustSize();
    openHomePageOnClick(label);
}

}  // namespace web
