// SPDX-License-Identifier: GPL-3.0-or-later
// The frequency window as a user works it: opened from a conductor window by its menus and by
// Ctrl+Shift+F, its inputs taken over, typed into key by key, its table copied, saved as the
// command's CSV, its plot saved as a picture, and gone with its conductor window.
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>

#include "conductor/conductor_window.h"
#include "frequency/frequency_model.h"
#include "frequency/frequency_plot.h"
#include "frequency/frequency_window.h"
#include "frequency/plot_start.h"
#include "tests/support/gui_helpers.h"
#include "ui/colours.h"

namespace {

using namespace testing_support;
using frequency::FrequencyWindow;

QString u(const char* s) { return QString::fromUtf8(s); }

// Waits up to two seconds for a shown top-level widget.
template <class T> T* waitForTopLevel(const char* name)
{
    T* found = nullptr;
    for (int i = 0; i < 200 && !found; ++i) {
        found = qobject_cast<T*>(shownTopLevel(name));
        if (!found)
            QTest::qWait(10);
    }
    return found;
}

class FrequencyWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conductor = new ConductorWindow;
        conductor->load();
        showAndWait(conductor);
    }
    void TearDown() override
    {
        delete conductor.data();
        QApplication::processEvents();
    }

    QLineEdit* conductorField(const char* name)
    {
        return find<QLineEdit>(conductor, QString::fromLatin1(name));
    }
    void enterIn(const char* name, const char* text)
    {
        QLineEdit* f = conductorField(name);
        retype(f, QString::fromUtf8(text));
        pressEnter(f);
    }
    // Ctrl+Shift+F with the focus in one of the conductor window's fields.
    FrequencyWindow* openByShortcut(const char* from = "TxtWireD")
    {
        QLineEdit* f = conductorField(from);
        focus(f);
        QTest::keyClick(f, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QApplication::processEvents();
        return conductor->findChild<FrequencyWindow*>(QStringLiteral("FrequencyWindow"));
    }
    QLineEdit* field(FrequencyWindow* w, const char* name)
    {
        return find<QLineEdit>(w, QString::fromLatin1(name));
    }
    // A 1 mm wire at 100 kHz in the conductor window, then its frequency window.
    FrequencyWindow* openOnTheWire()
    {
        enterIn("TxtWireD", "1");
        enterIn("TxtF", "100");
        FrequencyWindow* w = openByShortcut();
        EXPECT_NE(w, nullptr);
        return w;
    }
    QTableWidget* table(FrequencyWindow* w)
    {
        return find<QTableWidget>(w, QStringLiteral("FrequencyTable"));
    }
    // The table's row whose header is what, as texts.
    QStringList row(FrequencyWindow* w, const QString& what)
    {
        QTableWidget* t = table(w);
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->verticalHeaderItem(r)->text() == what) {
                QStringList cells;
                for (int c = 0; c < t->columnCount(); ++c)
                    cells << t->item(r, c)->text();
                return cells;
            }
        return {};
    }
    QStringList rowHeaders(FrequencyWindow* w)
    {
        QTableWidget* t = table(w);
        QStringList whats;
        for (int r = 0; r < t->rowCount(); ++r)
            whats << t->verticalHeaderItem(r)->text();
        return whats;
    }
    QStringList headers(FrequencyWindow* w)
    {
        QTableWidget* t = table(w);
        QStringList h;
        for (int c = 0; c < t->columnCount(); ++c)
            h << t->horizontalHeaderItem(c)->text();
        return h;
    }

    // Checks the window's copy and its CSV save as a user works them.
    void expectCopiesItsTable(FrequencyWindow* w);
    void expectSavesTheCommandsCsv(FrequencyWindow* w);

    QPointer<ConductorWindow> conductor;
};

// The command the program itself is, run as a user runs it.
QByteArray runCommand(const QStringList& args)
{
    QProcess p;
    p.setProgram(QString::fromUtf8(MAGCALC_EXE));
    p.setArguments(args);
    p.start();
    EXPECT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Windows' C runtime ends the lines of the command's output in CR LF.
    return p.readAllStandardOutput().replace("\r\n", "\n");
}

QStringList commandArgs(const frequency::Inputs& in)
{
    QStringList args;
    for (const std::string& a : frequency::commandLine(in))
        args << QString::fromStdString(a);
    return args;
}

// Chooses a file in the window's save dialog by typing its name, then Enter.
void typeIntoSaveDialog(const char* dialogName, const QString& path)
{
    auto* dialog = waitForTopLevel<QFileDialog>(dialogName);
    ASSERT_NE(dialog, nullptr) << dialogName;
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    retype(name, path);
    pressEnter(name);
    QApplication::processEvents();
}

