#pragma once
// The web panel of every window: shows one page of the maker's site. The window navigates it
// once, as the last step of its load; links clicked inside the page are followed by the panel.

#include <QUrl>
#include <QWidget>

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

signals:
    void urlChanged(const QUrl& url);

private:
    QUrl url_;
};

}  // namespace web
