// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/option_group.h"

#include <QRadioButton>

#include <algorithm>
#include <memory>
#include <utility>

namespace ui {

namespace {

void moveTabStop(const QList<QRadioButton*>& group)
{
    const bool chosen = std::any_of(group.begin(), group.end(),
                                    [](const QRadioButton* o) { return o->isChecked(); });
    for (QRadioButton* option : group) {
        const Qt::FocusPolicy policy = option->focusPolicy();
        const bool stop = !chosen || option->isChecked();
        option->setFocusPolicy(
            Qt::FocusPolicy(stop ? policy | Qt::TabFocus : policy & ~Qt::TabFocus));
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

void onChosen(QRadioButton* option, std::function<void()> action)
{
    // A click that chooses the option reports toggled and then clicked. Which of the two runs
    // the action is settled when the button goes down (a press of the mouse or the Space key,
    // or click() itself): a click on the option already chosen runs it on clicked, since it
    // toggles nothing.
    auto chosenAtPress = std::make_shared<bool>(false);
    QObject::connect(option, &QRadioButton::pressed, option,
                     [option, chosenAtPress] { *chosenAtPress = option->isChecked(); });
    QObject::connect(option, &QRadioButton::toggled, option, [action](bool on) {
        if (on)
            action();
    });
    QObject::connect(option, &QRadioButton::clicked, option,
                     [chosenAtPress, action = std::move(action)] {
                         if (*chosenAtPress)
                             action();
                     });
}

}  // namespace ui
