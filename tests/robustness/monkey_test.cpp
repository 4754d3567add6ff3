// SPDX-License-Identifier: GPL-3.0-or-later
// A random user in all three windows, and a 1 MB paste into every field. Seeded and bounded:
// MAGCALC_MONKEY_SEED (a number or "random") and MAGCALC_MONKEY_ACTIONS change the run; a
// failure prints the seed and the last actions.
#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>

#include "app/main_window.h"
#include "tests/robustness/hostile_texts.h"
#include "tests/robustness/monkey.h"
#include "tests/support/gui_helpers.h"
#include "tests/support/message_box.h"
#include "ui/application.h"
#include "ui/layout_table.h"

namespace {

using namespace robustness;

constexpr std::uint64_t kDefaultSeed = 20240611;

class RobustnessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The figures and the logo the windows read from the program's folder.
        ASSERT_TRUE(folder_.isValid());
        const char* pictures[] = {"DRCORE.JPG", "RC.JPG", "DR.JPG", "R.JPG", "logo.jpg"};
        int shade = 40;
        for (const char* name : pictures) {
            QImage image(32, 16, QImage::Format_RGB32);
            image.fill(QColor(shade, 200 - shade, 120));
            shade += 30;
            ASSERT_TRUE(image.save(folder_.filePath(QString::fromLatin1(name)), "JPG"));
        }
        ui::setProgramFolder(folder_.path());
        main_ = std::make_unique<MainWindow>();
        main_->load();
        testing_support::showAndWait(main_.get());
    }

    void TearDown() override
    {
        // Closing the main window ends the program without asking anything, whatever is open.
        {
            testing_support::MessageBoxAnswer answerer(testing_support::MessageBoxAnswer::clickNo);
            main_->close();
            QApplication::processEvents();
            EXPECT_FALSE(answerer.came()) << "closing the main window asked \""
                                          << answerer.first().title.toStdString() << "\"";
        }
        main_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible() && w->objectName().startsWith(QLatin1String("Form")))
                << w->objectName().toStdString() << " outlived the main window";
    }

    void choose(int index)
    {
        auto* option = main_->findChild<QRadioButton*>(ui::groupName("Option2", index));
        ASSERT_NE(option, nullptr);
        testing_support::click(option);
    }

    QTemporaryDir folder_;
    AddressSink addresses_;
    std::unique_ptr<MainWindow> main_;
};

TEST_F(RobustnessTest, RandomUserActions)
{
    const std::uint64_t seed = SeedFromEnvironment(kDefaultSeed);
    const int actions = CountFromEnvironment("MAGCALC_MONKEY_ACTIONS", 3000);
    std::printf("monkey seed %llu, %d actions (MAGCALC_MONKEY_SEED, MAGCALC_MONKEY_ACTIONS)\n",
                static_cast<unsigned long long>(seed), actions);
    std::fflush(stdout);
    HangGuard guard(std::chrono::seconds(120));
    Monkey monkey(main_.get(), seed);
    monkey.setHangGuard(&guard);
    ASSERT_TRUE(monkey.checkState("start"));
    for (int i = 0; i < actions; ++i)
        if (!monkey.step())
            break;
    const Monkey::Counts& c = monkey.counts();
    std::printf(
        "typed %d, pasted %d (%d long), Enter %d, keys %d, clicks %d, list choices %d, combo texts "
        "%d, "
        "list clicks repeated %d, selector %d, closes %d (question answered Yes %d, No %d), AL "
        "of Enter and button compared %d\n",
        c.typed, c.pasted, monkey.bigPastes(), c.enters, c.keys, c.clicks, c.comboChoices,
        c.comboTexts, c.secondClicks, c.selections, c.closes, c.answeredYes, c.answeredNo,
        c.alComparisons);
    guard.beginAction("closing the main window after the monkey run");
}

// Every field of every window takes a 1 MB paste and then Enter; every cascade it starts ends.
// The guard only stops a hang; the time it takes is measured by the paste benchmark.
TEST_F(RobustnessTest, MegabytePasteIntoEveryField)
{
    HangGuard guard(std::chrono::seconds(60));
    Monkey checks(main_.get(), 0);
    // The text reads as a number (12.5), so the cascades compute with it.
    const QString pastes[] = {MegabyteText()};
    choose(1);
    choose(2);
    QWidget* conductor = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("Form3") && top->isVisible())
            conductor = top;
    ASSERT_NE(conductor, nullptr);

    // Each view in turn (the gap frame, the litz and the foil frames), every field not yet done.
    std::set<QLineEdit*> done;
    const std::function<void()> views[] = {
        [] {},
        [this] { choose(3); },
        [conductor] {
            testing_support::click(
                testing_support::find<QRadioButton>(conductor, QStringLiteral("Option1")));
        },
        [conductor] {
            testing_support::click(
                testing_support::find<QRadioButton>(conductor, QStringLiteral("Option2")));
        },
    };
    for (const auto& view : views) {
        view();
        std::vector<QLineEdit*> fields;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->objectName().startsWith(QLatin1String("Form")))
                for (QLineEdit* f : top->findChildren<QLineEdit*>())
                    if (f->isVisible() && done.insert(f).second)
                        fields.push_back(f);
        EXPECT_FALSE(fields.empty()) << "a view showed no new field";
        for (QLineEdit* field : fields) {
            for (const QString& text : pastes) {
                const std::string name = field->objectName().isEmpty()
                                             ? "a combo box"
                                             : field->objectName().toStdString();
                guard.beginAction("pasting " + std::to_string(text.size()) + " characters into "
                                  + name);
                testing_support::focus(field);
                QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                QApplication::clipboard()->setText(text);
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
                guard.beginAction("Enter after a long paste into " + name);
                testing_support::pressEnter(field);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                ASSERT_TRUE(checks.checkState("a long paste into " + name));
            }
        }
    }
    EXPECT_GE(done.size(), 57u);  // 15 + 15 + 27 fields
}

}  // namespace
