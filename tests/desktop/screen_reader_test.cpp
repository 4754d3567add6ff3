// SPDX-License-Identifier: GPL-3.0-or-later
// What the program tells a screen reader, seen from inside it: the accessible text of the
// fields and the events Qt hands to its bridge to the accessibility bus. Runs on a real X
// server with the accessibility bus, so that Qt's bridge is active and Qt makes the events it
// makes for a user (orca_test.py hears what a real screen reader makes of them).
//
// - A field's accessible text is its whole text: the selection made on focus, the text of that
//   range, one attribute run over all of it, a box for every character; its unit is told in
//   its description.
// - Leaving a field tells no "text unselected"; writing a field's unchanged text tells nothing.
// - A computation announces its main result once, also when a value is typed key by key.
// - The logo and the site link are reached by Tab after the window's own order, opened by
//   Enter and by the accessible press action.

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

#include "app/main_window.h"
#include "tests/support/gui_helpers.h"
#include "tests/support/opened_addresses.h"
#include "ui/accessibility.h"
#include "ui/field.h"
#include "ui/field_text.h"

using testing_support::find;

namespace {

struct Told {
    QAccessible::Event type;
    QObject* object;
    QString text;  // an announcement's message
};

std::vector<Told>* recording = nullptr;

void record(QAccessibleEvent* event)
{
    Told told{event->type(), event->object(), {}};
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement)
        told.text = static_cast<QAccessibleAnnouncementEvent*>(event)->message();
#endif
    if (event->type() == QAccessible::ObjectShow)
        if (QAccessibleInterface* iface = event->accessibleInterface())
            if (iface->role() == QAccessible::Notification)
                told.text = iface->text(QAccessible::Name);
    if (recording)
        recording->push_back(told);
}

// Every event Qt hands to its bridge while it lives (in place of the bridge).
class Recorder {
public:
    Recorder() : previous_(QAccessible::installUpdateHandler(&record)) { recording = &events; }
    ~Recorder()
    {
        recording = nullptr;
        QAccessible::installUpdateHandler(previous_);
    }
    std::vector<Told> events;

    std::vector<QString> announcements() const
    {
        std::vector<QString> out;
        for (const Told& t : events)
            if (!t.text.isEmpty())
                out.push_back(t.text);
        return out;
    }
    int count(QAccessible::Event type, QObject* object) const
    {
        int n = 0;
        for (const Told& t : events)
            n += t.type == type && t.object == object;
        return n;
    }

private:
    QAccessible::UpdateHandler previous_;
};

// Longer than the program's pause before an announcement.
void waitForAnnouncements() { QTest::qWait(700); }

std::vector<std::string> strings(const std::vector<QString>& texts)
{
    std::vector<std::string> out;
    for (const QString& t : texts)
        out.push_back(t.toStdString());
    return out;
}

class ScreenReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The bridge connects to the bus as soon as the event loop runs.
        ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 20000))
            << "the accessibility bridge is not active";
        testing_support::showAndWait(&main_);
    }
    QLineEdit* field(QWidget* window, const char* name)
    {
        return find<QLineEdit>(window, QString::fromUtf8(name));
    }
    MainWindow main_;
};

struct FieldCase {
    const char* field;
    const char* description;  // as a screen reader reads it
};

TEST_F(ScreenReader, AFieldsAccessibleTextIsItsWholeText)
{
    for (const FieldCase& c :
         {FieldCase{"N1", "单位 Ts"}, FieldCase{"Lm", "单位 cm"},
          FieldCase{"TTH", "计算结果 单位 cm"}, FieldCase{"Text3", "计算结果"}}) {
        SCOPED_TRACE(c.field);
        QLineEdit* f = field(&main_, c.field);
        ASSERT_NE(f, nullptr);
        testing_support::focus(f);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(f);
        ASSERT_NE(iface, nullptr);
        QAccessibleTextInterface* text = iface->textInterface();
        ASSERT_NE(text, nullptr);
        const QString whole = f->text();
        ASSERT_FALSE(whole.isEmpty());
        EXPECT_EQ(text->characterCount(), whole.size());
        ASSERT_EQ(text->selectionCount(), 1);
        int start = -1, end = -1;
        text->selection(0, &start, &end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, whole.size());
        EXPECT_EQ(text->text(start, end).toStdString(), whole.toStdString());
        for (int offset = 0; offset < whole.size(); ++offset) {
            text->attributes(offset, &start, &end);
            EXPECT_EQ(start, 0) << offset;
            EXPECT_EQ(end, whole.size()) << offset;
        }
        int previousRight = -1;
        for (int offset = 0; offset < whole.size(); ++offset) {
            const QRect box = text->characterRect(offset);
            EXPECT_GT(box.width(), 0) << offset;
            EXPECT_GE(box.left(), previousRight) << offset;
            EXPECT_TRUE(f->rect().contains(f->mapFromGlobal(box.center()))) << offset;
            EXPECT_EQ(text->offsetAtPoint(box.center()), offset);
            previousRight = box.right();
        }
        EXPECT_EQ(iface->text(QAccessible::Description).toStdString(), c.description);
    }
}

