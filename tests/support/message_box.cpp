// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/support/gui_helpers.h"

namespace testing_support {

MessageBoxAnswer::MessageBoxAnswer(Answer answer) : answer_(std::move(answer))
{
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start();
}

void MessageBoxAnswer::poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // An answer may let the event loop run (a click does): the box it answers is not a new one.
    if (!box || !box->isVisible() || box == answering_)
        return;
    answering_ = box;
    if (count_++ == 0) {
        first_.text = box->text();
        first_.title = box->windowTitle();
        first_.icon = box->icon();
        first_.buttons = box->standardButtons();
        first_.defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton())
                                                    : QMessageBox::NoButton;
        first_.modality = box->windowModality();
    }
    answer_(box);
    if (answering_ && answering_->isVisible()) {
        ADD_FAILURE() << "the message box \"" << answering_->text().toStdString()
                      << "\" did not take the answer; closed with No";
        answering_->done(QMessageBox::No);
    }
    answering_ = nullptr;
}

void MessageBoxAnswer::clickYes(QMessageBox* box)
{
    if (QAbstractButton* yes = box->button(QMessageBox::Yes))
        click(yes);
}

void MessageBoxAnswer::clickNo(QMessageBox* box)
{
    if (QAbstractButton* no = box->button(QMessageBox::No))
        click(no);
}

void MessageBoxAnswer::pressEnter(QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }

void MessageBoxAnswer::pressEscape(QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }

}  // namespace testing_support