// Ctrl+C in the table: its rows on the clipboard as tab-separated lines and as HTML.
void FrequencyWindowTest::expectCopiesItsTable(FrequencyWindow* w)
{
    QTableWidget* t = table(w);
    focus(t);
    QApplication::clipboard()->clear();
    QTest::keyClick(t, Qt::Key_C, Qt::ControlModifier);
    QApplication::processEvents();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const QStringList lines = data->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), t->rowCount() + 1);
    EXPECT_EQ(lines[0].split(QLatin1Char('\t')).mid(1), headers(w));
    const QStringList working = row(w, u("工作频率"));
    EXPECT_TRUE(lines.contains(QStringList(u("工作频率")).join(QString()) + QLatin1Char('\t')
                               + working.join(QLatin1Char('\t'))));
    const QString html = data->html();
    EXPECT_TRUE(html.contains(u("<caption>频率特性</caption>")));
    EXPECT_TRUE(html.contains(u("<th>Rac/Rdc 精确</th>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>") + working.at(4) + QStringLiteral("</td>")));
}

// 保存CSV… writes the command's CSV for the window's inputs; a place where no file can be
// made gets a message, and nothing else changes.
void FrequencyWindowTest::expectSavesTheCommandsCsv(FrequencyWindow* w)
{
    QTemporaryDir dir;
    // A plain name: wine (the Windows build's tests) makes its files under the Unix locale's
    // encoding, which under the Windows name of a comma-decimal locale holds no Chinese.
    const QString path = dir.filePath(QStringLiteral("frequency.csv"));
    click(find<QPushButton>(w, QStringLiteral("CmdSaveCsv")));
    typeIntoSaveDialog("SaveCsvDialog", path);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly))
        << "saved: " << QDir(dir.path()).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString()
        << (shownTopLevel("SaveCsvDialog") ? " (the dialog is still open)" : "")
        << (shownTopLevel("SaveFailedMessage")
                ? qobject_cast<QMessageBox*>(shownTopLevel("SaveFailedMessage"))
                      ->text()
                      .toStdString()
                : std::string());
    EXPECT_EQ(saved.readAll(), runCommand(commandArgs(w->inputs())));

    // A place where no file can be made, not even by root (a folder that is a file): a
    // message, and nothing else changes.
    const QStringList before = row(w, u("工作频率"));
    const QString unwritable = path + QStringLiteral("/again.csv");
    click(find<QPushButton>(w, QStringLiteral("CmdSaveCsv")));
    typeIntoSaveDialog("SaveCsvDialog", unwritable);
    auto* box = waitForTopLevel<QMessageBox>("SaveFailedMessage");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(QDir::toNativeSeparators(unwritable)));
    box->button(QMessageBox::Ok)->click();
    QApplication::processEvents();
    ASSERT_TRUE(saved.seek(0));
    EXPECT_EQ(saved.readAll(), runCommand(commandArgs(w->inputs())));
    EXPECT_EQ(row(w, u("工作频率")), before);
    EXPECT_EQ(field(w, "TxtWireD")->text(), u("1"));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(FrequencyWindowTest, OpensOnceByShortcutAndRaisesTheSameWindow)
{
    FrequencyWindow* w = openByShortcut();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->windowTitle(), u("频率特性"));
    EXPECT_FALSE(w->isModal());
    // Again from another field: the same window, still one.
    FrequencyWindow* again = openByShortcut("TxtF");
    EXPECT_EQ(again, w);
    EXPECT_EQ(conductor->findChildren<FrequencyWindow*>().size(), 1);
}