TEST_F(ScreenReader, LeavingAFieldTellsNoUnselection)
{
    QLineEdit* n1 = field(&main_, "N1");
    testing_support::focus(n1);
    ASSERT_TRUE(n1->hasSelectedText());
    Recorder told;
    QTest::keyClick(n1, Qt::Key_Tab);
    ASSERT_TRUE(field(&main_, "Lm")->hasFocus());
    EXPECT_FALSE(n1->hasSelectedText());  // the selection still goes
    EXPECT_EQ(told.count(QAccessible::TextSelectionChanged, n1), 0);
    EXPECT_EQ(told.count(QAccessible::TextCaretMoved, n1), 0);
    EXPECT_GE(told.count(QAccessible::Focus, field(&main_, "Lm")), 1);
}

TEST_F(ScreenReader, AnUnchangedTextIsNoNews)
{
    QLineEdit* f = field(&main_, "WTH");
    const QString before = f->text();
    {
        Recorder told;
        ui::writeField(f, before.toStdString());
        EXPECT_EQ(told.count(QAccessible::TextUpdated, f), 0);
    }
    Recorder told;
    ui::writeField(f, std::string("0.3"));
    EXPECT_EQ(told.count(QAccessible::TextUpdated, f), 1);
    EXPECT_EQ(f->text().toStdString(), "0.3");
}

TEST_F(ScreenReader, ComputationsAnnounceTheirMainResultOnce)
{
    {
        Recorder told;
        testing_support::click(find<QAbstractButton>(&main_, QStringLiteral("Option1(0)")));
        waitForAnnouncements();
        EXPECT_EQ(strings(told.announcements()),
                  std::vector<std::string>{"漏感Ls " + field(&main_, "LS")->text().toStdString()
                                           + " uH"});
    }
    {
        Recorder told;
        testing_support::click(find<QAbstractButton>(&main_, QStringLiteral("Option2(3)")));
        testing_support::click(find<QAbstractButton>(&main_, QStringLiteral("Command1")));
        waitForAnnouncements();
        EXPECT_EQ(strings(told.announcements()),
                  std::vector<std::string>{field(&main_, "Text3")->text().toStdString()});
    }

    QWidget* drumCore = main_.showDrumCoreWindow();
    testing_support::showAndWait(drumCore);
    {
        Recorder told;
        testing_support::click(find<QAbstractButton>(drumCore, QStringLiteral("Command1")));
        waitForAnnouncements();
        EXPECT_EQ(
            strings(told.announcements()),
            std::vector<std::string>{"圈数 " + field(drumCore, "Text1(20)")->text().toStdString()});
    }
    {
        // Enter in the inductance without an AL: nothing on the screen, "无法计算" told.
        QLineEdit* al = field(drumCore, "Text1(18)");
        testing_support::retype(al, QString());
        Recorder told;
        testing_support::pressEnter(field(drumCore, "Text1(19)"));
        waitForAnnouncements();
        EXPECT_EQ(strings(told.announcements()), std::vector<std::string>{"无法计算"});
    }

    QWidget* conductor = main_.showConductorWindow();
    testing_support::showAndWait(conductor);
    {
        Recorder told;
        testing_support::retype(field(conductor, "TxtF"), QStringLiteral("100"));
        testing_support::pressEnter(field(conductor, "TxtF"));
        waitForAnnouncements();
        EXPECT_EQ(strings(told.announcements()), std::vector<std::string>{"趋表深度mm 0.209"});
    }
    {
        testing_support::retype(field(conductor, "TxtWireD"), QStringLiteral("1"));
        testing_support::pressEnter(field(conductor, "TxtWireD"));
        testing_support::click(find<QAbstractButton>(conductor, QStringLiteral("Option1")));
        QLineEdit* strand = field(conductor, "TxtLitzD");
        testing_support::focus(strand);
        waitForAnnouncements();
        // Typed key by key, each key recomputes: only the value typed is told.
        Recorder told;
        QTest::keyClicks(strand, QStringLiteral("0.2"), Qt::NoModifier, 50);
        waitForAnnouncements();
        EXPECT_EQ(strings(told.announcements()), std::vector<std::string>{"股数 P 25"});
    }
}

TEST_F(ScreenReader, LogoAndSiteLinkAreReachedByTabAndOpenedByKeyboard)
{
    testing_support::OpenedAddresses opened;
    testing_support::click(find<QAbstractButton>(&main_, QStringLiteral("Option2(3)")));
    QWidget* logo = find<QWidget>(&main_, QStringLiteral("Image1"));
    testing_support::focus(field(&main_, "txtGap"));
    QTest::keyClick(field(&main_, "txtGap"), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), logo);
    QTest::keyClick(logo, Qt::Key_Return);
    ASSERT_EQ(opened.urls.size(), 1);

    QWidget* drumCore = main_.showDrumCoreWindow();
    testing_support::showAndWait(drumCore);
    QWidget* command1 = find<QWidget>(drumCore, QStringLiteral("Command1"));
    QWidget* link = find<QWidget>(drumCore, QStringLiteral("Label1"));
    command1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(command1, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), link);
    QTest::keyClick(link, Qt::Key_Space);
    ASSERT_EQ(opened.urls.size(), 2);

    for (QWidget* w : {logo, link}) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::Link);
        EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty());
        ASSERT_NE(iface->actionInterface(), nullptr);
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    ASSERT_EQ(opened.urls.size(), 4);
    for (const QUrl& url : opened.urls)
        EXPECT_EQ(url, opened.urls.front());
}

}  // namespace
