// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Set-up shared by the three windows: fixed-size tool windows (a small title bar with a close
// button, no minimise or maximise, no taskbar button; on Wayland maybe the program's own,
// ui/title_bar.h), and the single instance in which the main window keeps each of the other
// two. The application's own set-up is in ui/application.h.

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace ui {

// Names the window, captions it, fixes its client area (twips) and gives it the program's
// font, which a platform theme's own font does not replace. The window takes Ctrl+Shift+C:
// its values as a table on the clipboard (ui/value_table.h).
void setupToolWindow(QWidget* window, const char* objectName, const QString& caption,
                     int clientWidthTwips, int clientHeightTwips);

// Brings a window back: un-minimised, shown, raised and activated.
void bringBack(QWidget* window);

// Asks for window's activation on behalf of the window the user last gave input to (the
// question being answered): on Wayland the compositor grants it only with a token from that
// input. Elsewhere nothing is done. Whether it was asked for.
bool activateFromCurrentInput(QWidget* window);

// A window that exists at most once. show() creates it and runs its load() the first time
// (and again after it was closed, which destroys it), shows it modeless without an owner,
// and brings it to the front, un-minimised. What show() is given goes to the window's
// constructor when it makes one: state of the program that outlives the window.
template <class W> class SingleWindow {
public:
    SingleWindow() = default;
    SingleWindow(const SingleWindow&) = delete;
    SingleWindow& operator=(const SingleWindow&) = delete;
    ~SingleWindow() { delete window_.data(); }

    template <class... Args> W* show(Args&... args)
    {
        return showMade([&] { return new W(args...); });
    }
    // The same with the window made by make().
    template <class Make> W* showMade(Make make)
    {
        // A window closed a moment ago, its deletion still queued, is not shown again: it is
        // destroyed first and made afresh with its defaults.
        if (window_ && !window_->isVisible())
            QCoreApplication::sendPostedEvents(window_.data(), QEvent::DeferredDelete);
        if (!window_) {
            window_ = make();
            window_->setAttribute(Qt::WA_DeleteOnClose);
            window_->load();
        }
        // Also a window the user minimised comes back when its option is chosen again.
        bringBack(window_.data());
        return window_.data();
    }
    W* get() const { return window_.data(); }

private:
    QPointer<W> window_;
};

}  // namespace ui