TEST_F(FrequencyWindowTest, FieldAndFrameMenusOpenIt)
{
    // A field's own menu: the entry right before the copy entry, which stays the last.
    QLineEdit* d = conductorField("TxtWireD");
    focus(d);
    QMenu* menu = openContextMenu(d);
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            texts << a->text();
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts.mid(texts.size() - 2), (QStringList{u("频率特性…"), u("复制全部数值")}));
    menu->close();
    QApplication::processEvents();

    // A frame's menu, right-clicked on its ground; choosing the entry opens the window.
    auto* frame = find<QGroupBox>(conductor, QStringLiteral("Frame4"));
    QMenu* frameMenu = openContextMenu(frame, QPoint(frame->width() - 4, frame->height() - 4));
    ASSERT_NE(frameMenu, nullptr);
    QAction* open = nullptr;
    for (QAction* a : frameMenu->actions())
        if (a->text() == u("频率特性…"))
            open = a;
    chooseMenuEntry(frameMenu, open);
    auto* w = conductor->findChild<FrequencyWindow*>(QStringLiteral("FrequencyWindow"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(FrequencyWindowTest, TakesOverTheConductorWindowsValuesThenKeepsItsOwn)
{
    enterIn("TxtWireD", "1");
    enterIn("TxtWireLeng", "2");
    enterIn("TxtF", "100");
    chooseComboItem(find<QComboBox>(conductor, QStringLiteral("CmbWire")), 1);  // aluminium
    click(find<QRadioButton>(conductor, QStringLiteral("Option1")));
    retype(conductorField("TxtLitzD"), QStringLiteral("0.1"));
    FrequencyWindow* w = openByShortcut();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(field(w, "TxtWireD")->text(), u("1"));
    EXPECT_EQ(find<QComboBox>(w, QStringLiteral("CmbWire"))->currentText(), u("铝线"));
    EXPECT_EQ(field(w, "TxtWireLeng")->text(), u("2"));
    EXPECT_EQ(field(w, "TxtF")->text(), u("100"));
    EXPECT_EQ(field(w, "TxtLitzD")->text(), u("0.1"));
    EXPECT_EQ(field(w, "TxtLitzP")->text(), u("100"));
    EXPECT_EQ(field(w, "TxtFoilTh")->text(), QString());
    EXPECT_EQ(field(w, "TxtTemp")->text(), u("20"));
    EXPECT_EQ(field(w, "TxtLayers")->text(), u("1"));
    EXPECT_EQ(field(w, "TxtPorosity")->text(), u("1"));
    EXPECT_TRUE(headers(w).contains(u("Rac/Rdc 多股线")));

    // From now on its own: a new diameter in the conductor window does not reach it.
    enterIn("TxtWireD", "2");
    EXPECT_EQ(field(w, "TxtWireD")->text(), u("1"));
}

TEST_F(FrequencyWindowTest, EveryKeyRecomputesTheTableAsTheCommandDoes)
{
    enterIn("TxtWireD", "0.5");
    FrequencyWindow* w = openByShortcut();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(row(w, u("工作频率")).isEmpty());
    // The working frequency, key by key: 2, 25, 250 kHz; each key gives its row.
    QLineEdit* f = field(w, "TxtF");
    focus(f);
    for (const char* typed : {"2", "25", "250"}) {
        typeText(f, QString::fromLatin1(typed).right(1));
        const QStringList cells = row(w, u("工作频率"));
        ASSERT_FALSE(cells.isEmpty()) << typed;
        const double hz = QString::fromLatin1(typed).toDouble() * 1000;
        EXPECT_EQ(cells.first().toDouble(), hz);
        // The command for the same inputs at that frequency writes the same cells.
        QStringList args = commandArgs(w->inputs());
        const int from = args.indexOf(QStringLiteral("--from"));
        args.remove(from, 6);  // --from, --to, --points with their values
        args << QStringLiteral("--frequency") << QString::number(hz, 'g', 17);
        const QList<QByteArray> lines = runCommand(args).split('\n');
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(QString::fromUtf8(lines[1]).split(QLatin1Char(',')), cells) << typed;
    }
    // Layers and a foil add their columns and change Dowell's column at once.
    const QString dowellOne = row(w, u("工作频率")).at(7);
    retype(field(w, "TxtLayers"), QStringLiteral("3"));
    EXPECT_NE(row(w, u("工作频率")).at(7), dowellOne);
    retype(field(w, "TxtFoilTh"), QStringLiteral("0.1"));
    EXPECT_EQ(headers(w).last(), u("Rac/Rdc 铜皮"));
    EXPECT_FALSE(row(w, u("工作频率")).last().isEmpty());
}

TEST_F(FrequencyWindowTest, TableHoldsDecadesAndWhereTheRatioPassesOneTenthAndTwo)
{
    FrequencyWindow* w = openOnTheWire();
    ASSERT_NE(w, nullptr);
    QTableWidget* t = table(w);
    const QStringList whats = rowHeaders(w);
    for (const char* decade : {"10 Hz", "100 Hz", "1 kHz", "10 kHz", "100 kHz", "1 MHz", "10 MHz"})
        EXPECT_TRUE(whats.contains(u(decade))) << decade;
    ASSERT_TRUE(whats.contains(u("Rac/Rdc = 1.1")));
    ASSERT_TRUE(whats.contains(u("Rac/Rdc = 2")));
    // In order of frequency, and the exact ratio is what the row says where it passes.
    double previous = 0;
    for (int r = 0; r < t->rowCount(); ++r) {
        const double hz = t->item(r, 0)->text().toDouble();
        EXPECT_GE(hz, previous);
        previous = hz;
    }
    EXPECT_NEAR(row(w, u("Rac/Rdc = 1.1")).at(4).toDouble(), 1.1, 1e-6);
    EXPECT_NEAR(row(w, u("Rac/Rdc = 2")).at(4).toDouble(), 2.0, 1e-6);
    // A working frequency above 10 MHz widens the range to its decade.
    retype(field(w, "TxtF"), QStringLiteral("30000"));
    EXPECT_TRUE(rowHeaders(w).contains(u("100 MHz")));
}

TEST_F(FrequencyWindowTest, CopiesItsTableAsTabsAndHtml)
{
    FrequencyWindow* w = openOnTheWire();
    ASSERT_NE(w, nullptr);
    expectCopiesItsTable(w);
}

TEST_F(FrequencyWindowTest, SavesTheCommandsCsvAndTellsOfAnUnwritablePlace)
{
    FrequencyWindow* w = openOnTheWire();
    ASSERT_NE(w, nullptr);
    expectSavesTheCommandsCsv(w);
}

// The plot saved through its dialog as path (its suffix says the format); the file's bytes.
QByteArray savePlot(FrequencyWindow* w, const QString& path)
{
    click(find<QPushButton>(w, QStringLiteral("CmdSaveImage")));
    typeIntoSaveDialog("SaveImageDialog", path);
    QFile saved(path);
    EXPECT_TRUE(saved.open(QIODevice::ReadOnly)) << path.toStdString();
    return saved.readAll();
}

// A folder for the saved pictures: MAGCALC_SCREENSHOT_DIR where it is set (to look at them;
// what an earlier run left there is removed first, lest the dialog ask to replace it), else
// one of its own.
struct PictureFolder {
    QTemporaryDir temporary;
    QString path(const char* name) const
    {
        const QByteArray kept = qgetenv("MAGCALC_SCREENSHOT_DIR");
        if (kept.isEmpty())
            return temporary.filePath(QString::fromLatin1(name));
        const QString path = QString::fromLocal8Bit(kept) + QStringLiteral("/frequency-")
                             + QString::fromLatin1(name);
        QFile::remove(path);
        return path;
    }
};

// A line of the plot as Qt Charts holds it: its colour and where its points lie in the view's
// pixels, and which of them lie inside the plot area.
struct ChartLine {
    QString name;
    QColor colour;
    bool dashed = false;
    QList<QPointF> at;
    QList<bool> inside;
};

QList<ChartLine> chartLines(QWidget* plot)
{
    auto* view = qobject_cast<QChartView*>(plot);
    EXPECT_NE(view, nullptr);
    if (!view)
        return {};
    QChart* chart = view->chart();
    QList<ChartLine> lines;
    for (QAbstractSeries* s : chart->series()) {
        auto* series = qobject_cast<QLineSeries*>(s);
        if (!series || !series->isVisible())
            continue;
        ChartLine line{
            series->name(), series->pen().color(), series->pen().style() != Qt::SolidLine, {}, {}};
        for (const QPointF& p : series->points()) {
            const QPointF inChart = chart->mapToPosition(p, series);
            line.at << view->viewportTransform().map(chart->mapToScene(inChart));
            line.inside << chart->plotArea().adjusted(-0.5, -0.5, 0.5, 0.5).contains(inChart);
        }
        lines << line;
    }
    return lines;
}

// What an SVG document holds, read as XML: its frame, its texts, and every stroked line with
// its vertices in the document's coordinates. Each number must read as a number in the C
// locale's form (a decimal comma would not).
struct SvgContent {
    QString error;
    QString width, height, viewBox, title, description;
    QStringList texts;
    struct Stroke {
        QString colour;
        bool dashed = false;
        QList<QPointF> points;
    };
    QList<Stroke> strokes;
    QStringList badNumbers;
};

SvgContent readSvg(const QByteArray& bytes)
{
    SvgContent svg;
    auto numbers = [&svg](QString text) {
        QList<double> values;
        for (const QChar c : {u'M', u'L', u'C', u','})
            text.replace(c, QLatin1Char(' '));
        for (const QString& token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            bool ok = false;
            values << token.toLatin1().toDouble(&ok);
            if (!ok)
                svg.badNumbers << token;
        }
        return values;
    };
    auto pairs = [](const QList<double>& v) {
        QList<QPointF> points;
        for (qsizetype i = 0; i + 1 < v.size(); i += 2)
            points << QPointF(v[i], v[i + 1]);
        return points;
    };
    QXmlStreamReader xml(bytes);
    QStringList open;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const QString name = xml.name().toString();
        for (const char* attribute : {"x", "y", "width", "height", "stroke-width", "font-size",
                                      "opacity", "stroke-opacity", "fill-opacity"})
            if (a.hasAttribute(QLatin1String(attribute)))
                numbers(a.value(QLatin1String(attribute)).toString());
        if (name == QLatin1String("svg")) {
            svg.width = a.value(QLatin1String("width")).toString();
            svg.height = a.value(QLatin1String("height")).toString();
            svg.viewBox = a.value(QLatin1String("viewBox")).toString();
        } else if (name == QLatin1String("title") && svg.title.isNull()) {
            svg.title = xml.readElementText();
        } else if (name == QLatin1String("desc")) {
            svg.description = xml.readElementText();
        } else if (name == QLatin1String("text")) {
            svg.texts << xml.readElementText();
        } else if (name == QLatin1String("polyline") || name == QLatin1String("path")
                   || name == QLatin1String("polygon")) {
            const QString geometry =
                a.value(QLatin1String(name == QLatin1String("path") ? "d" : "points")).toString();
            QList<QPointF> points = pairs(numbers(geometry));
            if (a.hasAttribute(QLatin1String("transform"))) {
                QString m = a.value(QLatin1String("transform")).toString();
                m.remove(QLatin1String("matrix(")).remove(QLatin1Char(')'));
                const QList<double> t = numbers(m);
                if (t.size() == 6)
                    for (QPointF& p : points)
                        p = QTransform(t[0], t[1], t[2], t[3], t[4], t[5]).map(p);
            }
            const QString stroke = a.value(QLatin1String("stroke")).toString();
            if (!stroke.isEmpty() && stroke != QLatin1String("none"))
                svg.strokes << SvgContent::Stroke{
                    stroke, a.hasAttribute(QLatin1String("stroke-dasharray")), points};
        }
    }
    if (xml.hasError())
        svg.error = xml.errorString();
    return svg;
}

TEST_F(FrequencyWindowTest, SavesThePlotAsPngAndSvg)
{
    FrequencyWindow* w = openOnTheWire();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->plot(), nullptr) << "the plot module did not load";
    retype(field(w, "TxtFoilTh"), QStringLiteral("0.2"));  // one more curve
    QWidget* plot = w->plot()->widget();
    EXPECT_EQ(w->plot()->imageFormats(), (QList<QByteArray>{"png", "svg"}));
    PictureFolder folder;

    QImage png;
    ASSERT_TRUE(png.loadFromData(savePlot(w, folder.path("plot.png")), "PNG"));
    // Twice the plot's pixels: sharp on a screen at 200 %.
    EXPECT_EQ(png.size(), plot->size() * 2);

    const SvgContent svg = readSvg(savePlot(w, folder.path("plot.svg")));
    ASSERT_TRUE(svg.error.isEmpty()) << svg.error.toStdString();
    EXPECT_TRUE(svg.badNumbers.isEmpty()) << svg.badNumbers.join(QLatin1Char(' ')).toStdString();
    // The plot's size on screen, one unit a pixel; its name and description as a screen
    // reader has them.
    EXPECT_EQ(svg.width, QString::number(plot->width()));
    EXPECT_EQ(svg.height, QString::number(plot->height()));
    EXPECT_EQ(svg.viewBox, QStringLiteral("0 0 %1 %2").arg(plot->width()).arg(plot->height()));
    EXPECT_EQ(svg.title, plot->accessibleName());
    EXPECT_FALSE(svg.title.isEmpty());
    EXPECT_EQ(svg.description, plot->accessibleDescription());
    EXPECT_TRUE(svg.description.startsWith(u("100 kHz 时 Rac/Rdc")));

    // Every text the chart shows, whole, as text: the titles of its scales, the labels of the
    // frequency scale and the legend.
    auto* view = qobject_cast<QChartView*>(plot);
    ASSERT_NE(view, nullptr);
    QStringList shown;
    for (QAbstractAxis* axis : view->chart()->axes())
        if (axis->isVisible()) {
            shown << axis->titleText();
            if (auto* categories = qobject_cast<QCategoryAxis*>(axis))
                shown << categories->categoriesLabels();
        }
    for (QLegendMarker* marker : view->chart()->legend()->markers())
        shown << marker->label();
    ASSERT_GE(shown.size(), 10);
    for (const QString& text : shown)
        EXPECT_TRUE(svg.texts.contains(text)) << text.toStdString();

    // Every line in its colour and dash, through the points where the chart puts them: each
    // point a vertex of a stroke of that colour, within a fraction of a pixel.
    const QList<ChartLine> lines = chartLines(plot);
    ASSERT_GE(lines.size(), 6);
    for (const ChartLine& line : lines) {
        const QString colour = line.colour.name();
        QList<QPointF> vertices;
        bool dashed = false;
        for (const SvgContent::Stroke& s : svg.strokes)
            if (s.colour == colour) {
                vertices << s.points;
                dashed = dashed || s.dashed;
            }
        ASSERT_FALSE(vertices.isEmpty())
            << line.name.toStdString() << " in " << colour.toStdString();
        EXPECT_EQ(dashed, line.dashed) << line.name.toStdString();
        int missed = 0;
        for (const QPointF& p : line.at) {
            double nearest = 1e300;
            for (const QPointF& v : vertices)
                nearest = std::min(nearest, QLineF(p, v).length());
            if (nearest > 0.5)
                ++missed;
        }
        EXPECT_EQ(missed, 0) << line.name.toStdString() << ": " << line.at.size() << " points";
    }
}

