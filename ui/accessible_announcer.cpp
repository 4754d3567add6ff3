// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessible_announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>

#include "ui/accessibility.h"
#include "ui/accessible_fields.h"

namespace ui {

namespace {

// The object a window's announcements come from (a dynamic property marks it).
const char* const kAnnouncerProperty = "magcalcAnnouncer";

// The pause after the last announcement before it is told: typing a value key by key
// recomputes at each key, and only the result of the value typed is news.
constexpr int kAnnouncementPauseMs = 400;

// A window's announcements. Qt 6.8 and later tell them as announcements of their own (AT-SPI's
// "announcement" event). Older Qt has none: there an empty notification object of the window
// is shown with the message as its name; screen readers speak a notification as it appears,
// without moving the focus. It takes no room and draws nothing.
class Announcer : public QWidget {
public:
    explicit Announcer(QWidget* window) : QWidget(window)
    {
        setProperty(kAnnouncerProperty, true);
        setObjectName(QStringLiteral("magcalcAnnouncer"));
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, 0, 0);
        hide();
        timer_.setSingleShot(true);
        timer_.setInterval(kAnnouncementPauseMs);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { tell(); });
    }

    void queue(const QString& message)
    {
        message_ = message;
        timer_.start();
    }

private:
    void tell()
    {
        if (message_.isEmpty() || !QAccessible::isActive())
            return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QAccessibleAnnouncementEvent event(window(), message_);
        event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
        QAccessible::updateAccessibility(&event);
#else
        hide();
        setAccessibleName(message_);
        show();
#endif
    }

    QString message_;
    QTimer timer_;
};

}  // namespace

QAccessibleInterface* announcerAccessible(QWidget* widget)
{
    if (!widget->property(kAnnouncerProperty).toBool())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Notification);
}

void announce(QWidget* window, const QString& message)
{
    window = window->window();
    auto* announcer = static_cast<Announcer*>(window->findChild<QWidget*>(
        QStringLiteral("magcalcAnnouncer"), Qt::FindDirectChildrenOnly));
    if (!announcer)
        announcer = new Announcer(window);
    announcer->queue(message);
}

QString spokenValue(const QWidget* field)
{
    QString caption = field->accessibleName();
    QString unit;
    if (QLabel* unitLabel = unitLabelOf(field)) {
        unit = unitLabel->text().trimmed();
        const QString suffix = QLatin1Char('(') + unit + QLatin1Char(')');
        if (caption.endsWith(suffix))
            caption.chop(suffix.size());
    }
    const auto* edit = qobject_cast<const QLineEdit*>(field);
    QString spoken = caption + QLatin1Char(' ') + (edit ? edit->text().trimmed() : QString());
    if (!unit.isEmpty())
        spoken += QLatin1Char(' ') + unit;
    return spoken;
}

}  // namespace ui
