// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/robustness/monkey.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>

#include "app/main_window.h"
#include "numeric/numtext.h"
#include "tests/robustness/hostile_texts.h"
#include "tests/support/gui_helpers.h"
#include "tests/support/message_box.h"
#include "tests/support/windows.h"
#include "ui/field.h"
#include "ui/layout_table.h"

namespace robustness {

using testing_support::MessageBoxAnswer;

namespace {

const char* const kSchemes[] = {"http", "https", "file", "mailto"};

bool IsProgramWindow(const QWidget* w)
{
    for (const testing_support::WindowRow& row : testing_support::kWindows)
        if (w->objectName() == QLatin1String(row.name))
            return true;
    return false;
}

QString Shortened(const QString& text)
{
    QString shown = text.left(60);
    if (text.size() > 60)
        shown += QStringLiteral("... (%1 characters)").arg(text.size());
    return shown;
}

std::string Describe(const QString& text)
{
    std::string out;
    for (QChar c : Shortened(text)) {
        if (c.unicode() < 0x20)
            out += "\\x" + std::string(1, "0123456789abcdef"[c.unicode() >> 4])
                   + std::string(1, "0123456789abcdef"[c.unicode() & 15]);
        else
            out += QString(c).toStdString();
    }
    return "\"" + out + "\"";
}

std::string NameOf(const QObject* o)
{
    const QString name = o->objectName();
    if (!name.isEmpty())
        return name.toStdString();
    if (o->parent() && !o->parent()->objectName().isEmpty())
        return o->parent()->objectName().toStdString() + "/" + o->metaObject()->className();
    return o->metaObject()->className();
}

// Lets queued work (the web panel's start, deferred deletes of closed windows) run as the
// event loop would between two user actions.
void LetEventLoopRun()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// An open drop-down list is closed the way a user closes it.
void ClosePopups()
{
    for (int i = 0; i < 5; ++i) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        QTest::keyClick(popup, Qt::Key_Escape);
        QApplication::processEvents();
        if (QApplication::activePopupWidget() == popup)
            popup->close();
    }
}

// --- Rules watched on particular fields ------------------------------------------------------

// The number the program reads a text as, or nothing when reading it faults.
std::optional<double> Reading(const QString& text)
{
    try {
        return numeric::ParseNumber(text.toStdString());
    } catch (const numeric::Fault&) {
        return std::nullopt;
    }
}

// The full-width digits, point, signs and exponent letters of a Chinese input method replaced
// by the ASCII characters they stand for.
QString Narrowed(QString text)
{
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u >= 0xFF10 && u <= 0xFF19)
            c = QChar(u'0' + (u - 0xFF10));
        else if (u == 0xFF0E)
            c = QLatin1Char('.');
        else if (u == 0xFF0B)
            c = QLatin1Char('+');
        else if (u == 0xFF0D)
            c = QLatin1Char('-');
        else if (u == 0xFF25)
            c = QLatin1Char('E');
        else if (u == 0xFF45)
            c = QLatin1Char('e');
    }
    return text;
}

// Lm shows what the user entered while it is edited; once its editing has ended (Enter in it,
// or the focus leaving it: the monkey opens no context menu of its own) it shows the number
// that text (read in its ASCII form) is, or the text itself when reading it faults.
const char* const kUserText = "monkeyUserText";
const char* const kSettledText = "monkeySettledText";
const char* const kEditingEnded = "monkeyEditingEnded";