// The SVG drawn by another renderer (librsvg's) looks like the PNG the window draws itself:
// the same colours in the same places, give or take the edges of the strokes and the glyphs.
TEST_F(FrequencyWindowTest, TheSavedSvgDrawsAsThePng)
{
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    if (rsvg.isEmpty())
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not here to draw the SVG";
    FrequencyWindow* w = openOnTheWire();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->plot(), nullptr) << "the plot module did not load";
    retype(field(w, "TxtFoilTh"), QStringLiteral("0.2"));
    QWidget* plot = w->plot()->widget();
    PictureFolder folder;
    QImage png;
    ASSERT_TRUE(png.loadFromData(savePlot(w, folder.path("plot.png")), "PNG"));
    const QString svg = folder.path("plot.svg"), drawnPath = folder.path("plot-drawn.png");
    savePlot(w, svg);
    QProcess draw;
    draw.start(rsvg, {QStringLiteral("-w"), QString::number(png.width()), QStringLiteral("-h"),
                      QString::number(png.height()), QStringLiteral("-o"), drawnPath, svg});
    ASSERT_TRUE(draw.waitForFinished(60000));
    ASSERT_EQ(draw.exitCode(), 0) << draw.readAllStandardError().toStdString();
    QImage drawn(drawnPath);
    ASSERT_EQ(drawn.size(), png.size());
    // Both on the plot's ground (rsvg leaves what is not drawn transparent).
    auto flat = [&](const QImage& image) {
        QImage out(image.size(), QImage::Format_RGB32);
        out.fill(w->palette().color(QPalette::Window));
        QPainter(&out).drawImage(0, 0, image);
        return out;
    };
    const QImage a = flat(png), b = flat(drawn);

    // At the plot's own size, the mean difference of the channels is small.
    const QImage small1 = a.scaled(plot->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage small2 = b.scaled(plot->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double sum = 0;
    for (int y = 0; y < small1.height(); ++y)
        for (int x = 0; x < small1.width(); ++x) {
            const QColor p = small1.pixelColor(x, y), q = small2.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green())
                   + std::abs(p.blue() - q.blue());
        }
    const double mean = sum / (3.0 * small1.width() * small1.height());
    EXPECT_LT(mean, 4.0);

    // Each curve's colour covers the same pixels in both, within three pixels.
    auto near = [](const QColor& c, const QColor& to) {
        return std::max({std::abs(c.red() - to.red()), std::abs(c.green() - to.green()),
                         std::abs(c.blue() - to.blue())})
               <= 40;
    };
    auto mask = [&](const QImage& image, const QColor& colour) {
        QList<QPoint> points;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (near(image.pixelColor(x, y), colour))
                    points << QPoint(x, y);
        return points;
    };
    auto covered = [](const QList<QPoint>& from, const QImage& in, auto&& isColour) {
        int found = 0;
        for (const QPoint& p : from) {
            bool hit = false;
            for (int dy = -3; dy <= 3 && !hit; ++dy)
                for (int dx = -3; dx <= 3 && !hit; ++dx) {
                    const QPoint q = p + QPoint(dx, dy);
                    hit = in.rect().contains(q) && isColour(in.pixelColor(q));
                }
            found += hit;
        }
        return from.isEmpty() ? 0.0 : double(found) / from.size();
    };
    int curves = 0;
    for (const ChartLine& line : chartLines(plot)) {
        if (line.colour.hsvSaturation() < 80)
            continue;  // the radius and the working frequency share their grey with texts
        ++curves;
        const auto isColour = [&](const QColor& c) { return near(c, line.colour); };
        const QList<QPoint> inPng = mask(a, line.colour), inSvg = mask(b, line.colour);
        const std::string what = line.name.toStdString();
        EXPECT_GT(inPng.size(), 200) << what;
        EXPECT_GT(covered(inPng, b, isColour), 0.9) << what;
        EXPECT_GT(covered(inSvg, a, isColour), 0.9) << what;
    }
    EXPECT_GE(curves, 4);
}

