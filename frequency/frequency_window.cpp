// SPDX-License-Identifier: GPL-3.0-or-later
#include "frequency/frequency_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTableWidgetItem>

#include <cmath>

#include "frequency/frequency_plot.h"
#include "frequency/plot_start.h"
#include "numeric/checked.h"
#include "ui/colours.h"
#include "ui/field_text.h"
#include "ui/tool_window.h"
#include "ui/value_table.h"

namespace frequency {

namespace {

const char* const kPlotName = "FrequencyPlot";

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The plot is a chart to a screen reader, named and described by the window.
QAccessibleInterface* plotAccessible(const QString&, QObject* object)
{
    auto* w = qobject_cast<QWidget*>(object);
    if (w && w->objectName() == QLatin1String(kPlotName) && w->property("magcalcPlot").toBool())
        return new QAccessibleWidget(w, QAccessible::Chart);
    return nullptr;
}

void installPlotAccessibility()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(plotAccessible);
        installed = true;
    }
}

// Where accessibility is on, Qt makes a widget's interface as the widget is made, before the
// window could mark it as the plot: that one (a plain client area) is dropped, and the next
// question makes the chart's.
void becomeChart(QWidget* plot)
{
    plot->setProperty("magcalcPlot", true);
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(plot);
    if (made && made->role() != QAccessible::Chart)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

QString plotName() { return QString::fromUtf8("频率特性曲线"); }

}  // namespace

