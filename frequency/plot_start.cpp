// SPDX-License-Identifier: GPL-3.0-or-later
#include "frequency/plot_start.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QWidget>

#include "frequency/frequency_plot.h"
#include "ui/ui_log.h"

namespace frequency {

namespace {

CreatePlotFunction create = nullptr;

CreatePlotFunction loadModule()
{
    // Tried once: a module that is missing stays missing for the program's life.
    static bool tried = false;
    if (tried)
        return create;
    tried = true;
    static QLibrary module(plotModulePath());
    if (!module.load()) {
        qCDebug(ui::uiLog) << "frequency plot: module not loaded:" << module.errorString();
        return nullptr;
    }
    create = reinterpret_cast<CreatePlotFunction>(module.resolve(kCreatePlotSymbol));
    if (!create)
        qCDebug(ui::uiLog) << "frequency plot: module without its entry point:"
                           << module.errorString();
    else
        qCDebug(ui::uiLog) << "frequency plot: module loaded from" << module.fileName();
    return create;
}

}  // namespace

QString plotModulePath()
{
#ifdef Q_OS_WIN
    return QCoreApplication::applicationDirPath() + QStringLiteral("/magcalc_plot.dll");
#else
    return QCoreApplication::applicationDirPath() + QStringLiteral("/magcalc_plot.so");
#endif
}

FrequencyPlot* createPlot(QWidget* parent)
{
    CreatePlotFunction make = loadModule();
    if (!make)
        return nullptr;
    QWidget* view = make(parent);
    auto* plot = qobject_cast<FrequencyPlot*>(view);
    if (!plot) {
        qCDebug(ui::uiLog) << "frequency plot: the module's view is not a"
                           << MAGCALC_FREQUENCY_PLOT_IID;
        delete view;
    }
    return plot;
}

bool plotModuleLoaded() { return create != nullptr; }

}  // namespace frequency
