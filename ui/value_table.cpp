// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/value_table.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>

#include <algorithm>

namespace ui {

namespace {

const char* const kActionName = "copyAllValues";
const char* const kWindowEntry = "magcalcWindowMenuEntry";

QString spokenName(QWidget* control)
{
    QString name = control->accessibleName();
    if (name.isEmpty())
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control))
            name = iface->text(QAccessible::Name);
    return name;
}

// The controls directly inside container that show, in reading order: top edge, then left.
QList<QWidget*> shownChildrenInReadingOrder(const QWidget* container)
{
    QList<QWidget*> shown;
    for (QObject* child : container->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !w->isWindow() && !w->isHidden())
            shown.append(w);
    }
    std::stable_sort(shown.begin(), shown.end(), [](const QWidget* a, const QWidget* b) {
        const QPoint pa = a->pos(), pb = b->pos();
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return shown;
}

void collect(const QWidget* container, const QString& group, QList<ValueRow>& rows)
{
    for (QWidget* w : shownChildrenInReadingOrder(container)) {
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            rows.append({group, spokenName(combo), combo->currentText()});
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            rows.append({group, spokenName(edit), edit->text()});
        } else if (auto* frame = qobject_cast<QGroupBox*>(w)) {
            collect(frame, frame->title(), rows);
        } else {
            collect(w, group, rows);
        }
    }
}

QString flattened(const QString& cell)
{
    static const QRegularExpression lineBreakOrTab(
        QStringLiteral("\r\n|[\t\n\v\f\r\u0085\u2028\u2029]"));
    QString flat = cell;
    flat.replace(lineBreakOrTab, QStringLiteral(" "));
    return flat;
}

QString htmlCell(const char* tag, const QString& cell)
{
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), flattened(cell).toHtmlEscaped());
}

QString headerGroup() { return QString::fromUtf8("分组"); }
QString headerName() { return QString::fromUtf8("名称"); }
QString headerValue() { return QString::fromUtf8("数值"); }

// The menu entry of a line edit: the standard menu with the window's table last.
class CopyAllValuesMenu : public QObject {
public:
    explicit CopyAllValuesMenu(QLineEdit* edit) : QObject(edit), edit_(edit) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != edit_ || event->type() != QEvent::ContextMenu)
            return false;
        QMenu* menu = edit_->createStandardContextMenu();
        addCopyAllValuesEntry(menu, edit_);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }

private:
    QLineEdit* edit_;
};

}  // namespace

QList<ValueRow> windowValues(const QWidget* window)
{
    QList<ValueRow> rows;
    collect(window, QString(), rows);
    return rows;
}

QString tablePlainText(const QStringList& header, const QList<QStringList>& rows)
{
    auto line = [](const QStringList& cells) {
        QStringList flat;
        for (const QString& cell : cells)
            flat << flattened(cell);
        return flat.join(QLatin1Char('\t')) + QLatin1Char('\n');
    };
    QString text = line(header);
    for (const QStringList& row : rows)
        text += line(row);
    return text;
}

QString tableHtml(const QString& caption, const QStringList& header, const QList<QStringList>& rows)
{
    // A whole document with its encoding, so that a word processor reads the Chinese texts
    // right; border="1" gives the pasted table its grid.
    QString html =
        QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>\n<table border=\"1\">\n");
    html += htmlCell("caption", caption) + QLatin1Char('\n');
    auto line = [&html](const char* tag, const QStringList& cells) {
        html += QStringLiteral("<tr>");
        for (const QString& cell : cells)
            html += htmlCell(tag, cell);
        html += QStringLiteral("</tr>\n");
    };
    line("th", header);
    for (const QStringList& row : rows)
        line("td", row);
    html += QStringLiteral("</table>\n</body></html>\n");
    return html;
}

namespace {

QStringList valueHeader() { return {headerGroup(), headerName(), headerValue()}; }

QList<QStringList> valueCells(const QList<ValueRow>& rows)
{
    QList<QStringList> cells;
    for (const ValueRow& row : rows)
        cells << QStringList{row.group, row.name, row.value};
    return cells;
}

}  // namespace

QString valueTablePlainText(const QList<ValueRow>& rows)
{
    return tablePlainText(valueHeader(), valueCells(rows));
}

QString valueTableHtml(const QString& caption, const QList<ValueRow>& rows)
{
    return tableHtml(caption, valueHeader(), valueCells(rows));
}

QMimeData* valueTableMimeData(const QWidget* window)
{
    const QList<ValueRow> rows = windowValues(window);
    auto* data = new QMimeData;
    data->setText(valueTablePlainText(rows));
    data->setHtml(valueTableHtml(window->windowTitle(), rows));
    return data;
}

void copyValueTable(const QWidget* window)
{
    QGuiApplication::clipboard()->setMimeData(valueTableMimeData(window), QClipboard::Clipboard);
}

QString copyAllValuesText() { return QString::fromUtf8("复制全部数值"); }

QKeySequence copyAllValuesShortcut() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C); }

QAction* copyAllValuesAction(QWidget* window)
{
    window = window->window();
    if (auto* action =
            window->findChild<QAction*>(QLatin1String(kActionName), Qt::FindDirectChildrenOnly))
        return action;
    auto* action = new QAction(copyAllValuesText(), window);
    action->setObjectName(QLatin1String(kActionName));
    action->setShortcut(copyAllValuesShortcut());
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, window, [window] { copyValueTable(window); });
    // An action of the window itself: its shortcut is live wherever the focus is in the
    // window, and nothing shows it but the fields' menus.
    window->addAction(action);
    return action;
}

void addCopyAllValuesEntry(QMenu* menu, QWidget* field)
{
    QWidget* window = field->window();
    menu->addSeparator();
    for (QAction* action : window->actions())
        if (action->property(kWindowEntry).toBool())
            menu->addAction(action);
    menu->addAction(copyAllValuesAction(window));
}

void addWindowMenuEntry(QWidget* window, QAction* action)
{
    action->setProperty(kWindowEntry, true);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
}

void giveFramesMenus(QWidget* window)
{
    for (QGroupBox* frame : window->findChildren<QGroupBox*>()) {
        frame->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(frame, &QWidget::customContextMenuRequested, frame,
                         [frame](const QPoint& at) {
                             auto* menu = new QMenu(frame);
                             menu->setAttribute(Qt::WA_DeleteOnClose);
                             addCopyAllValuesEntry(menu, frame);
                             menu->popup(frame->mapToGlobal(at));
                         });
    }
}

void addCopyAllValuesToContextMenu(QLineEdit* edit)
{
    if (edit)
        edit->installEventFilter(new CopyAllValuesMenu(edit));
}

}  // namespace ui
