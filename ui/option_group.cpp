#include "ui/option_group.h"

#include <QRadioButton>

#include <algorithm>

namespace ui {

namespace {

void moveTabStop(const QList<QRadioButton*>& group)
{
    const bool chosen = std::any_of(group.begin(), group.end(),
                                    [](const QRadioButton* o) { return o->isChecked(); });
    for (QRadioButton* option : group) {
        const Qt::FocusPolicy policy = option->focusPolicy();
        const bool stop = !chosen || option->isChecked();
        option->setFocusPolicy(Qt::FocusPolicy(stop ? policy | Qt::TabFocus
                                                    : policy & ~Qt::TabFocus));
    }
}

}  // namespace

void tabStopOnChosenOption(const QList<QRadioButton*>& group)
{
    moveTabStop(group);
    for (QRadioButton* option : group)
        QObject::connect(option, &QRadioButton::toggled, option, [group](bool on) {
            if (on)
                moveTabStop(group);
        });
}

}  // namespace ui
