// SPDX-License-Identifier: GPL-3.0-or-later
// The drum-core window's closing question: its texts and buttons, Yes and the usage statistics,
// No and the main window it is given.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include "drumcore/closing_question.h"
#include "tests/support/gui_helpers.h"
#include "tests/support/opened_addresses.h"

using testing_support::OpenedAddresses;

namespace {

const QString kHost = QStringLiteral(MAGCALC_TEST_SITE_HOST);
const QString kPrompt =
    QString::fromUtf8("让我们一起努力，Ostrell助你工作越轻松，万分感谢您的提议！");
const QString kTitle = QString::fromUtf8("Ostrell让天下没有难做的工程！");
// "工字电感" in UTF-8, percent-encoded.
const QByteArray kUsageQueryEncoded = "type=dr&userid=%E5%B7%A5%E5%AD%97%E7%94%B5%E6%84%9F";

// What the closing question looked like when it came up, and how the test answered it.
struct SeenQuestion {
    bool shown = false;
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::Information;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    Qt::WindowModality modality = Qt::NonModal;
};

// Answers the next modal message box with answer(box), after noting what it shows.
void answerNextQuestion(SeenQuestion& seen, std::function<void(QMessageBox*)> answer,
                        int tries = 200)
{
    QTimer::singleShot(10, [&seen, answer, tries] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (tries > 0)
                answerNextQuestion(seen, answer, tries - 1);
            return;
        }
        seen.shown = true;
        seen.text = box->text();
        seen.title = box->windowTitle();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton())
                                                  : QMessageBox::NoButton;
        seen.modality = box->windowModality();
        answer(box);
    });
}

class ClosingQuestion : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Not named as the program's main window: the question is given it.
        main.resize(200, 200);
        closing.setObjectName("Form2");
        closing.resize(200, 200);
        testing_support::showAndWait(&main);
        testing_support::showAndWait(&closing);
    }

    QWidget main;
    QWidget closing;
    OpenedAddresses opened;
    SeenQuestion seen;
};

TEST_F(ClosingQuestion, ShowsThePromptWithYesAsDefault)
{
    answerNextQuestion(seen, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    drumcore::askClosingQuestion(&closing, &main);

    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, kPrompt);
    EXPECT_EQ(seen.title, kTitle);
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(seen.defaultButton, QMessageBox::Yes);
    EXPECT_EQ(seen.modality, Qt::ApplicationModal);
}

TEST_F(ClosingQuestion, YesOpensTheUsageStatistics)
{
    main.hide();
    answerNextQuestion(
        seen, [](QMessageBox* box) { testing_support::click(box->button(QMessageBox::Yes)); });
    drumcore::askClosingQuestion(&closing, &main);

    ASSERT_TRUE(seen.shown);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].toEncoded(),
              "http://" + kHost.toUtf8() + "/html/softusertongji.asp?" + kUsageQueryEncoded);
    EXPECT_FALSE(main.isVisible());
}

TEST_F(ClosingQuestion, EnterAnswersYes)
{
    answerNextQuestion(seen, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    drumcore::askClosingQuestion(&closing, &main);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(opened.urls.size(), 1);
}

class ClosingQuestionNo : public ClosingQuestion,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(ClosingQuestionNo, BringsTheMainWindowBackAndHidesTheClosingOne)
{
    main.hide();
    const std::string how = GetParam();
    answerNextQuestion(seen, [how](QMessageBox* box) {
        if (how == "click No")
            testing_support::click(box->button(QMessageBox::No));
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    drumcore::askClosingQuestion(&closing, &main);

    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(opened.urls.isEmpty());
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(closing.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &main; }, 5000));
}

INSTANTIATE_TEST_SUITE_P(Answers, ClosingQuestionNo, ::testing::Values("click No", "Esc"),
                         [](const auto& info) {
                             return std::string(info.param) == "Esc" ? "Escape" : "ClickNo";
                         });

}  // namespace