class TurnLengthWatch : public QObject {
public:
    explicit TurnLengthWatch(ui::Field* lm) : QObject(lm)
    {
        lm->setProperty(kUserText, lm->text());
        lm->setProperty(kEditingEnded, true);
        lm->installEventFilter(this);
        connect(lm, &QLineEdit::textEdited, this, [lm](const QString& text) {
            lm->setProperty(kUserText, text);
            lm->setProperty(kSettledText, QVariant());
            lm->setProperty(kEditingEnded, false);
        });
        connect(lm, &ui::Field::enterPressed, this, [lm] { lm->setProperty(kEditingEnded, true); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            watched->setProperty(kEditingEnded, true);
        return false;
    }
};

void WatchTurnLength(ui::Field* lm)
{
    if (!lm->property(kUserText).isValid())
        new TurnLengthWatch(lm);
}

bool TurnLengthIsEdited(ui::Field* lm) { return !lm->property(kEditingEnded).toBool(); }

QString SettledTurnLength(ui::Field* lm)
{
    QVariant settled = lm->property(kSettledText);
    if (!settled.isValid()) {
        const QString typed = lm->property(kUserText).toString();
        const std::optional<double> v = Reading(Narrowed(typed));
        settled = v ? QString::fromStdString(numeric::NumberToText(*v)) : typed;
        lm->setProperty(kSettledText, settled);
    }
    return settled.toString();
}

// TxtRac as the program writes it: the ratio of the AC to the DC resistance, never below 1, and
// exactly 1 once the skin depth reaches the radius. The diameter and the depth it was computed
// from are read as the handler writes it; a text the user typed there is not checked.
const char* const kRatioTyped = "monkeyRatioTyped";
const char* const kRatioEdited = "monkeyRatioEdited";
const char* const kRatioDiameter = "monkeyRatioDiameter";
const char* const kRatioDepth = "monkeyRatioDepth";

void WatchAcRatio(QWidget* conductor)
{
    auto* ratio = conductor->findChild<QLineEdit*>(QStringLiteral("TxtRac"));
    auto* diameter = conductor->findChild<QLineEdit*>(QStringLiteral("TxtWireD"));
    auto* depth = conductor->findChild<QLineEdit*>(QStringLiteral("TxtHfT"));
    if (!ratio || !diameter || !depth || ratio->property(kRatioTyped).isValid())
        return;
    ratio->setProperty(kRatioTyped, true);  // written before the watch began: not known
    // A user's edit emits textEdited and then textChanged; the program's write only the second.
    QObject::connect(ratio, &QLineEdit::textEdited, ratio, [ratio] {
        ratio->setProperty(kRatioTyped, true);
        ratio->setProperty(kRatioEdited, true);
    });
    QObject::connect(ratio, &QLineEdit::textChanged, ratio, [ratio, diameter, depth] {
        if (ratio->property(kRatioEdited).toBool()) {
            ratio->setProperty(kRatioEdited, false);
            return;
        }
        ratio->setProperty(kRatioTyped, false);
        const std::optional<double> d = Reading(diameter->text());
        const std::optional<double> delta = Reading(depth->text());
        ratio->setProperty(kRatioDiameter, d ? QVariant(*d) : QVariant());
        ratio->setProperty(kRatioDepth, delta ? QVariant(*delta) : QVariant());
    });
}

std::string CheckAcRatio(QWidget* conductor)
{
    auto* ratio = conductor->findChild<QLineEdit*>(QStringLiteral("TxtRac"));
    if (!ratio || ratio->text().isEmpty() || ratio->property(kRatioTyped).toBool())
        return {};
    const QVariant d = ratio->property(kRatioDiameter), delta = ratio->property(kRatioDepth);
    if (!d.isValid() || !delta.isValid())
        return {};
    const std::optional<double> k = Reading(ratio->text());
    const bool wholeSection = d.toDouble() <= 2 * delta.toDouble();
    // Squares of diameters below 1e-150 come near the doubles below the smallest normal one,
    // whose few digits do not keep a ratio close to 1 above it.
    const bool precise = d.toDouble() >= 1e-150;
    if (k && *k >= 0 && (wholeSection ? *k == 1 : (!precise || *k >= 1)))
        return {};
    return "TxtRac shows " + Describe(ratio->text()) + " for d " + std::to_string(d.toDouble())
           + " and skin depth " + std::to_string(delta.toDouble()) + "\n";
}

}  // namespace

// --- AddressSink ----------------------------------------------------------------------------

AddressSink::AddressSink()
{
    for (const char* scheme : kSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

AddressSink::~AddressSink()
{
    for (const char* scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void AddressSink::open(const QUrl&) { ++opened; }

// --- Environment ----------------------------------------------------------------------------

std::uint64_t SeedFromEnvironment(std::uint64_t fallback)
{
    const char* value = std::getenv("MAGCALC_MONKEY_SEED");
    if (!value || !*value)
        return fallback;
    if (std::string(value) == "random")
        return (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    return std::strtoull(value, nullptr, 10);
}

int CountFromEnvironment(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return fallback;
    return static_cast<int>(std::strtol(value, nullptr, 10));
}

// --- HangGuard ------------------------------------------------------------------------------

struct HangGuard::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::string description = "start";
    std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();
    std::chrono::seconds limit{0};
    bool stop = false;
    std::thread thread;
};

HangGuard::HangGuard(std::chrono::seconds limit) : state_(new State)
{
    state_->limit = limit;
    state_->thread = std::thread([s = state_] {
        std::unique_lock lock(s->mutex);
        while (!s->stop) {
            s->wake.wait_for(lock, std::chrono::seconds(1));
            if (!s->stop && std::chrono::steady_clock::now() - s->since > s->limit) {
                std::fprintf(stderr, "HANG: no return for %lld s from: %s\n",
                             static_cast<long long>(s->limit.count()), s->description.c_str());
                std::fflush(stderr);
                std::_Exit(3);
            }
        }
    });
}

HangGuard::~HangGuard()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->stop = true;
    }
    state_->wake.notify_all();
    state_->thread.join();
    delete state_;
}

void HangGuard::beginAction(const std::string& description)
{
    std::lock_guard lock(state_->mutex);
    state_->description = description;
    state_->since = std::chrono::steady_clock::now();
}

// --- Monkey ---------------------------------------------------------------------------------

Monkey::Monkey(MainWindow* main, std::uint64_t seed) : main_(main), seed_(seed), rng_(seed) {}

int Monkey::pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(rng_); }

std::vector<QWidget*> Monkey::openWindows() const
{
    std::vector<QWidget*> out{main_};
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main_ && IsProgramWindow(w) && w->isVisible())
            out.push_back(w);
    return out;
}

QWidget* Monkey::randomOpenWindow()
{
    const std::vector<QWidget*> windows = openWindows();
    return windows[static_cast<std::size_t>(pick(static_cast<int>(windows.size())))];
}

template <class T> std::vector<T*> Monkey::usable(QWidget* window) const
{
    std::vector<T*> out;
    for (T* w : window->findChildren<T*>())
        if (w->isVisible() && w->isEnabled())
            out.push_back(w);
    return out;
}

void Monkey::note(std::string description)
{
    ++actions_;
    std::ostringstream line;
    line << "#" << actions_ << " " << description;
    recent_.push_back(line.str());
    if (recent_.size() > 25)
        recent_.pop_front();
    if (guard_) {
        std::ostringstream full;
        full << "monkey seed " << seed_ << ", action " << line.str();
        guard_->beginAction(full.str());
    }
}

std::string Monkey::recentActions() const
{
    std::string out;
    for (const std::string& line : recent_)
        out += "  " + line + "\n";
    return out;
}

Qt::KeyboardModifiers Monkey::randomModifiers()
{
    Qt::KeyboardModifiers m;
    const int bits = pick(8);
    if (bits & 1)
        m |= Qt::ShiftModifier;
    if (bits & 2)
        m |= Qt::ControlModifier;
    if (bits & 4)
        m |= Qt::AltModifier;
    return m;
}

QString Monkey::textToEnter(bool pasting)
{
    if (pasting) {
        const int roll = pick(100);
        if (roll < 2 && megabytePastes_ < 3) {
            ++megabytePastes_;
            return MegabyteText();
        }
        if (roll < 8 && longPastes_ < 12) {
            ++longPastes_;
            return LongText(pick(LongTextKinds));
        }
    }
    const std::vector<QString>& texts = ShortHostileTexts();
    const int roll = pick(10);
    if (roll < 5)
        return texts[static_cast<std::size_t>(pick(static_cast<int>(texts.size())))];
    if (roll < 9)
        return RandomShortText(rng_, 24);
    return texts[static_cast<std::size_t>(pick(static_cast<int>(texts.size())))]
           + RandomShortText(rng_, 8);
}

void Monkey::typeInField()
{
    QWidget* window = randomOpenWindow();
    const std::vector<QLineEdit*> fields = usable<QLineEdit>(window);
    if (fields.empty())
        return;
    QLineEdit* field = fields[static_cast<std::size_t>(pick(static_cast<int>(fields.size())))];
    const QString text = textToEnter(false);
    const int how = pick(4);
    note("type " + Describe(text) + " into " + NameOf(field)
         + (how == 0   ? " (clicked)"
            : how == 1 ? " (at end)"
                       : ""));
    if (how == 0) {
        window->activateWindow();
        QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, field->rect().center());
    } else {
        testing_support::focus(field);
        if (how == 1)
            QTest::keyClick(field, Qt::Key_End);
    }
    testing_support::typeText(field, text);
    ++counts_.typed;
}