// Where the plot module is missing the window still works: a note in the plot's place,
// which a screen reader reads; the table, its copy and its CSV as always; no picture to save,
// and the button says why. The window looks for the module beside the program: this test
// runs itself again from a copy of this program in a folder without it.
TEST_F(FrequencyWindowTest, WorksWithoutItsPlotModule)
{
    if (QFileInfo::exists(frequency::plotModulePath())) {
        QTemporaryDir dir;
        const QString self = QCoreApplication::applicationFilePath();
        const QString copy = dir.filePath(QFileInfo(self).fileName());
        ASSERT_TRUE(QFile::copy(self, copy));
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(copy,
                  {QStringLiteral("--gtest_filter=FrequencyWindowTest.WorksWithoutItsPlotModule")});
        ASSERT_TRUE(run.waitForFinished(120000));
        const std::string out = run.readAll().toStdString();
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << out;
        EXPECT_EQ(run.exitCode(), 0) << out;
        EXPECT_NE(out.find("[       OK ] FrequencyWindowTest.WorksWithoutItsPlotModule"),
                  std::string::npos)
            << out;
        return;
    }
    FrequencyWindow* w = openOnTheWire();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->plot(), nullptr);
    auto* note = find<QLabel>(w, QStringLiteral("FrequencyPlot"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), u("曲线图不可用：找不到绘图模块"));
    // In the window, clear of the table, its text whole.
    const QRect place(note->mapTo(w, QPoint(0, 0)), note->size());
    EXPECT_TRUE(w->rect().contains(place));
    EXPECT_FALSE(place.intersects(QRect(table(w)->mapTo(w, QPoint(0, 0)), table(w)->size())));
    EXPECT_GE(note->width(), note->sizeHint().width());
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(note);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->text(QAccessible::Name), note->text());
    EXPECT_FALSE(spoken->state().invisible);

    // The table follows the keys, and copies and saves as with a plot.
    retype(field(w, "TxtF"), QStringLiteral("250"));
    ASSERT_FALSE(row(w, u("工作频率")).isEmpty());
    EXPECT_EQ(row(w, u("工作频率")).first().toDouble(), 250000.0);
    expectCopiesItsTable(w);
    expectSavesTheCommandsCsv(w);

    // Nothing to save as a picture: the button is off and says why, so is the table's entry.
    auto* saveImage = find<QPushButton>(w, QStringLiteral("CmdSaveImage"));
    EXPECT_FALSE(saveImage->isEnabled());
    EXPECT_FALSE(saveImage->toolTip().isEmpty());
    QTableWidget* t = table(w);
    QMenu* menu = openContextMenu(t->viewport());
    ASSERT_NE(menu, nullptr);
    bool listed = false;
    for (QAction* a : menu->actions())
        if (a->text() == saveImage->text()) {
            listed = true;
            EXPECT_FALSE(a->isEnabled());
        }
    EXPECT_TRUE(listed);
    menu->close();
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
}

