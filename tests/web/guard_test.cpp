// SPDX-License-Identifier: GPL-3.0-or-later
// The panel guarded against its page: the maker's pages come over plain http, so whoever sits
// on the way can put any page in the panel. Such pages, served by a stand-in site, with
// clicks as a user makes them: they navigate http and https only, hand nothing to the
// desktop, show no dialog, and get every permission denied at once.
#include <QApplication>
#include <QDesktopServices>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <string>

#include "tests/support/gui_helpers.h"
#include "tests/web/stand_in_site.h"
#include "web/web_panel.h"

#if MAGCALC_WEBENGINE
using testing_support::StandInSite;
#endif

namespace {

// Fake cameras and microphones for the engine (a machine without any would answer a page's
// request "not found" before asking for the permission). Set before the engine starts.
const bool kFakeMediaDevices = [] {
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --use-fake-device-for-media-stream");
    return true;
}();

#if MAGCALC_WEBENGINE

// The addresses handed to the desktop's openers, of every scheme asked for here.
class DesktopOpeners : public QObject {
    Q_OBJECT
public:
    static QStringList schemes()
    {
        return {"http",   "https", "ssh",  "smb",  "sftp",        "ftp",    "irc", "tel",
                "mailto", "foo",   "file", "data", "view-source", "chrome", "qrc"};
    }
    DesktopOpeners()
    {
        for (const QString& scheme : schemes())
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~DesktopOpeners() override
    {
        for (const QString& scheme : schemes())
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }
};

// The dialogs that came up (each closed again at once, so that a test goes on): the engine's
// own would be modal for the whole program.
class DialogWatch : public QObject {
public:
    DialogWatch()
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                ++count;
                if (titles.size() < 3)
                    titles << dialog->windowTitle();
                dialog->close();
            }
        });
        timer_.start(50);
    }
    // What came up: how many, and the first few titles.
    std::string shown() const
    {
        return count == 0 ? ""
                          : std::to_string(count) + ": "
                                + titles.join(QStringLiteral(" | ")).toStdString();
    }

private:
    QStringList titles;
    int count = 0;
    QTimer timer_;
};

// What a page tells the site when a button is pressed on it (its path and query, as the
// browser encodes them): a beacon, which a navigation that the press sets off does not cancel.
const QByteArray kPressed = "onmousedown=\"navigator.sendBeacon('/report?pressed=' + "
                            "encodeURIComponent(location.pathname + location.search))\"";

// A window with a field and the panel, showing pages of the stand-in site.
struct PanelOnStandInSite {
    PanelOnStandInSite()
    {
        window.resize(330, 300);
        field = new QLineEdit(&window);
        field->setGeometry(10, 10, 100, 20);
        panel = new web::WebPanel(&window);
        panel->setGeometry(0, 160, 329, 137);
    }
    // Shows the page at path (the window the first time); false when it did not load.
    bool show(const QString& path, const QByteArray& html)
    {
        site.setPage(path.section(QLatin1Char('?'), 0, 0), {200, html});
        QSignalSpy finished(panel, &web::WebPanel::pageLoadFinished);
        panel->navigate(site.url(path).toString());
        if (!window.isVisible())
            testing_support::showAndWait(&window);
        return QTest::qWaitFor([&] { return !finished.isEmpty(); }, 60000)
               && finished.first().at(0).toBool();
    }
    // A left click in the middle of the page, as a user makes it. A page just loaded may not
    // take input yet on a busy machine: the user clicks again, until the page has told the site
    // (a request starting with seen; by default kPressed's, of the page on show).
    void clickPage(QString seen = {})
    {
        if (seen.isEmpty())
            seen = QStringLiteral("/report?pressed=")
                   + QString::fromLatin1(QUrl::toPercentEncoding(
                       panel->shownUrl().toString(QUrl::RemoveScheme | QUrl::RemoveAuthority)));
        QWidget* view = panel->browser();
        QWidget* drawing = view->focusProxy() ? view->focusProxy() : view;
        for (int click = 0; click < 10 && site.waitForRequest(seen, 0).isEmpty(); ++click) {
            QTest::mouseClick(drawing, Qt::LeftButton, Qt::NoModifier, drawing->rect().center());
            (void)site.waitForRequest(seen, 2000);
        }
        EXPECT_FALSE(site.waitForRequest(seen, 0).isEmpty()) << "the page saw no click";
    }
    DialogWatch dialogs;
    StandInSite site;
    QWidget window;
    QLineEdit* field;
    web::WebPanel* panel;
};