void Monkey::pasteInField()
{
    QWidget* window = randomOpenWindow();
    const std::vector<QLineEdit*> fields = usable<QLineEdit>(window);
    if (fields.empty())
        return;
    QLineEdit* field = fields[static_cast<std::size_t>(pick(static_cast<int>(fields.size())))];
    const QString text = textToEnter(true);
    const bool replace = pick(3) != 0;
    const bool shiftInsert = pick(4) == 0;
    note("paste " + Describe(text) + " into " + NameOf(field) + (replace ? "" : " (at the caret)"));
    testing_support::focus(field);
    if (replace)
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(text);
    if (shiftInsert)
        QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
    else
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    ++counts_.pasted;
}

void Monkey::enterWithModifiers()
{
    QWidget* target = QApplication::focusWidget();
    if (!target || !IsProgramWindow(target->window()) || !target->isVisible() || pick(3) == 0) {
        QWidget* window = randomOpenWindow();
        const std::vector<QLineEdit*> fields = usable<QLineEdit>(window);
        if (fields.empty())
            return;
        target = fields[static_cast<std::size_t>(pick(static_cast<int>(fields.size())))];
        testing_support::focus(target);
    }
    const Qt::KeyboardModifiers modifiers = randomModifiers();
    const bool keypad = pick(4) == 0;
    note("Enter (modifiers " + std::to_string(static_cast<int>(modifiers) >> 25)
         + (keypad ? ", keypad" : "") + ") in " + NameOf(target));
    if (keypad)
        testing_support::pressKey(target, Qt::Key_Enter, modifiers | Qt::KeypadModifier);
    else
        testing_support::pressEnter(target, modifiers);
    ++counts_.enters;
    compareAlWithTheButton(target);
}

