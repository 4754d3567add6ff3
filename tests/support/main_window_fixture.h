// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A freshly created, loaded and shown main window, and the ways a user works it.

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QString>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "tests/support/gui_helpers.h"
#include "tests/support/opened_addresses.h"

// One user entry: a field's whole text typed over key by key, or pasted over in one go.
struct Entry {
    const char* field;
    const char* keys;
    bool pasted = false;
};

using testing_support::OpenedAddresses;

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_ = std::make_unique<MainWindow>();
        window_->load();
        testing_support::showAndWait(window_.get());
    }
    void TearDown() override
    {
        window_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget* widget(const char* name) const
    {
        return testing_support::find<QWidget>(window_.get(), QString::fromUtf8(name));
    }
    QLineEdit* field(const char* name) const
    {
        return testing_support::find<QLineEdit>(window_.get(), QString::fromUtf8(name));
    }
    QRadioButton* option(const char* name) const
    {
        return testing_support::find<QRadioButton>(window_.get(), QString::fromUtf8(name));
    }
    std::string text(const char* name) const { return field(name)->text().toStdString(); }

    void type(const char* name, const char* keys)
    {
        testing_support::retype(field(name), QString::fromUtf8(keys));
    }
    void type(const std::vector<Entry>& entries)
    {
        for (const Entry& e : entries) {
            if (e.pasted)
                paste(e.field, QString::fromUtf8(e.keys));
            else
                type(e.field, e.keys);
        }
    }
    // Replaces a field's whole text with the clipboard's, as Ctrl+V does: one change.
    void paste(const char* name, const QString& text);
    void clickWidget(const char* name) { testing_support::click(widget(name)); }
    // The selector's choice, clicked.
    void choose(int index) { clickWidget(ui::groupName("Option2", index).toUtf8().constData()); }

    std::unique_ptr<MainWindow> window_;
};
