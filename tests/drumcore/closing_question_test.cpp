// SPDX-License-Identifier: GPL-3.0-or-later
// The drum-core window's closing question: its texts and buttons, Yes and the usage statistics,
// No and the main window it is given.
#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <string>

#include "drumcore/closing_question.h"
#include "tests/support/gui_helpers.h"
#include "tests/support/message_box.h"
#include "tests/support/opened_addresses.h"

using testing_support::MessageBoxAnswer;
using testing_support::OpenedAddresses;

namespace {

const QString kHost = QStringLiteral(MAGCALC_TEST_SITE_HOST);
const QString kPrompt =
    QString::fromUtf8("让我们一起努力，Ostrell助你工作越轻松，万分感谢您的提议！");
const QString kTitle = QString::fromUtf8("Ostrell让天下没有难做的工程！");
// "工字电感" in UTF-8, percent-encoded.
const QByteArray kUsageQueryEncoded = "type=dr&userid=%E5%B7%A5%E5%AD%97%E7%94%B5%E6%84%9F";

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
};

TEST_F(ClosingQuestion, ShowsThePromptWithYesAsDefault)
{
    MessageBoxAnswer answer(MessageBoxAnswer::pressEnter);
    drumcore::askClosingQuestion(&closing, &main);

    ASSERT_TRUE(answer.came());
    EXPECT_EQ(answer.first().text, kPrompt);
    EXPECT_EQ(answer.first().title, kTitle);
    EXPECT_EQ(answer.first().icon, QMessageBox::NoIcon);
    EXPECT_EQ(answer.first().buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(answer.first().defaultButton, QMessageBox::Yes);
    EXPECT_EQ(answer.first().modality, Qt::ApplicationModal);
}

TEST_F(ClosingQuestion, YesOpensTheUsageStatistics)
{
    main.hide();
    MessageBoxAnswer answer(MessageBoxAnswer::clickYes);
    drumcore::askClosingQuestion(&closing, &main);

    ASSERT_TRUE(answer.came());
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].toEncoded(),
              "http://" + kHost.toUtf8() + "/html/softusertongji.asp?" + kUsageQueryEncoded);
    EXPECT_FALSE(main.isVisible());
}

TEST_F(ClosingQuestion, EnterAnswersYes)
{
    MessageBoxAnswer answer(MessageBoxAnswer::pressEnter);
    drumcore::askClosingQuestion(&closing, &main);
    ASSERT_TRUE(answer.came());
    EXPECT_EQ(opened.urls.size(), 1);
}

class ClosingQuestionNo : public ClosingQuestion,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(ClosingQuestionNo, BringsTheMainWindowBackAndHidesTheClosingOne)
{
    main.hide();
    const std::string how = GetParam();
    MessageBoxAnswer answer(how == "click No" ? MessageBoxAnswer::clickNo
                                              : MessageBoxAnswer::pressEscape);
    drumcore::askClosingQuestion(&closing, &main);

    ASSERT_TRUE(answer.came());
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
