// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every calculator window is: a fixed-size tool window built from its layout table, with
// the web panel in the table's Panel row, one keyboard order, one answer to a fault in its
// handlers, and a load that ends with the panel's page. A window describes itself in one Form
// beside its layout table; its controls, bound to the table's rows, are one member of its own.
//
// A new window: its Form, layout table and controls in its own folder, a class derived from
// CalculatorWindow, and a row in the table of the selector's calculators (app/calculators.cpp).

#include <QWidget>

#include <functional>
#include <span>

#include "ui/layout_table.h"

namespace web {
class WebPanel;
}

class CalculatorWindow : public QWidget {
    Q_OBJECT
public:
    // How the window answers a fault (a division by zero, an overflow, a root of a negative
    // number) in one of its handlers. The handler always ends at the step of the fault, and what
    // it wrote before stays.
    enum class OnFault {
        Beep,      // a short beep
        Announce,  // a screen reader is told that nothing was computed; nothing on the screen
        Quiet,     // nothing
    };

    // The window as its layout file describes it.
    struct Form {
        const char* objectName;
        const char* caption;  // UTF-8
        int clientWidth;      // twips
        int clientHeight;
        // Makes the layout table's controls inside the window; the web panel then takes the
        // place of its row WebBrowser1 (web/panel_row.h).
        ui::Layout (*build)(QWidget* window);
        // The Tab key's order, by object name.
        std::span<const char* const> tabOrder;
        OnFault onFault;
    };

    // The controls outlive this part of the window while it is taken down (QWidget's
    // destructor hides them, and a line edit losing the focus can still report): none of their
    // signals reaches a handler of the window any more.
    ~CalculatorWindow() override;

    // The window's load: its own part (loadControls), then the web panel's page.
    void load();

    const Form& form() const { return form_; }

protected:
    CalculatorWindow(const Form& form, QWidget* parent);

    virtual void loadControls() {}

    const ui::Layout& layout() const { return layout_; }

    // Runs one event's computation; a fault ends it, answered as the Form says. Whether it ran
    // to its end.
    bool runHandler(const std::function<void()>& body);

private:
    const Form& form_;
    ui::Layout layout_;
    web::WebPanel* panel_ = nullptr;
};