TEST_F(FrequencyWindowTest, ClosesWithItsConductorWindow)
{
    conductor->setAttribute(Qt::WA_DeleteOnClose);  // as the main window shows it
    QPointer<FrequencyWindow> w = openByShortcut();
    ASSERT_FALSE(w.isNull());
    conductor->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_TRUE(conductor.isNull());
    EXPECT_TRUE(w.isNull());
}

TEST_F(FrequencyWindowTest, ScreenReadersGetTheTablesHeadersAndThePlotsDescription)
{
    FrequencyWindow* w = openOnTheWire();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->plot(), nullptr);
    QAccessibleInterface* plot = QAccessible::queryAccessibleInterface(w->plot()->widget());
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->role(), QAccessible::Chart);
    EXPECT_EQ(plot->text(QAccessible::Name), u("频率特性曲线"));
    // A 1 mm copper wire at 100 kHz and 20 degrees, computed apart with mpmath in 30 digits:
    // delta = sqrt(rho / (pi f mu0)) = 0.210542 mm, 1/2 Re[a I0(a) / I1(a)] = 1.440802 for
    // a = (1 + j) r / delta.
    EXPECT_EQ(plot->text(QAccessible::Description),
              u("100 kHz 时 Rac/Rdc 1.441，趋肤深度 0.211 mm"));

    QAccessibleInterface* t = QAccessible::queryAccessibleInterface(table(w));
    ASSERT_NE(t, nullptr);
    QAccessibleTableInterface* cells = t->tableInterface();
    ASSERT_NE(cells, nullptr);
    QAccessibleInterface* cell = cells->cellAt(0, 4);
    ASSERT_NE(cell, nullptr);
    QAccessibleTableCellInterface* c = cell->tableCellInterface();
    ASSERT_NE(c, nullptr);
    // Qt makes the header cells afresh for each question and leaves them to the asker (its
    // bridge to the bus registers them, which makes them the cache's to delete).
    auto headerNames = [](QList<QAccessibleInterface*> cells) {
        QStringList names;
        for (QAccessibleInterface* cell : cells) {
            names << cell->text(QAccessible::Name);
            QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(cell));
        }
        return names;
    };
    EXPECT_EQ(headerNames(c->columnHeaderCells()), QStringList(u("Rac/Rdc 精确")));
    EXPECT_EQ(headerNames(c->rowHeaderCells()), QStringList(u("10 Hz")));
}