// One page element filling the panel, which a click sets off.
struct SchemeCase {
    const char* address;
    const char* how;  // "link", "blank" (a link for a new window) or "script" (a click handler)
};

QByteArray schemePage(const SchemeCase& c)
{
    const QByteArray fill =
        "style=\"display:block;position:fixed;left:0;top:0;width:100vw;height:100vh\"";
    const QByteArray address = QByteArray(c.address).toPercentEncoding(":/?=@.,;+&");
    QByteArray element;
    if (std::string(c.how) == "link")
        element = "<a " + fill + " href=\"" + address + "\">link</a>";
    else if (std::string(c.how) == "blank")
        element = "<a " + fill + " target=\"_blank\" href=\"" + address + "\">link</a>";
    else
        element = "<div " + fill + " onclick=\"location.href='" + address + "'\">script</div>";
    return "<html><body style=\"margin:0\" " + kPressed + ">" + element + "</body></html>";
}

const SchemeCase kOtherSchemes[] = {SchemeCase{"ssh://user@127.0.0.1/", "link"},
                                    SchemeCase{"smb://127.0.0.1/share", "blank"},
                                    SchemeCase{"sftp://127.0.0.1/etc/passwd", "script"},
                                    SchemeCase{"ftp://127.0.0.1/file", "link"},
                                    SchemeCase{"irc://127.0.0.1/chan", "blank"},
                                    SchemeCase{"tel:+861234567", "script"},
                                    SchemeCase{"mailto:a@b.example", "link"},
                                    SchemeCase{"mailto:a@b.example", "script"},
                                    SchemeCase{"foo:bar", "blank"},
                                    SchemeCase{"foo:bar", "script"},
                                    SchemeCase{"ssh://127.0.0.1/", "script"},
                                    SchemeCase{"file:///etc/passwd", "link"},
                                    SchemeCase{"file:///etc/passwd", "script"},
                                    SchemeCase{"data:text/html,<h1>x</h1>", "link"},
                                    SchemeCase{"view-source:http://127.0.0.1/", "link"},
                                    SchemeCase{"chrome://version", "script"},
                                    SchemeCase{"qrc:/", "link"}};

// One panel for every case (each a page of its own): a click that would hand the address on
// does so at once.
TEST(PageAddress, OfAnotherSchemeIsNeitherFollowedNorHandedToTheDesktop)
{
    PanelOnStandInSite p;
    int n = 0;
    for (const SchemeCase& c : kOtherSchemes) {
        SCOPED_TRACE(std::string(c.how) + " " + c.address);
        ASSERT_TRUE(p.show(QStringLiteral("/case?n=%1").arg(++n), schemePage(c)));
        const QUrl page = p.panel->shownUrl();
        DesktopOpeners opened;
        p.clickPage();
        QTest::qWait(600);
        EXPECT_TRUE(opened.urls.isEmpty()) << opened.urls.value(0).toString().toStdString();
        EXPECT_EQ(p.panel->shownUrl(), page);
        EXPECT_FALSE(p.panel->showsLink());
        EXPECT_EQ(p.dialogs.shown(), "");
    }
}

// Links of the web itself are followed inside the panel, a new window's link too.
TEST(PageAddress, OfTheWebIsFollowedInsideThePanel)
{
    PanelOnStandInSite p;
    int n = 0;
    for (const char* how : {"link", "blank", "script"}) {
        SCOPED_TRACE(how);
        const QUrl next = p.site.url(QStringLiteral("/next%1").arg(++n));
        p.site.setPage(next.path(), {200, "<h1>Next</h1>"});
        const QByteArray address = next.toEncoded();
        ASSERT_TRUE(
            p.show(QStringLiteral("/case%1").arg(n), schemePage({address.constData(), how})));
        DesktopOpeners opened;
        // Until the next page has loaded: its end would otherwise count as the next case's.
        QSignalSpy loaded(p.panel, &web::WebPanel::pageLoadFinished);
        p.clickPage();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return p.panel->shownUrl() == next && !loaded.isEmpty(); }, 20000))
            << p.panel->shownUrl().toString().toStdString();
        EXPECT_TRUE(opened.urls.isEmpty());
    }
}

// The page's answers, as it reported them to the site ("/report?name=answer").
std::string reported(StandInSite& site, const QString& name, int timeoutMs = 10000)
{
    const QString request =
        site.waitForRequest(QStringLiteral("/report?") + name + QLatin1Char('='), timeoutMs);
    return request.isEmpty() ? "(no answer)"
                             : QUrlQuery(QUrl(request).query())
                                   .queryItemValue(name, QUrl::FullyDecoded)
                                   .toStdString();
}

