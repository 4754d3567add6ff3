// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/gui_helpers.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace testing_support {

void focus(QWidget* w)
{
    QWidget* window = w->window();
    if (!window->isVisible())
        showAndWait(window);
    window->activateWindow();
    w->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
}

void typeText(QWidget* w, const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() >= 0x20 && ch.unicode() < 0x7f) {
            QTest::keyClicks(w, QString(ch));
        } else {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
            QInputMethodEvent commit;
            commit.setCommitString(QString(ch));
            QApplication::sendEvent(target, &commit);
        }
    }
    QApplication::processEvents();
}

void retype(QLineEdit* field, const QString& text)
{
    focus(field);
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        typeText(field, text);
}

void pressEnter(QWidget* w, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(w, Qt::Key_Return, modifiers);
    QApplication::processEvents();
}

void pressKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(w, key, modifiers);
    QApplication::processEvents();
}

void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    QApplication::processEvents();
}

// The platform turns the right button's press into a context-menu event for the widget under
// the mouse; QTest's mouse events go to the widget directly, so this sends that event itself.
QMenu* openContextMenu(QWidget* w, QPoint at)
{
    if (at == QPoint(-1, -1))
        at = w->rect().center();
    QTest::mousePress(w, Qt::RightButton, Qt::NoModifier, at);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &menuEvent);
    QTest::mouseRelease(w, Qt::RightButton, Qt::NoModifier, at);
    QApplication::processEvents();
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

void chooseMenuEntry(QMenu* menu, QAction* entry)
{
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(entry, nullptr);
    const QPoint to = menu->actionGeometry(entry).center();
    // A menu takes the pointer only once it has moved since the menu opened (far enough from
    // where the pointer was, or in several motions); QTest's events leave Qt's own pointer
    // position behind, and Qt 6.8 then goes by the motions alone.
    constexpr int kSteps = 8;
    for (int step = 1; step <= kSteps; ++step) {
        const QPoint at = to * step / kSteps;
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(menu->mapToGlobal(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(menu, &move);
    }
    EXPECT_EQ(menu->activeAction(), entry);
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, to);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

void showAndWait(QWidget* window)
{
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    QApplication::processEvents();
}

QWidget* shownTopLevel(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

void chooseComboItem(QComboBox* combo, int index)
{
    // Opens the drop-down list and clicks the row.
    combo->showPopup();
    QApplication::processEvents();
    QAbstractItemView* view = combo->view();
    const QModelIndex row = combo->model()->index(index, combo->modelColumn());
    view->scrollTo(row);
    const QPoint at = view->visualRect(row).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
    EXPECT_EQ(combo->currentIndex(), index);
}

// A caption fits when its text, at the control's font, is no wider than the room the
// control gives it.
void expectCaptionsWhole(QWidget* window)
{
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->isVisibleTo(window) || label->wordWrap())
            continue;
        const int width = label->fontMetrics().horizontalAdvance(label->text());
        EXPECT_LE(width, label->contentsRect().width())
            << window->objectName().toStdString() << " " << label->objectName().toStdString()
            << " \"" << label->text().toStdString() << "\"";
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->text().isEmpty() || !button->isVisibleTo(window))
            continue;
        // Room for the text: what the style leaves beside the indicator or inside the bevel.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool push = qobject_cast<QPushButton*>(button) != nullptr;
        const QRect room = button->style()->subElementRect(
            push ? QStyle::SE_PushButtonContents : QStyle::SE_RadioButtonContents, &option, button);
        const int width = button->fontMetrics().horizontalAdvance(button->text());
        EXPECT_LE(width, room.width())
            << window->objectName().toStdString() << " " << button->objectName().toStdString()
            << " \"" << button->text().toStdString() << "\"";
    }
    for (QGroupBox* frame : window->findChildren<QGroupBox*>()) {
        if (frame->title().isEmpty() || !frame->isVisibleTo(window))
            continue;
        EXPECT_LE(frame->fontMetrics().horizontalAdvance(frame->title()), frame->width())
            << window->objectName().toStdString() << " " << frame->objectName().toStdString();
    }
}

}  // namespace testing_support
