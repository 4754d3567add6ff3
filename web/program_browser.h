// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program asks of the browser module's view: the one contract between the program,
// which never links the web engine, and the module, which does. The module's view implements
// it and declares it (Q_INTERFACES); the program reaches it with qobject_cast. Header only: the
// module and the program both compile it, neither exports anything of it.

#include <QUrl>
#include <QtPlugin>

#include <functional>

class QWidget;

namespace web {

// How a page load ended.
enum class PageLoad {
    Shown,        // the page is shown (a page the server sent with an error status below 500 too)
    Unreachable,  // the site could not be reached: no network, an unknown name, a refused or
                  // broken connection, or the server answered with an error status (500 and up)
    Other,        // stopped or refused (by the panel's own rules among others): nothing to retry
};

class ProgramBrowser {
public:
    // What the view reports, each called on the GUI thread; an empty handler is not called.
    struct Handlers {
        std::function<void()> loadStarted;
        std::function<void(PageLoad)> loadFinished;
        // The page's process ended abnormally (crashed or killed): the view stays empty until
        // it loads a page again.
        std::function<void()> pageProcessDied;
    };

    virtual ~ProgramBrowser() = default;

    virtual void setHandlers(Handlers handlers) = 0;
    virtual void load(const QUrl& url) = 0;
    // Shows nothing, and forgets what it showed (the address shown becomes empty): what the
    // panel hides behind its link is no page for a screen reader either.
    virtual void clear() = 0;
    // The address shown (a link followed inside the view included); empty before the first load.
    virtual QUrl shownUrl() const = 0;
    // The process that draws the page (0 while there is none).
    virtual qint64 pageProcessId() const = 0;
    // The view itself.
    virtual QWidget* widget() = 0;
};

// The module's entry point: makes a view inside parent. The first call starts the engine.
using CreateBrowserFunction = QWidget* (*)(QWidget* parent);
inline constexpr char kCreateBrowserSymbol[] = "magcalc_create_browser";

}  // namespace web

#define MAGCALC_PROGRAM_BROWSER_IID "magcalc.web.ProgramBrowser/1"
Q_DECLARE_INTERFACE(web::ProgramBrowser, MAGCALC_PROGRAM_BROWSER_IID)