const QByteArray kReport = "<script>function report(name, value) { fetch('/report?' + name + '=' + "
                           "encodeURIComponent(value)); }"
                           "</script>";

// An alert in a loop, a question, a prompt asking for a password: the program shows none of
// them, stays usable, and the page gets its answers at once.
TEST(PageDialogs, AreNotShownAndAnsweredNo)
{
    PanelOnStandInSite p;
    p.site.setPage(QStringLiteral("/report"), {204, ""});
    ASSERT_TRUE(
        p.show(QStringLiteral("/dialogs"),
               kReport
                   + "<body><script>"
                     "report('confirm', confirm('Continue?'));"
                     "report('prompt', String(prompt('Password for 127.0.0.1:', 'secret')));"
                     "var i = 0; for (; i < 200; ++i) alert('x' + i);"
                     "report('alerts', i);"
                     "</script></body>"));
    EXPECT_EQ(reported(p.site, "confirm"), "false");
    EXPECT_EQ(reported(p.site, "prompt"), "null");
    EXPECT_EQ(reported(p.site, "alerts"), "200");
    EXPECT_EQ(p.dialogs.shown(), "");
    testing_support::retype(p.field, "12");
    EXPECT_EQ(p.field->text(), "12");
}

// A page that would not be left: the panel goes to its next page without asking.
TEST(PageDialogs, LeavingAPageIsNotQuestioned)
{
    PanelOnStandInSite p;
    ASSERT_TRUE(
        p.show(QStringLiteral("/stay"),
               "<body style=\"height:100vh\" " + kPressed
                   + "><script>"
                     "window.addEventListener('beforeunload', function (e) { e.preventDefault(); "
                     "e.returnValue = 'Stay'; });"
                     "</script><p>Stay here</p></body>"));
    p.clickPage();  // the page has been used: the engine would ask now
    QTest::qWait(200);
    ASSERT_TRUE(p.show(QStringLiteral("/next"), "<h1>Next</h1>"));
    EXPECT_EQ(p.panel->shownUrl(), p.site.url(QStringLiteral("/next")));
    EXPECT_EQ(p.dialogs.shown(), "");
}

// Each permission a page can ask for is denied straight away (no request is left pending).
TEST(PagePermissions, AreDeniedAtOnce)
{
    PanelOnStandInSite p;
    p.site.setPage(QStringLiteral("/report"), {204, ""});
    ASSERT_TRUE(p.show(
        QStringLiteral("/ask"),
        kReport
            + "<body style=\"margin:0;height:100vh\"><script>"
              "function denied(name) { return function (e) { report(name, 'denied ' + (e && "
              "(e.name || e.code))); }; }"
              "function granted(name) { return function () { report(name, 'granted'); }; }"
              "Notification.requestPermission().then(function (r) { report('notifications', r); });"
              "navigator.geolocation.getCurrentPosition(granted('geolocation'), "
              "denied('geolocation'));"
              "navigator.mediaDevices.getUserMedia({audio: true}).then(granted('microphone'), "
              "denied('microphone'));"
              "navigator.mediaDevices.getUserMedia({video: true}).then(granted('camera'), "
              "denied('camera'));"
              "document.addEventListener('pointerlockchange', granted('pointer'));"
              "document.addEventListener('pointerlockerror', denied('pointer'));"
              "document.body.addEventListener('click', function () {"
              "  report('clicked', 1);"
              "  navigator.mediaDevices.getDisplayMedia({video: true}).then(granted('screen'), "
              "denied('screen'));"
              "  document.body.requestPointerLock();"
              "});"
              "</script></body>"));
    p.clickPage(QStringLiteral("/report?clicked="));  // what needs a user's gesture
    EXPECT_EQ(reported(p.site, "clicked"), "1");
    EXPECT_EQ(reported(p.site, "notifications"), "denied");
    EXPECT_EQ(reported(p.site, "geolocation"), "denied 1");  // PERMISSION_DENIED
    EXPECT_EQ(reported(p.site, "microphone"), "denied NotAllowedError");
    EXPECT_EQ(reported(p.site, "camera"), "denied NotAllowedError");
    EXPECT_EQ(reported(p.site, "screen"), "denied NotAllowedError");
    EXPECT_EQ(reported(p.site, "pointer"), "denied undefined");
    EXPECT_EQ(p.dialogs.shown(), "");
}

#else

TEST(PanelGuard, NeedsTheWebEngine) { GTEST_SKIP() << "built without a web engine"; }

#endif

}  // namespace

#if MAGCALC_WEBENGINE
#include "guard_test.moc"
#endif
