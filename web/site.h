// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Addresses on the maker's site (host names set at configure time).

#include <QString>

namespace web {

QString SiteHost();
QString SiteDisplayAddress();
QString ProductFinderAddress();  // SiteHost + "/html/findtransformer.asp?type=show1", no scheme
QString HomePageAddress();       // SiteHost alone
QString
UsageStatsAddress();  // "http://" + SiteHost + "/html/softusertongji.asp?type=dr&userid=工字电感"

// Opens an address with the desktop's default handler; a scheme-less address opens as http.
// The result is not examined.
void openAddress(const QString& address);

}  // namespace web
