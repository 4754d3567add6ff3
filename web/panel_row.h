// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every window's web panel stands in its layout table as a Kind::Panel row; the table's
// builder (ui/, which knows nothing of the web) makes a plain placeholder there, and this
// puts the panel in its place: same parent, rectangle and object name, the layout's entry
// pointing at the panel from then on.

#include "ui/layout_table.h"

namespace web {

class WebPanel;

WebPanel* fillPanelRow(ui::Layout& layout, const char* name = "WebBrowser1");

}  // namespace web