FrequencyWindow::FrequencyWindow(const StartValues& start, QWidget* owner) : QWidget(owner)
{
    // A tool window of its owner: above it, and gone with it.
    ui::setupToolWindow(this, "FrequencyWindow", QString::fromUtf8("频率特性"), kWindowWidthTwips,
                        kWindowHeightTwips);
    layout_ = buildFrequencyLayout(this);
    c_ = frequencyControls(layout_);

    installPlotAccessibility();
    plot_ = createPlot(this);
    QWidget* plotWidget = nullptr;
    if (plot_) {
        plotWidget = plot_->widget();
        plotWidget->setObjectName(QLatin1String(kPlotName));
        becomeChart(plotWidget);
        plotWidget->setAccessibleName(plotName());
        plot_->setValueText([this](double hz) { return valueTextAt(hz); });
    } else {
        // Without the module the table stands alone; the place says why, and so does the
        // button that has no picture to save.
        auto* missing = new QLabel(QString::fromUtf8("曲线图不可用：找不到绘图模块"), this);
        missing->setAlignment(Qt::AlignCenter);
        missing->setWordWrap(true);
        plotWidget = missing;
        c_.saveImage->setEnabled(false);
        c_.saveImage->setToolTip(QString::fromUtf8("找不到绘图模块，没有可保存的图片"));
    }
    plotWidget->setObjectName(QLatin1String(kPlotName));
    plotWidget->setGeometry(plotPlace());
    layout_.add(plotWidget->objectName(), plotWidget);
    setFrequencyTabOrder(layout_);

    // The materials of the conductor window's list; its own at the opening.
    {
        const QSignalBlocker quiet(c_.material);
        for (const std::string& name : materialNames())
            c_.material->addItem(qs(name));
        material_ = start.material < std::size_t(c_.material->count()) ? start.material : 0;
        c_.material->setCurrentIndex(int(material_));
    }
    // The conductor window's values as they stood; the window's own defaults for the rest.
    const QSignalBlocker quietFields[] = {
        QSignalBlocker(c_.diameter),  QSignalBlocker(c_.length),
        QSignalBlocker(c_.frequency), QSignalBlocker(c_.strandDiameter),
        QSignalBlocker(c_.strands),   QSignalBlocker(c_.foilThickness),
    };
    c_.diameter->setText(start.diameter);
    if (!start.length.isEmpty())
        c_.length->setText(start.length);
    c_.frequency->setText(start.frequencyKHz);
    c_.strandDiameter->setText(start.strandDiameter);
    c_.strands->setText(start.strands);
    c_.foilThickness->setText(start.foilThickness);
    for (QLineEdit* field : findChildren<QLineEdit*>())
        field->setCursorPosition(0);

    // The table: Ctrl+C and its menu copy it; the menu also saves.
    auto* copy = new QAction(QString::fromUtf8("复制表格"), c_.table);
    copy->setObjectName(QStringLiteral("copyTable"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(copy, &QAction::triggered, this, &FrequencyWindow::copyTable);
    c_.table->addAction(copy);
    c_.table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(c_.table, &QWidget::customContextMenuRequested, this, [this, copy](const QPoint& at) {
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(copy);
        menu->addSeparator();
        menu->addAction(c_.saveCsv->text(), this, &FrequencyWindow::saveCsv);
        menu->addAction(c_.saveImage->text(), this, &FrequencyWindow::saveImage)
            ->setEnabled(c_.saveImage->isEnabled());
        menu->popup(c_.table->viewport()->mapToGlobal(at));
    });

    connectHandlers();
    // The colours follow the theme, now and whenever it changes.
    ui::followPalette(this, [this](QWidget*, const QPalette& palette) {
        applyPalette(palette);
        recompute();
    });
    c_.diameter->setFocus(Qt::OtherFocusReason);
}

FrequencyWindow::~FrequencyWindow()
{
    // As in the other windows: no handler runs on a window that is half gone.
    for (QObject* control : findChildren<QObject*>())
        QObject::disconnect(control, nullptr, this, nullptr);
}

void FrequencyWindow::connectHandlers()
{
    // Every key in every field recomputes.
    for (ui::Field* field : {c_.diameter, c_.length, c_.temperature, c_.frequency, c_.layers,
                             c_.porosity, c_.strandDiameter, c_.strands, c_.foilThickness})
        connect(field, &QLineEdit::textChanged, this, &FrequencyWindow::recompute);
    connect(c_.material, &QComboBox::editTextChanged, this, &FrequencyWindow::onMaterialText);
    connect(c_.material, &QComboBox::activated, this, &FrequencyWindow::onMaterialText);
    connect(c_.saveCsv, &QPushButton::clicked, this, &FrequencyWindow::saveCsv);
    connect(c_.saveImage, &QPushButton::clicked, this, &FrequencyWindow::saveImage);
}

void FrequencyWindow::onMaterialText()
{
    // A text that names no material keeps the one before, as in the conductor window.
    const int row = c_.material->findText(c_.material->currentText(), Qt::MatchExactly);
    if (row >= 0)
        material_ = std::size_t(row);
    recompute();
}

Inputs FrequencyWindow::inputs() const
{
    Inputs in;
    in.diameterMm = ui::readField(c_.diameter);
    in.material = material_;
    in.lengthM = ui::readField(c_.length);
    in.workingKHz = ui::readField(c_.frequency);
    in.temperatureC = ui::readField(c_.temperature);
    in.layers = ui::readField(c_.layers);
    in.porosity = ui::readField(c_.porosity);
    in.strandDiameterMm = ui::readField(c_.strandDiameter);
    in.strands = ui::readField(c_.strands);
    in.foilThicknessMm = ui::readField(c_.foilThickness);
    return in;
}

void FrequencyWindow::recompute()
{
    Inputs in;
    try {
        in = inputs();
    } catch (const numeric::Fault&) {
        // A number beyond a double's range: nothing to draw, as for any other bad input.
        in.diameterMm = 0.0;
    }
    drawPlot(in);
    fillTable(in);
}

void FrequencyWindow::applyPalette(const QPalette& p)
{
    Colours& k = colours_;
    k.ground = p.color(QPalette::Window);
    k.plotGround = p.color(QPalette::Base);
    k.text = p.color(QPalette::WindowText);
    k.grid = ui::readableOn(p.color(QPalette::Mid), k.plotGround, 1.6);
    // Curves need 3:1 against their ground to be seen (WCAG's graphical objects).
    auto curve = [&](const char* name) {
        return ui::readableOn(QColor(QLatin1String(name)), k.plotGround, 3.0);
    };
    k.exact = curve("#1f6fb4");
    k.ring = curve("#e07b10");
    k.dowell = curve("#2a9d3a");
    k.litz = curve("#8d5cc4");
    k.foil = curve("#a5694f");
    k.depth = curve("#d03030");
    k.radius = curve("#808080");
    k.marker = ui::readableOn(k.text, k.plotGround, 4.5);
}

void FrequencyWindow::drawPlot(const Inputs& in)
{
    const std::optional<std::string> wrong = problem(in);
    const std::string description = plotDescription(in);
    if (!plot_)
        return;
    const Range range = plotRange(in);
    PlotData data;
    data.fromHz = range.fromHz;
    data.toHz = range.toHz;
    for (double hz : decades(range))
        data.decadeLabels.append(qs(frequencyText(hz)));
    data.frequencyTitle = QString::fromUtf8("频率 f (Hz，对数刻度)");
    data.ratioTitle = QString::fromUtf8("交直流电阻比 Rac/Rdc");
    data.depthTitle = QString::fromUtf8("趋肤深度 δ (mm)");
    data.ground = colours_.ground;
    data.plotGround = colours_.plotGround;
    data.text = colours_.text;
    data.grid = colours_.grid;
    if (wrong) {
        data.emptyText = qs(*wrong);
    } else {
        const std::vector<Values> rows = sweep(in, curveFrequencies(range));
        auto curve = [](const char* name, const QColor& colour, bool dashed = false,
                        qreal width = 2.0) {
            return PlotCurve{QString::fromUtf8(name), colour, dashed, width, {}};
        };
        PlotCurve exact = curve("精确", colours_.exact);
        PlotCurve ring = curve("环形近似", colours_.ring, true);
        PlotCurve dowell = curve("Dowell", colours_.dowell);
        dowell.name += QString::fromUtf8(" %1 层").arg(std::lround(in.layers));
        PlotCurve litz = curve("多股线", colours_.litz);
        PlotCurve foil = curve("铜皮", colours_.foil);
        PlotCurve depth = curve("趋肤深度 δ", colours_.depth);
        // The plot draws over the logarithm of the frequency.
        for (const Values& v : rows) {
            const double x = std::log10(v.frequencyHz);
            exact.points.append({x, v.racRdc});
            if (v.racRdcSpec)
                ring.points.append({x, *v.racRdcSpec});
            if (v.racRdcDowell)
                dowell.points.append({x, *v.racRdcDowell});
            if (v.racRdcLitz)
                litz.points.append({x, *v.racRdcLitz});
            if (v.racRdcFoil)
                foil.points.append({x, *v.racRdcFoil});
            if (v.skinDepthMm > 0)
                depth.points.append({x, v.skinDepthMm});
        }
        // The ring value first, so that the exact curve is drawn over it where they meet.
        data.ratioCurves = {ring, exact, dowell};
        if (hasLitz(in))
            data.ratioCurves.append(litz);
        if (hasFoil(in))
            data.ratioCurves.append(foil);
        const double radius = in.diameterMm / 2;
        PlotCurve radiusLine = curve("半径", colours_.radius, true, 1.5);
        radiusLine.name += QString::fromUtf8(" %1 mm").arg(
            qs(numeric::NumberToText(numeric::RoundHalfEven(radius, 3))));
        radiusLine.points = {{std::log10(range.fromHz), radius}, {std::log10(range.toHz), radius}};
        data.depthCurves = {depth, radiusLine};
        if (const double f = in.workingKHz * 1000; f > 0) {
            // Top to bottom of any ratio scale; the plot cuts it at its edges.
            PlotCurve marker = curve("工作频率", colours_.marker, false, 1.5);
            marker.name += QLatin1Char(' ') + qs(frequencyText(f));
            marker.points = {{std::log10(f), 1e-3}, {std::log10(f), 1e12}};
            data.ratioMarkers = {marker};
        }
    }
    plot_->show(data);
    plot_->widget()->setAccessibleDescription(qs(description));
}

QString FrequencyWindow::valueTextAt(double hz) const
{
    Inputs in;
    try {
        in = inputs();
    } catch (const numeric::Fault&) {
        return {};
    }
    if (problem(in))
        return {};
    const std::vector<Values> at = sweep(in, {hz});
    if (at.empty())
        return {};
    const Values& v = at.front();
    auto fixed = [](double x) { return qs(numeric::FormatFixed(x, "0.000")); };
    QStringList lines;
    lines << QString::fromUtf8("f = %1").arg(qs(frequencyText(hz)));
    lines << QString::fromUtf8("Rac/Rdc 精确 %1").arg(fixed(v.racRdc));
    if (v.racRdcSpec)
        lines << QString::fromUtf8("Rac/Rdc 环形近似 %1").arg(fixed(*v.racRdcSpec));
    if (v.racRdcDowell)
        lines << QString::fromUtf8("Rac/Rdc Dowell %1").arg(fixed(*v.racRdcDowell));
    if (v.racRdcLitz)
        lines << QString::fromUtf8("Rac/Rdc 多股线 %1").arg(fixed(*v.racRdcLitz));
    if (v.racRdcFoil)
        lines << QString::fromUtf8("Rac/Rdc 铜皮 %1").arg(fixed(*v.racRdcFoil));
    lines << QString::fromUtf8("趋肤深度 %1 mm").arg(fixed(v.skinDepthMm));
    return lines.join(QLatin1Char('\n'));
}

void FrequencyWindow::fillTable(const Inputs& in)
{
    QTableWidget* t = c_.table;
    const std::vector<Column> cols = columns(in);
    const std::vector<TableRow> rows = problem(in) ? std::vector<TableRow>{} : tableRows(in);
    QStringList headers;
    for (const Column& col : cols)
        headers << qs(col.header);
    // Rewriting only what changed keeps a screen reader's place in the table.
    if (t->columnCount() != int(cols.size()))
        t->setColumnCount(int(cols.size()));
    for (int i = 0; i < headers.size(); ++i)
        if (!t->horizontalHeaderItem(i) || t->horizontalHeaderItem(i)->text() != headers[i])
            t->setHorizontalHeaderItem(i, new QTableWidgetItem(headers[i]));
    if (t->rowCount() != int(rows.size()))
        t->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const QString what = qs(rows[r].what);
        if (!t->verticalHeaderItem(r) || t->verticalHeaderItem(r)->text() != what)
            t->setVerticalHeaderItem(r, new QTableWidgetItem(what));
        const std::vector<std::string> texts = cells(in, rows[r].values);
        for (int col = 0; col < int(texts.size()); ++col) {
            const QString text = qs(texts[col]);
            // A screen reader reads a row of a table whole, without its headers: each cell
            // says its own, and the first one the row's too ("10 Hz，频率 (Hz) 10").
            QString spoken = headers[col] + QLatin1Char(' ') + text;
            if (col == 0)
                spoken = what + QString::fromUtf8("，") + spoken;
            QTableWidgetItem* item = t->item(r, col);
            if (!item) {
                item = new QTableWidgetItem(text);
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                item->setData(Qt::AccessibleTextRole, spoken);
                t->setItem(r, col, item);
            } else if (item->text() != text || item->data(Qt::AccessibleTextRole) != spoken) {
                item->setText(text);
                item->setData(Qt::AccessibleTextRole, spoken);
            }
        }
    }
}

void FrequencyWindow::copyTable()
{
    const QTableWidget* t = c_.table;
    QStringList header{QString::fromUtf8("行")};
    for (int col = 0; col < t->columnCount(); ++col)
        header << t->horizontalHeaderItem(col)->text();
    QList<QStringList> rows;
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList row{t->verticalHeaderItem(r)->text()};
        for (int col = 0; col < t->columnCount(); ++col)
            row << (t->item(r, col) ? t->item(r, col)->text() : QString());
        rows << row;
    }
    auto* data = new QMimeData;
    data->setText(ui::tablePlainText(header, rows));
    data->setHtml(ui::tableHtml(windowTitle(), header, rows));
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

QFileDialog* FrequencyWindow::saveDialog(const char* objectName, const QString& caption,
                                         const QStringList& filters, const QString& fileName)
{
    auto* dialog = new QFileDialog(this, caption);
    dialog->setObjectName(QLatin1String(objectName));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(filters);
    // The folder saved into last, else the user's documents.
    static QString lastFolder;
    dialog->setDirectory(lastFolder.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                             : lastFolder);
    dialog->selectFile(fileName);
    connect(dialog, &QFileDialog::fileSelected, dialog,
            [](const QString& path) { lastFolder = QFileInfo(path).absolutePath(); });
    return dialog;
}

void FrequencyWindow::saveCsv()
{
    QFileDialog* dialog =
        saveDialog("SaveCsvDialog", QString::fromUtf8("保存CSV"),
                   {QString::fromUtf8("CSV 文件 (*.csv)")}, QString::fromUtf8("频率特性.csv"));
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        Inputs in;
        try {
            in = inputs();
        } catch (const numeric::Fault&) {
            in.diameterMm = 0.0;
        }
        if (const std::optional<std::string> wrong = problem(in)) {
            QMessageBox* box = new QMessageBox(
                QMessageBox::Warning, QString::fromUtf8("保存CSV"),
                QString::fromUtf8("没有可保存的数值：%1").arg(qs(*wrong)), QMessageBox::Ok, this);
            box->setObjectName(QStringLiteral("SaveFailedMessage"));
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
            return;
        }
        writeFile(path, QByteArray::fromStdString(csv(in)), QString::fromUtf8("CSV 文件"));
    });
    dialog->open();
}