void Monkey::compareAlWithTheButton(QWidget* enteredIn)
{
    // Enter in the drum-core window's permeability field computes the AL the button
    // "算AL和匝数" computes first, for either core type: once the Enter has gone on to the AL
    // field, a click on the button writes the same text there.
    QWidget* window = enteredIn->window();
    if (window->objectName() != QLatin1String("Form2")
        || enteredIn->objectName() != QLatin1String("Text1(17)"))
        return;
    auto* al = window->findChild<QLineEdit*>(QStringLiteral("Text1(18)"));
    auto* button = window->findChild<QPushButton*>(QStringLiteral("Command1"));
    if (!al || !button || QApplication::focusWidget() != al || !button->isVisible())
        return;
    const QString byEnter = al->text();
    note("click Command1 after Enter in Text1(17) (AL " + Describe(byEnter) + ")");
    window->activateWindow();
    testing_support::click(button);
    ++counts_.clicks;
    ++counts_.alComparisons;
    if (al->text() != byEnter)
        failure_ = "the AL of Enter, " + Describe(byEnter) + ", differs from the button's, "
                   + Describe(al->text());
}

void Monkey::editingKey()
{
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* name;
    };
    static const Key keys[] = {
        {Qt::Key_Tab, Qt::NoModifier, "Tab"},
        {Qt::Key_Tab, Qt::NoModifier, "Tab"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
        {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
        {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
        {Qt::Key_Delete, Qt::NoModifier, "Delete"},
        {Qt::Key_Home, Qt::NoModifier, "Home"},
        {Qt::Key_End, Qt::NoModifier, "End"},
        {Qt::Key_Left, Qt::ShiftModifier, "Shift+Left"},
        {Qt::Key_Right, Qt::NoModifier, "Right"},
        {Qt::Key_Up, Qt::NoModifier, "Up"},
        {Qt::Key_Down, Qt::NoModifier, "Down"},
        {Qt::Key_PageDown, Qt::NoModifier, "PageDown"},
        {Qt::Key_Escape, Qt::NoModifier, "Escape"},
        {Qt::Key_Space, Qt::NoModifier, "Space"},
        {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
        {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Z"},
        {Qt::Key_Y, Qt::ControlModifier, "Ctrl+Y"},
        {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"},
        {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
        {Qt::Key_V, Qt::ControlModifier, "Ctrl+V"},
        {Qt::Key_Backspace, Qt::ControlModifier, "Ctrl+Backspace"},
        {Qt::Key_F4, Qt::NoModifier, "F4"},
        {Qt::Key_Down, Qt::AltModifier, "Alt+Down"},
    };
    const Key& k = keys[pick(static_cast<int>(std::size(keys)))];
    QWidget* target = QApplication::focusWidget();
    if (!target || !IsProgramWindow(target->window()) || !target->isVisible()) {
        QWidget* window = randomOpenWindow();
        window->activateWindow();
        target = window->focusWidget() ? window->focusWidget() : window;
    }
    note(std::string(k.name) + " in " + NameOf(target));
    testing_support::pressKey(target, k.key, k.modifiers);
    ++counts_.keys;
}

void Monkey::clickControl()
{
    QWidget* window = randomOpenWindow();
    std::vector<QWidget*> controls;
    for (auto* w : usable<QAbstractButton>(window))
        controls.push_back(w);
    for (auto* w : usable<QLabel>(window))
        controls.push_back(w);
    for (auto* w : usable<QComboBox>(window))
        controls.push_back(w);
    for (auto* w : usable<QLineEdit>(window))
        controls.push_back(w);
    for (auto* w : usable<QGroupBox>(window))
        controls.push_back(w);
    if (controls.empty())
        return;
    QWidget* control = controls[static_cast<std::size_t>(pick(static_cast<int>(controls.size())))];
    const QRect area = control->rect();
    const QPoint at(area.left() + pick(std::max(1, area.width())),
                    area.top() + pick(std::max(1, area.height())));
    const bool twice = pick(8) == 0;
    note(std::string(twice ? "double-click " : "click ") + NameOf(control));
    window->activateWindow();
    if (twice)
        QTest::mouseDClick(control, Qt::LeftButton, Qt::NoModifier, at);
    else
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
    ++counts_.clicks;
}

void Monkey::chooseFromCombo()
{
    QWidget* window = randomOpenWindow();
    const std::vector<QComboBox*> combos = usable<QComboBox>(window);
    if (combos.empty())
        return;
    QComboBox* combo = combos[static_cast<std::size_t>(pick(static_cast<int>(combos.size())))];
    if (combo->count() == 0)
        return;
    const int index = pick(combo->count());
    note("choose item " + std::to_string(index) + " of " + NameOf(combo) + " (showing "
         + Describe(combo->currentText()) + ", item " + std::to_string(combo->currentIndex())
         + ")");
    // Opens the drop-down list and clicks the row.
    combo->showPopup();
    QApplication::processEvents();
    QAbstractItemView* view = combo->view();
    const QModelIndex row = combo->model()->index(index, combo->modelColumn());
    view->scrollTo(row);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(row).center());
    QApplication::processEvents();
    if (view->isVisible()) {
        // The list sometimes lets a click that comes at once pass (it guards against the
        // release of the click that opened it); the user clicks again a moment later.
        ++counts_.secondClicks;
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualRect(row).center());
        QApplication::processEvents();
    }
    ++counts_.comboChoices;
    if (combo->currentIndex() != index || combo->currentText() != combo->itemText(index))
        failure_ = "the list choice did not take: " + NameOf(combo) + " shows "
                   + Describe(combo->currentText()) + ", item "
                   + std::to_string(combo->currentIndex());
}

void Monkey::typeComboText()
{
    QWidget* window = randomOpenWindow();
    const std::vector<QComboBox*> combos = usable<QComboBox>(window);
    if (combos.empty())
        return;
    QComboBox* combo = combos[static_cast<std::size_t>(pick(static_cast<int>(combos.size())))];
    QString text;
    if (combo->count() > 0 && pick(2) == 0) {
        // A list entry typed out, whole or in part.
        text = combo->itemText(pick(combo->count()));
        text = text.left(1 + pick(static_cast<int>(text.size())));
    } else {
        text = textToEnter(false);
    }
    text.replace(QLatin1Char('n'), QLatin1Char('x')).replace(QLatin1Char('N'), QLatin1Char('X'));
    note("type " + Describe(text) + " into the combo " + NameOf(combo));
    testing_support::focus(combo);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : combo, Qt::Key_A,
                    Qt::ControlModifier);
    testing_support::typeText(combo, text);
    ++counts_.comboTexts;
}

void Monkey::walkTheDrumCore()
{
    // The way the frame's tooltip tells: the dimensions and the permeability typed (as numbers,
    // now and then full-width ones), Enter in the permeability field, and the button.
    QWidget* window = nullptr;
    for (QWidget* w : openWindows())
        if (w->objectName() == QLatin1String("Form2"))
            window = w;
    if (!window) {
        chooseCalculator();
        return;
    }
    static const char* const numbers[] = {"8",   "3.5", "10",   "6.3",    "500", "2300", "12.7",
                                          "0.5", "25",  "１０", "３．５", "８",  "-4",   "1e3"};
    const int count = static_cast<int>(std::size(numbers));
    const std::pair<int, const char*> typed[] = {{1, numbers[pick(count)]},
                                                 {2, numbers[pick(count)]},
                                                 {4, numbers[pick(count)]},
                                                 {17, numbers[pick(count)]}};
    std::string described;
    for (const auto& [index, text] : typed)
        described += " " + std::to_string(index) + ":" + text;
    note("walk the drum-core window:" + described);
    for (const auto& [index, text] : typed)
        if (auto* field = window->findChild<QLineEdit*>(ui::groupName("Text1", index)))
            testing_support::retype(field, QString::fromUtf8(text));
    auto* permeability = window->findChild<QLineEdit*>(QStringLiteral("Text1(17)"));
    if (!permeability)
        return;
    testing_support::focus(permeability);
    testing_support::pressEnter(permeability);
    ++counts_.enters;
    compareAlWithTheButton(permeability);
}

void Monkey::chooseCalculator()
{
    const int index = pick(4);
    auto* option = main_->findChild<QRadioButton*>(ui::groupName("Option2", index));
    if (!option) {
        failure_ = "no selector option Option2(" + std::to_string(index) + ")";
        return;
    }
    note("selector Option2(" + std::to_string(index) + ")");
    main_->activateWindow();
    testing_support::click(option);
    ++counts_.selections;
}

void Monkey::closeWindow()
{
    std::vector<QWidget*> others = openWindows();
    others.erase(others.begin());  // the main window ends the program
    if (others.empty()) {
        chooseCalculator();
        return;
    }
    QWidget* window = others[static_cast<std::size_t>(pick(static_cast<int>(others.size())))];
    const bool drumCore = window->objectName() == QLatin1String("Form2");
    // How the user answers the closing question, as a user would: Yes or No clicked, or the
    // Enter or Escape key.
    struct Reply {
        const char* name;
        MessageBoxAnswer::Answer answer;
        bool yes;
    };
    static const Reply replies[] = {{"clicks Yes", MessageBoxAnswer::clickYes, true},
                                    {"clicks No", MessageBoxAnswer::clickNo, false},
                                    {"presses Enter", MessageBoxAnswer::pressEnter, true},
                                    {"presses Escape", MessageBoxAnswer::pressEscape, false}};
    const Reply& reply = replies[pick(4)];
    note("close " + NameOf(window) + (drumCore ? std::string(", the user ") + reply.name : ""));
    bool asked = false;
    {
        MessageBoxAnswer answerer(reply.answer);
        window->close();
        QApplication::processEvents();
        asked = answerer.came();
    }
    LetEventLoopRun();
    ++counts_.closes;
    if (drumCore && asked) {
        ++(reply.yes ? counts_.answeredYes : counts_.answeredNo);
    }
    if (drumCore && !asked)
        failure_ = "closing the drum-core window asked nothing";
    if (!drumCore && asked)
        failure_ = "closing the conductor window asked a question";
}

bool Monkey::step()
{
    failure_.clear();
    const int roll = pick(100);
    if (roll < 28)
        typeInField();
    else if (roll < 38)
        pasteInField();
    else if (roll < 54)
        enterWithModifiers();
    else if (roll < 68)
        editingKey();
    else if (roll < 82)
        clickControl();
    else if (roll < 86)
        chooseFromCombo();
    else if (roll < 90)
        typeComboText();
    else if (roll < 95)
        chooseCalculator();
    else if (roll < 97)
        walkTheDrumCore();
    else
        closeWindow();
    ClosePopups();
    LetEventLoopRun();
    std::string last = recent_.empty() ? std::string("nothing") : recent_.back();
    if (!failure_.empty()) {
        ADD_FAILURE() << failure_ << " after " << last << "\nmonkey seed " << seed_
                      << " (repeat with MAGCALC_MONKEY_SEED=" << seed_ << ")\nrecent actions:\n"
                      << recentActions();
        return false;
    }
    return checkState(last);
}

bool Monkey::checkState(const std::string& after)
{
    std::string problem;
    std::map<QString, int> shown;  // by window name
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!IsProgramWindow(top))
            continue;
        if (top->isVisible()) {
            ++shown[top->objectName()];
            if (!top->isEnabled())
                problem += top->objectName().toStdString() + " is disabled\n";
        }
        for (QLineEdit* field : top->findChildren<QLineEdit*>())
            if (MentionsInfinityOrNan(field->text()))
                problem += NameOf(field) + " in " + top->objectName().toStdString() + " shows "
                           + Describe(field->text()) + "\n";
        if (top->objectName() == QLatin1String("Form3")) {
            problem += CheckAcRatio(top);
            WatchAcRatio(top);
        }
        for (QComboBox* combo : top->findChildren<QComboBox*>())
            for (int i = 0; i < combo->count(); ++i)
                if (MentionsInfinityOrNan(combo->itemText(i)))
                    problem += NameOf(combo) + " lists " + Describe(combo->itemText(i)) + "\n";
    }
    for (const auto& [name, count] : shown)
        if (count > 1)
            problem += name.toStdString() + " is open twice\n";
    if (auto* lm = main_->findChild<ui::Field*>(QStringLiteral("Lm"))) {
        WatchTurnLength(lm);
        const QString expected =
            TurnLengthIsEdited(lm) ? lm->property(kUserText).toString() : SettledTurnLength(lm);
        if (lm->text() != expected)
            problem +=
                "Lm shows " + Describe(lm->text()) + ", not " + Describe(expected)
                + (TurnLengthIsEdited(lm) ? " while it is edited\n" : " after its editing\n");
    }
    if (!main_->isVisible())
        problem += "the main window is not shown\n";
    if (QWidget* modal = QApplication::activeModalWidget())
        problem += "a modal window is left open: " + NameOf(modal) + "\n";
    // The event loop answers: a queued call runs at once.
    bool answered = false;
    QTimer::singleShot(0, main_, [&answered] { answered = true; });
    for (int i = 0; i < 200 && !answered; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!answered)
        problem += "the event loop does not answer\n";
    if (problem.empty())
        return true;
    failure_ = problem;
    ADD_FAILURE() << problem << "after " << after << "\nmonkey seed " << seed_
                  << " (repeat with MAGCALC_MONKEY_SEED=" << seed_ << ")\nrecent actions:\n"
                  << recentActions();
    return false;
}

}  // namespace robustness
