#include "web/web_panel.h"

namespace web {

WebPanel::WebPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WebBrowser1"));
}

WebPanel::~WebPanel() = default;

void WebPanel::navigate(const QString& address)
{
    url_ = QUrl::fromUserInput(address);
    emit urlChanged(url_);
}

}  // namespace web
