// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/title_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

#include "ui/wayland_compositor.h"

namespace ui {

bool ownTitleBars()
{
    static const bool own = onWayland() && !compositorOffers().decorations;
    return own;
}

namespace {

// The program's own title bar: the window's caption and a close button; a press on the bar
// moves the window (the compositor does it); nothing maximises or minimises.
class TitleBar : public QWidget {
public:
    explicit TitleBar(QWidget* window) : QWidget(window)
    {
        setObjectName(QStringLiteral("titleBar"));
        setAccessibleName(window->windowTitle());
        caption_ = new QLabel(window->windowTitle(), this);
        caption_->setObjectName(QStringLiteral("titleBarCaption"));
        caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
        close_ = new QToolButton(this);
        close_->setObjectName(QStringLiteral("titleBarClose"));
        close_->setAccessibleName(QString::fromUtf8("关闭"));
        close_->setToolTip(QString::fromUtf8("关闭"));
        close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
        close_->setAutoRaise(true);
        close_->setFocusPolicy(Qt::NoFocus);
        close_->setFixedSize(kOwnTitleBarHeight - 2, kOwnTitleBarHeight - 2);
        connect(close_, &QToolButton::clicked, window, &QWidget::close);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(6, 1, 1, 1);
        row->addWidget(caption_, 1);
        row->addWidget(close_);
        setGeometry(0, 0, window->width(), kOwnTitleBarHeight);
    }
    void setCaption(const QString& caption)
    {
        caption_->setText(caption);
        setAccessibleName(caption);
    }
    void windowActivationChanged()
    {
        // The active window's bar in the highlight colours, the others in the window's.
        const bool active = window()->isActiveWindow();
        QPalette p = caption_->palette();
        p.setColor(QPalette::WindowText,
                   palette().color(active ? QPalette::HighlightedText : QPalette::WindowText));
        caption_->setPalette(p);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const bool active = window()->isActiveWindow();
        painter.fillRect(rect(), palette().color(active ? QPalette::Highlight : QPalette::Button));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(0, height() - 1, width(), height() - 1);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && window()->windowHandle())
            window()->windowHandle()->startSystemMove();
    }
    // A double click on a title bar maximises elsewhere; these windows keep their size.
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }

private:
    QLabel* caption_;
    QToolButton* close_;
};

// Keeps the bar across the window's top and in step with its caption; moves the controls
// below it once, before the window is first shown.
class TitleBarKeeper : public QObject {
public:
    TitleBarKeeper(QWidget* window, TitleBar* bar, bool shiftControls)
        : QObject(window), bar_(bar), shift_(shiftControls)
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Show:
            if (shift_) {
                shift_ = false;
                for (QObject* child : window->children()) {
                    auto* w = qobject_cast<QWidget*>(child);
                    if (w && w != bar_ && !w->isWindow())
                        w->move(w->x(), w->y() + kOwnTitleBarHeight);
                }
            }
            bar_->raise();
            break;
        case QEvent::Resize:
            bar_->setGeometry(0, 0, window->width(), kOwnTitleBarHeight);
            break;
        case QEvent::WindowTitleChange:
            bar_->setCaption(window->windowTitle());
            break;
        case QEvent::ActivationChange:
            bar_->windowActivationChanged();
            break;
        default:
            break;
        }
        return false;
    }

private:
    TitleBar* bar_;
    bool shift_;
};

}  // namespace

void giveOwnTitleBar(QWidget* window, bool shiftControls)
{
    window->setWindowFlags((window->windowFlags() & Qt::WindowType_Mask) | Qt::FramelessWindowHint);
    if (shiftControls) {
        const QSize client = window->minimumSize();
        if (client == window->maximumSize())
            window->setFixedSize(client.width(), client.height() + kOwnTitleBarHeight);
    } else {
        window->setContentsMargins(0, kOwnTitleBarHeight, 0, 0);
    }
    auto* bar = new TitleBar(window);
    window->installEventFilter(new TitleBarKeeper(window, bar, shiftControls));
}

}  // namespace ui
