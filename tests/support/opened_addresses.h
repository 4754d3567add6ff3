// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Captures the addresses the program hands to the desktop instead of starting a browser.

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

namespace testing_support {

class OpenedAddresses : public QObject {
    Q_OBJECT
public:
    OpenedAddresses()
    {
        for (const char* scheme : {"http", "https", "file", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~OpenedAddresses() override
    {
        for (const char* scheme : {"http", "https", "file", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }
};

}  // namespace testing_support
