// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's message boxes (the drum-core window's closing question), answered as a user
// answers them.

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

namespace testing_support {

// What a message box showed when it came up.
struct ShownMessageBox {
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    Qt::WindowModality modality = Qt::NonModal;
};

// While it lives, answers every message box that becomes the active modal widget with
// answer(box), from a timer, the way a user answers what the program's call waits on (a box
// shown with exec() runs an event loop of its own). It counts the boxes and keeps what the
// first one showed. A box that does not take the answer fails the test and is closed with No,
// so that the test goes on instead of waiting for ever.
class MessageBoxAnswer {
public:
    using Answer = std::function<void(QMessageBox*)>;
    explicit MessageBoxAnswer(Answer answer);
    MessageBoxAnswer(const MessageBoxAnswer&) = delete;
    MessageBoxAnswer& operator=(const MessageBoxAnswer&) = delete;

    bool came() const { return count_ > 0; }
    int count() const { return count_; }
    const ShownMessageBox& first() const { return first_; }

    // The answers a user gives: a click on Yes or No, the Enter or Escape key.
    static void clickYes(QMessageBox* box);
    static void clickNo(QMessageBox* box);
    static void pressEnter(QMessageBox* box);
    static void pressEscape(QMessageBox* box);

private:
    void poll();

    Answer answer_;
    QTimer timer_;
    QPointer<QMessageBox> answering_;
    int count_ = 0;
    ShownMessageBox first_;
};

}  // namespace testing_support