void FrequencyWindow::saveImage()
{
    if (!plot_)
        return;
    QStringList filters;
    const QList<QByteArray> formats = plot_->imageFormats();
    for (const QByteArray& format : formats)
        filters << QString::fromUtf8("%1 图片 (*.%2)")
                       .arg(QString::fromLatin1(format.toUpper()), QString::fromLatin1(format));
    QFileDialog* dialog = saveDialog("SaveImageDialog", QString::fromUtf8("保存图片"), filters,
                                     QString::fromUtf8("频率特性.png"));
    dialog->setDefaultSuffix(QStringLiteral("png"));
    connect(dialog, &QFileDialog::filterSelected, dialog,
            [dialog, formats, filters](const QString& f) {
                const int i = filters.indexOf(f);
                if (i >= 0)
                    dialog->setDefaultSuffix(QString::fromLatin1(formats[i]));
            });
    connect(dialog, &QFileDialog::fileSelected, this, [this, formats](const QString& path) {
        // The file's own suffix says the format; any other gets a PNG.
        QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
        if (!formats.contains(format))
            format = "png";
        writeFile(path, plot_->image(format), QString::fromUtf8("图片"));
    });
    dialog->open();
}

bool FrequencyWindow::writeFile(const QString& path, const QByteArray& bytes, const QString& what)
{
    QSaveFile file(path);
    bool written =
        !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    written = written && file.commit();
    if (!written) {
        file.cancelWriting();
        const QString reason =
            bytes.isEmpty() ? QString::fromUtf8("没有可写的内容") : file.errorString();
        auto* box = new QMessageBox(
            QMessageBox::Warning, QString::fromUtf8("保存失败"),
            QString::fromUtf8("无法将%1写入“%2”：%3。\n\n已有的文件和本窗口的数值均未改动，"
                              "请另选一个位置保存。")
                .arg(what, QDir::toNativeSeparators(path), reason),
            QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("SaveFailedMessage"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
    return written;
}

}  // namespace frequency
