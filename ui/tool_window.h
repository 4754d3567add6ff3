// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Set-up shared by the three windows: fixed-size tool windows (a small title bar with a close
// button, no minimise or maximise, no taskbar button), and the single instance in which the
// main window keeps each of the other two.

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

class QApplication;

namespace ui {

// Names the window, captions it, fixes its client area (twips) and gives it the program's
// font, which a platform theme's own font does not replace. The window takes Ctrl+Shift+C:
// its values as a table on the clipboard (ui/value_table.h).
void setupToolWindow(QWidget* window, const char* objectName, const QString& caption,
                     int clientWidthTwips, int clientHeightTwips);

// Application-wide set-up: the program's font, Qt's own texts (context menus, the buttons of
// message boxes) in Chinese whatever the desktop's language, the desktop entry and the icon.
void setupApplication(QApplication& app);

// The face the fixed layouts were drawn for: 12 pixels high, with the Chinese captions.
QFont programFont();

// Whether Qt's own texts were found in Chinese (a missing file leaves them in English).
bool qtTextsInChinese();

// The folder the program reads its pictures from: the folder of the executable, without a
// trailing separator. Tests point it at a folder of their own.
QString programFolder();
void setProgramFolder(const QString& folder);

// A window that exists at most once. show() creates it and runs its load() the first time
// (and again after it was closed, which destroys it), shows it modeless without an owner,
// and brings it to the front. What show() is given goes to the window's constructor when it
// makes one: state of the program that outlives the window.
template <class W>
class SingleWindow {
public:
    SingleWindow() = default;
    SingleWindow(const SingleWindow&) = delete;
    SingleWindow& operator=(const SingleWindow&) = delete;
    ~SingleWindow() { delete window_.data(); }

    template <class... Args>
    W* show(Args&... args)
    {
        // A window closed a moment ago, its deletion still queued, is not shown again: it is
        // destroyed first and made afresh with its defaults.
        if (window_ && !window_->isVisible())
            QCoreApplication::sendPostedEvents(window_.data(), QEvent::DeferredDelete);
        if (!window_) {
            window_ = new W(args...);
            window_->setAttribute(Qt::WA_DeleteOnClose);
            window_->load();
        }
        window_->show();
        window_->raise();
        window_->activateWindow();
        return window_.data();
    }
    W* get() const { return window_.data(); }

private:
    QPointer<W> window_;
};

}  // namespace ui
