#pragma once
// The web panel of every window: shows one page of the maker's site. The window navigates it
// once, as the last step of its load; links clicked inside the page are followed by the panel.
//
// The browser is made only after the panel's window has been painted for the first time, so
// a window is on the screen and answers keys before the web engine starts; an address that
// cannot be reached shows the engine's own error page. In a build without a web engine (or
// when the browser module cannot be loaded) the panel shows the address as a link that opens
// it in the default browser.

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QLabel;

namespace web {

class WebPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QUrl url READ url NOTIFY urlChanged)
public:
    explicit WebPanel(QWidget* parent = nullptr);
    ~WebPanel() override;

    // Loads an address (a scheme-less address such as "host/path" is taken as http).
    void navigate(const QString& address);
    QUrl url() const { return url_; }

    // The engine's view once it has been made, else nullptr.
    QWidget* browser() const { return browser_; }
    // The link shown instead of a browser, else nullptr.
    QLabel* link() const { return link_; }

signals:
    void urlChanged(const QUrl& url);
    // The panel's content (browser or link) has been made.
    void started();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void waitForFirstPaint();
    void painted();
    void start();
    void queueStart();
    void waitForQuiet();
    void showLink();
    void takeKeyboardPlace(QWidget* content);

    QUrl url_;
    QPointer<QWidget> browser_;
    QLabel* link_ = nullptr;
    QPointer<QWidget> watchedWindow_;
    bool startPending_ = false;
    qint64 paintedAtMs_ = 0;
};

}  // namespace web
