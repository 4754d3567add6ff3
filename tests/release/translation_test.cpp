// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts are Chinese like the rest of the interface, in every locale the test runs
// under (C, C.UTF-8, de_DE.UTF-8): a field's context menu and the buttons of the drum-core
// window's closing question.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "tests/support/gui_helpers.h"
#include "ui/application.h"

using testing_support::find;

namespace {

// Runs inspect on the first popup or modal window that appears, then closes it.
class WhenShown : public QObject {
public:
    explicit WhenShown(std::function<void(QWidget*)> inspect) : inspect_(std::move(inspect))
    {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget* shown = QApplication::activePopupWidget();
            if (!shown)
                shown = QApplication::activeModalWidget();
            if (!shown || !shown->isVisible())
                return;
            timer_.stop();
            ++seen;
            inspect_(shown);
        });
        timer_.start();
    }
    int seen = 0;

private:
    std::function<void(QWidget*)> inspect_;
    QTimer timer_;
};

std::vector<std::string> actionTexts(QMenu* menu)
{
    std::vector<std::string> texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts.push_back(action->text().section(QLatin1Char('\t'), 0, 0).toStdString());
    return texts;
}

class TranslationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ui::qtTextsInChinese()) << "qtbase_zh_CN.qm was not found";
        testing_support::showAndWait(&main_);
    }
    MainWindow main_;
};

TEST_F(TranslationTest, FieldContextMenuIsChinese)
{
    // The menu of a field as the menu key opens it, in the main window and in the drum-core
    // window.
    QWidget* form2 = main_.showDrumCoreWindow();
    testing_support::showAndWait(form2);
    QLineEdit* fields[] = {find<QLineEdit>(&main_, QStringLiteral("N1")),
                           find<QLineEdit>(form2, QStringLiteral("Text1(17)"))};
    for (QLineEdit* field : fields) {
        SCOPED_TRACE(field->objectName().toStdString());
        testing_support::focus(field);
        std::vector<std::string> texts;
        WhenShown inspect([&texts](QWidget* shown) {
            if (auto* menu = qobject_cast<QMenu*>(shown))
                texts = actionTexts(menu);
            shown->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Keyboard, field->rect().center(),
                                field->mapToGlobal(field->rect().center()));
        QApplication::sendEvent(field, &event);
        // Qt shows the menu without waiting for it.
        ASSERT_TRUE(QTest::qWaitFor([&inspect] { return inspect.seen == 1; }));
        // Qt's entries, then the program's own copy of the window's values.
        const std::vector<std::string> expected = {"撤消(&U)", "重做(&R)",    "剪切(&T)",
                                                   "复制(&C)", "粘贴(&P)",    "删除",
                                                   "全选",     "复制全部数值"};
        EXPECT_EQ(texts, expected);
    }
}

TEST_F(TranslationTest, ClosingQuestionButtonsAreChinese)
{
    QWidget* form2 = main_.showDrumCoreWindow();
    testing_support::showAndWait(form2);
    QString yes, no;
    WhenShown inspect([&](QWidget* shown) {
        auto* box = qobject_cast<QMessageBox*>(shown);
        ASSERT_NE(box, nullptr);
        yes = box->button(QMessageBox::Yes)->text();
        no = box->button(QMessageBox::No)->text();
        box->button(QMessageBox::No)->click();
    });
    form2->close();
    ASSERT_EQ(inspect.seen, 1);
    EXPECT_EQ(yes.toStdString(), "是(&Y)");
    EXPECT_EQ(no.toStdString(), "否(&N)");
}

}  // namespace
