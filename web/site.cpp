// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/site.h"

#include <QDesktopServices>
#include <QUrl>

namespace web {

QString SiteHost() { return QStringLiteral(MAGCALC_SITE_HOST); }
QString SiteDisplayAddress() { return QStringLiteral(MAGCALC_SITE_DISPLAY_ADDRESS); }
QString ProductFinderAddress()
{
    return SiteHost() + QStringLiteral("/html/findtransformer.asp?type=show1");
}
QString HomePageAddress() { return SiteHost(); }
QString UsageStatsAddress()
{
    return QStringLiteral("http://") + SiteHost()
           + QStringLiteral("/html/softusertongji.asp?type=dr&userid=")
           + QString::fromUtf8("工字电感");
}

// QUrl takes an address without a scheme as a relative path; fromUserInput gives it http.
void openAddress(const QString& address)
{
    QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

}  // namespace web
