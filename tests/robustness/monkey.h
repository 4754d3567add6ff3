// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A seeded random user: thousands of actions across the three windows, the way a user works
// them (typing key by key, pasting, Enter with modifiers, Tab, clicks on every option and
// button, list choices and typed combo texts, opening, closing and reopening windows and
// answering the drum-core window's closing question both ways). After every action it checks
// that no field shows an infinity or a not-a-number text, that no question is left open and
// that the event loop still answers; that Lm, once its editing has ended, shows the number
// the user's text (read in its ASCII form where it was typed full-width) is; that the AC
// ratio the program writes is never below 1, and 1 once the skin depth reaches the radius;
// and now and then, after Enter in the drum-core window's permeability field, that the button
// "算AL和匝数" gives the same AL.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

class MainWindow;

namespace robustness {

// Takes the addresses the program hands to the desktop, so that no browser starts.
class AddressSink : public QObject {
    Q_OBJECT
public:
    AddressSink();
    ~AddressSink() override;
    int opened = 0;

public slots:
    void open(const QUrl& url);
};

// The seed of a run: MAGCALC_MONKEY_SEED (a number, or "random"), else `fallback`.
std::uint64_t SeedFromEnvironment(std::uint64_t fallback);
// A count from the environment variable `name`, else `fallback`.
int CountFromEnvironment(const char* name, int fallback);

// Stops the process with a message when one action takes longer than `limit`: a hang guard,
// no measure of speed.
class HangGuard {
public:
    explicit HangGuard(std::chrono::seconds limit);
    ~HangGuard();
    void beginAction(const std::string& description);

private:
    struct State;
    State* state_;
};

class Monkey {
public:
    Monkey(MainWindow* main, std::uint64_t seed);

    // One random action, then the checks. Returns false once a check failed (reported
    // through gtest with the seed and the recent actions).
    bool step();
    int bigPastes() const { return megabytePastes_ + longPastes_; }
    // How often each kind of action ran, and the closing questions answered each way.
    struct Counts {
        int typed = 0, pasted = 0, enters = 0, keys = 0, clicks = 0, comboChoices = 0,
            comboTexts = 0, selections = 0, closes = 0, answeredYes = 0, answeredNo = 0,
            secondClicks = 0, alComparisons = 0;
    };
    const Counts& counts() const { return counts_; }
    const std::string& lastFailure() const { return failure_; }
    std::string recentActions() const;

    // The checks alone (also run after each step).
    bool checkState(const std::string& after);

    void setHangGuard(HangGuard* guard) { guard_ = guard; }

private:
    // The windows of the program that are open now (main first).
    std::vector<QWidget*> openWindows() const;
    QWidget* randomOpenWindow();
    template <class T>
    std::vector<T*> usable(QWidget* window) const;  // visible and enabled controls

    void note(std::string description);

    void typeInField();
    void pasteInField();
    void enterWithModifiers();
    void compareAlWithTheButton(QWidget* enteredIn);
    void editingKey();
    void clickControl();
    void chooseFromCombo();
    void typeComboText();
    void walkTheDrumCore();
    void chooseCalculator();
    void closeWindow();

    QString textToEnter(bool pasting);
    Qt::KeyboardModifiers randomModifiers();
    int pick(int count);

    MainWindow* main_;
    std::uint64_t seed_;
    std::mt19937_64 rng_;
    std::deque<std::string> recent_;
    std::string failure_;
    int actions_ = 0;
    int megabytePastes_ = 0;
    int longPastes_ = 0;
    HangGuard* guard_ = nullptr;
    Counts counts_;
};

}  // namespace robustness