// The plot as it shows on a light and on a dark palette: its ground is the palette's, its
// texts and curves stand out from it.
TEST_F(FrequencyWindowTest, PlotReadsOnLightAndDarkPalettes)
{
    const QPalette original = QApplication::palette();
    struct Scheme {
        const char* name;
        QColor window, text, base;
    };
    const Scheme schemes[] = {
        {"light", QColor(0xef, 0xef, 0xef), QColor(Qt::black), QColor(Qt::white)},
        {"dark", QColor(0x2d, 0x2d, 0x2d), QColor(0xee, 0xee, 0xee), QColor(0x1e, 0x1e, 0x1e)},
    };
    FrequencyWindow* w = openOnTheWire();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->plot(), nullptr);
    retype(field(w, "TxtFoilTh"), QStringLiteral("0.2"));  // a fourth curve
    for (const Scheme& s : schemes) {
        QPalette p = original;
        p.setColor(QPalette::Window, s.window);
        p.setColor(QPalette::WindowText, s.text);
        p.setColor(QPalette::Base, s.base);
        p.setColor(QPalette::Text, s.text);
        p.setColor(QPalette::Mid, s.text == QColor(Qt::black) ? QColor(0xa0, 0xa0, 0xa0)
                                                              : QColor(0x60, 0x60, 0x60));
        QApplication::setPalette(p);
        QApplication::processEvents();
        const QImage shot = w->plot()->widget()->grab().toImage();
        // Drawn at the screen's own resolution (sharp at 150 and 200 %), not scaled up.
        EXPECT_EQ(shot.size(), w->plot()->widget()->size() * w->devicePixelRatioF());
        if (const QByteArray out = qgetenv("MAGCALC_SCREENSHOT_DIR"); !out.isEmpty()) {
            shot.save(QString::fromLocal8Bit(out) + QStringLiteral("/frequency-plot-")
                      + QString::fromLatin1(s.name) + QStringLiteral(".png"));
            w->grab().save(QString::fromLocal8Bit(out) + QStringLiteral("/frequency-window-")
                           + QString::fromLatin1(s.name) + QStringLiteral(".png"));
        }
        // Count the pixels of each kind: the plot's ground, and pixels that stand out from it
        // by at least 3:1 (curves, texts, markers).
        int ground = 0, standingOut = 0;
        QHash<QRgb, int> strong;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // The ground, give or take the blend of a scaled screen's fractional pixels.
                if (ui::contrastRatio(c, s.base) < 1.1)
                    ++ground;
                else if (ui::contrastRatio(c, s.base) >= 3.0) {
                    ++standingOut;
                    if (c.saturation() > 80)
                        ++strong[c.rgb()];
                }
            }
        const int all = shot.width() * shot.height();
        EXPECT_GT(ground, all / 3) << s.name;
        EXPECT_GT(standingOut, all / 100) << s.name;
        // At least four curves in colours of their own, each drawn along a good length.
        int colours = 0;
        for (int n : strong)
            if (n > 150)
                ++colours;
        EXPECT_GE(colours, 4) << s.name;
    }
    QApplication::setPalette(original);
}

}  // namespace
