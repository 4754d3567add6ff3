#include "tests/support/gui_helpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QInputMethodEvent>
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

void showAndWait(QWidget* window)
{
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    QApplication::processEvents();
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

}  // namespace testing_support
