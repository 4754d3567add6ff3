// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/panel_row.h"

#include "web/web_panel.h"

namespace web {

WebPanel* fillPanelRow(ui::Layout& layout, const char* name)
{
    const QString objectName = QString::fromUtf8(name);
    QWidget* placeholder = layout.widget(objectName);
    Q_ASSERT_X(placeholder && placeholder->parentWidget(), "web::fillPanelRow", name);
    auto* panel = new WebPanel(placeholder->parentWidget());
    panel->setObjectName(objectName);
    panel->setGeometry(placeholder->geometry());
    delete placeholder;
    layout.add(objectName, panel);
    return panel;
}

}  // namespace web
