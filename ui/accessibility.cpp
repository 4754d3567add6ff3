// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessibility.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QtGlobal>

#include "ui/field.h"
#include "ui/shape.h"

namespace ui {

namespace {

// A combo box that speaks its name (its label's caption) and gives its text as its value. Qt's
// own speaks the text as the name on Linux and leaves the name to a label relation, which a
// combo without a label lacks; "DR CORE" alone does not say what is chosen.
class NamedComboBox : public QAccessibleWidget {
public:
    explicit NamedComboBox(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        const bool unnamed = widget()->accessibleName().isEmpty();
        if (t == QAccessible::Value || (t == QAccessible::Name && unnamed))
            return combo()->currentText();
        return QAccessibleWidget::text(t);
    }

    // The list, then the edit part.
    int childCount() const override { return combo()->lineEdit() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(combo()->view());
        if (index == 1 && combo()->lineEdit())
            return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->object() == combo()->view())
            return 0;
        if (combo()->lineEdit() && child->object() == combo()->lineEdit())
            return 1;
        return -1;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = combo()->view()->isVisible();
        s.editable = combo()->isEditable();
        return s;
    }

    // Opening and closing the list.
    QStringList actionNames() const override
    {
        return {QAccessibleActionInterface::showMenuAction(),
                QAccessibleActionInterface::pressAction()};
    }
    void doAction(const QString& action) override
    {
        if (action != QAccessibleActionInterface::showMenuAction()
            && action != QAccessibleActionInterface::pressAction())
            return;
        if (combo()->view()->isVisible())
            combo()->hidePopup();
        else
            combo()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// A drawing or a line: no name (Qt would give it its frame's caption), no actions. A line is a
// separator; a drawing fills space, which screen readers pass over.
class Decoration : public QAccessibleWidget {
public:
    Decoration(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? widget()->accessibleName() : QAccessibleWidget::text(t);
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation) const override
    {
        return {};
    }
    QStringList actionNames() const override { return {}; }
};

// An option. Qt relates every control of a titled frame to the frame as its label; a screen
// reader entering the frame says its caption as the context ("计算项目 panel") and then again as
// the name of the option's group. The frame is context enough: an option is labelled only by a
// label of its own, if any.
class OptionAccessible : public QAccessibleWidget {
public:
    explicit OptionAccessible(QRadioButton* option)
        : QAccessibleWidget(option, QAccessible::RadioButton)
    {}

    QRadioButton* option() const { return static_cast<QRadioButton*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        // Qt would name an option without a name of its own by its frame's caption.
        if (t == QAccessible::Name && option()->accessibleName().isEmpty()) {
            QString text = option()->text();
            return text.remove(QLatin1Char('&'));
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = option()->isChecked();
        return s;
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto all = QAccessibleWidget::relations(match);
        const QWidget* frame = qobject_cast<QGroupBox*>(widget()->parentWidget());
        all.removeIf([frame](const QPair<QAccessibleInterface*, QAccessible::Relation>& r) {
            return frame && (r.second & QAccessible::Label) && r.first
                   && r.first->object() == frame;
        });
        return all;
    }

    // Choosing it, as Space does.
    QStringList actionNames() const override
    {
        if (!option()->isEnabled())
            return {};
        return {QAccessibleActionInterface::toggleAction()};
    }
    void doAction(const QString& action) override
    {
        if (option()->isEnabled()
            && (action == QAccessibleActionInterface::toggleAction()
                || action == QAccessibleActionInterface::pressAction()))
            option()->click();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// The unit label that stands beside a field (a QObject* in a dynamic property of the field).
const char* const kUnitLabelProperty = "magcalcUnitLabel";

QLabel* unitLabelOf(const QWidget* field)
{
    return qobject_cast<QLabel*>(field->property(kUnitLabelProperty).value<QObject*>());
}

// A field as a screen reader reads it. Qt's own line edit reports every text attribute run as
// empty (from the offset to itself) and no character boxes; a screen reader that reads the
// selected text run by run then drops the last character ("100" is read "10"). Here the whole
// text is one run, every character has its box, and the selection is the field's own. A reader
// names the field by its caption label (without the unit that stands beside it) where one is
// related to it, else by the accessible name: the unit is told by the description too.
class FieldAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    explicit FieldAccessible(Field* field) : QAccessibleWidget(field, QAccessible::EditableText)
    {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    Field* field() const { return static_cast<Field*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The unit follows the description ("计算结果 单位 uH"): readers speak the description
    // whether they name the field by its label or by its name.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return field()->displayText();
        if (t == QAccessible::Description) {
            QString description = QAccessibleWidget::text(t);
            if (QLabel* unit = unitLabelOf(field()))
                description = unitDescription(description, unit->text());
            return description;
        }
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        if (!field()->isReadOnly())
            field()->setText(text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = !field()->isReadOnly();
        s.readOnly = field()->isReadOnly();
        s.selectableText = true;
        s.focusable = true;
        return s;
    }

    // Text.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !field()->hasSelectedText())
            return;
        *startOffset = field()->selectionStart();
        *endOffset = *startOffset + static_cast<int>(field()->selectedText().size());
    }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            field()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            field()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset)
            return {};
        return field()->displayText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(field()->displayText().size()); }
    QRect characterRect(int offset) const override
    {
        const QRect r = field()->characterRect(offset);
        return {field()->mapToGlobal(r.topLeft()), r.size()};
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = field()->mapFromGlobal(point);
        for (int i = 0; i < characterCount(); ++i)
            if (field()->characterRect(i).contains(local))
                return i;
        return -1;
    }
    void scrollToSubstring(int, int) override {}
    // The field's text is written in one face and colour: one run from its start to its end.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        const int count = characterCount();
        if (offset < 0 || offset > count) {
            *startOffset = *endOffset = -1;
            return {};
        }
        *startOffset = 0;
        *endOffset = count;
        const QFont font = field()->font();
        const QPalette& palette = field()->palette();
        QString family = font.family();
        family.replace(QLatin1Char(';'), QLatin1Char(' '));
        return QStringLiteral("font-family:\"%1\";font-size:%2pt;font-weight:%3;"
                              "color:rgb(%4,%5,%6);background-color:rgb(%7,%8,%9);")
            .arg(family)
            .arg(font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75)
            .arg(font.weight())
            .arg(palette.color(QPalette::Text).red())
            .arg(palette.color(QPalette::Text).green())
            .arg(palette.color(QPalette::Text).blue())
            .arg(palette.color(QPalette::Base).red())
            .arg(palette.color(QPalette::Base).green())
            .arg(palette.color(QPalette::Base).blue());
    }

    // Editable text: what a screen reader's user types through it goes in as typing would.
    void deleteText(int startOffset, int endOffset) override
    {
        replaceText(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        if (field()->isReadOnly())
            return;
        QString t = field()->text();
        startOffset = std::clamp(startOffset, 0, static_cast<int>(t.size()));
        endOffset = std::clamp(endOffset, startOffset, static_cast<int>(t.size()));
        field()->setText(t.replace(startOffset, endOffset - startOffset, text));
    }
};

// A control made a link by keyboardLink() (a dynamic property marks it).
const char* const kKeyboardLinkProperty = "magcalcKeyboardLink";

// A left click in the middle of the control, as the mouse makes it: what the control does on a
// click, it does.
void clickInMiddle(QWidget* control)
{
    const QPointF centre = QRectF(control->rect()).center();
    const QPointF global = control->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(control, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(control, &release);
}

class KeyboardLinkAccessible : public QAccessibleWidget {
public:
    explicit KeyboardLinkAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? widget()->accessibleName() : QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = true;
        s.linked = true;
        return s;
    }
    QStringList actionNames() const override { return {QAccessibleActionInterface::pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == QAccessibleActionInterface::pressAction())
            clickInMiddle(widget());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// Enter and Space click the link; the focus draws a frame around it.
class KeyboardLinkKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* control = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                clickInMiddle(control);
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (auto* frame = qobject_cast<QFrame*>(control)) {
                if (event->type() == QEvent::FocusIn) {
                    shape_ = frame->frameStyle();
                    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
                } else {
                    frame->setFrameStyle(shape_);
                }
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    int shape_ = 0;
};

// The object a window's announcements come from (a dynamic property marks it).
const char* const kAnnouncerProperty = "magcalcAnnouncer";

QAccessibleInterface* programAccessible(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(object);
    if (object->property(kKeyboardLinkProperty).toBool())
        return new KeyboardLinkAccessible(w);
    if (object->property(kAnnouncerProperty).toBool())
        return new QAccessibleWidget(w, QAccessible::Notification);
    if (className == QLatin1String("ui::Field"))
        return new FieldAccessible(static_cast<Field*>(w));
    if (className == QLatin1String("QRadioButton"))
        return new OptionAccessible(static_cast<QRadioButton*>(w));
    if (className == QLatin1String("ui::Shape"))
        return new Decoration(w, QAccessible::Whitespace);
    if (object->metaObject() == &QFrame::staticMetaObject) {
        const QFrame::Shape shape = static_cast<QFrame*>(w)->frameShape();
        if (shape == QFrame::HLine || shape == QFrame::VLine)
            return new Decoration(w, QAccessible::Separator);
    }
    if (className == QLatin1String("QComboBox") && static_cast<QComboBox*>(w)->isEditable())
        return new NamedComboBox(static_cast<QComboBox*>(w));
    return nullptr;
}

// What a screen reader hears of a combo's edit part where Qt tells it a step late or too much.
// As the focus leaves, the edit part drops its selection before the focus arrives anywhere
// else: a screen reader still following it would say "text unselected" (as a field does not,
// see Field::focusOutEvent); the focus arrives elsewhere after this. A choice made with the
// arrow keys replaces the selected text: Orca 43 then says "selection deleted" (or "text
// unselected") before the choice. The choice is told as the new text, which stays selected as
// the focus left it (typing replaces it).
class ComboNews : public QObject {
public:
    ComboNews(QComboBox* combo) : QObject(combo), combo_(combo) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (delivering_ || watched != combo_)
            return false;
        QLineEdit* edit = combo_->lineEdit();
        if (!edit)
            return false;
        if (event->type() == QEvent::FocusOut) {
            const NoNews quiet;
            deliver(event);
            return true;
        }
        if (event->type() != QEvent::KeyPress || combo_->view()->isVisible())
            return false;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            break;
        default:
            return false;
        }
        const QString before = edit->text();
        {
            const NoNews quiet;
            deliver(event);
            if (edit->text() != before)
                edit->selectAll();
        }
        if (edit->text() != before && QAccessible::isActive()) {
            QAccessibleTextInsertEvent inserted(edit, 0, edit->text());
            QAccessible::updateAccessibility(&inserted);
            QAccessibleTextSelectionEvent selected(edit, 0, edit->text().size());
            QAccessible::updateAccessibility(&selected);
        }
        return true;
    }

private:
    void deliver(QEvent* event)
    {
        delivering_ = true;
        static_cast<QObject*>(combo_)->event(event);
        delivering_ = false;
    }

    QComboBox* combo_;
    bool delivering_ = false;
};

// Qt tells nothing as a combo's list opens (Alt+Down, F4): no change of the combo's expanded
// state, and no focus for the item under the selection, which Qt tells only once the arrows
// move it. A screen reader would stay silent until then; here both are told as the list shows,
// and its closing as it goes.
class ListNews : public QObject {
public:
    explicit ListNews(QComboBox* combo) : QObject(combo), combo_(combo)
    {
        combo->view()->window()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            QTimer::singleShot(0, this, [this] { tell(true); });
        else if (event->type() == QEvent::Hide)
            tell(false);
        return false;
    }

private:
    void tell(bool open)
    {
        QAbstractItemView* view = combo_->view();
        if (!QAccessible::isActive() || view->isVisible() != open)
            return;
        QAccessible::State expanded;
        expanded.expanded = true;
        QAccessibleStateChangeEvent changed(combo_, expanded);
        QAccessible::updateAccessibility(&changed);
        const QModelIndex current = view->currentIndex();
        if (open && current.isValid()) {
            QAccessibleEvent focus(view, QAccessible::Focus);
            focus.setChild(current.row());
            QAccessible::updateAccessibility(&focus);
        }
    }

    QComboBox* combo_;
};

// Orca 43 (with Qt 6.4) reads a choice as the combo's text changes; Orca 48 with Qt 6.8 says
// nothing, since the text belongs to the combo's edit part, which does not have the focus
// itself: there the choice is announced.
void tellChoices(QComboBox* combo)
{
    if (combo->property("magcalcTellsChoices").toBool())
        return;
    combo->setProperty("magcalcTellsChoices", true);
    if (combo->isEditable())
        combo->installEventFilter(new ComboNews(combo));
    new ListNews(combo);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [combo] {
        if (combo->hasFocus() && !combo->view()->isVisible())
            ui::announce(combo, combo->currentText());
    });
#endif
}

// A combo's edit part is named with it: the focus lands there, and a listener hears what is
// being typed into.
void setName(QWidget* control, const QString& name)
{
    control->setAccessibleName(name);
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (QLineEdit* edit = combo->lineEdit())
            edit->setAccessibleName(name);
        tellChoices(combo);
    }
}

QString nameOf(const QString& caption)
{
    QString name = caption.trimmed();
    while (name.endsWith(QChar(0xFF1A)) || name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

// Qt's bridge to the accessibility bus (AT-SPI, Linux) asks the bus once, as it starts, whether
// a screen reader or the desktop's accessibility switch is on; Qt 6.4 never asks again (later
// releases follow the bus's status). A screen reader started while the program runs would find
// nothing. Where the bus runs, the bridge is told to connect at once, as
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON tells it: the program is then on the bus for a screen
// reader that comes later. Qt sends nothing over the bus until a listener registers for its
// events. The variable is read once, by the bridge as it is made (which asking whether
// accessibility is active does), and is then given back as it was, so that programs started
// from this one do not inherit it.
void keepAccessibleWhereTheBusRuns()
{
#if defined(Q_OS_LINUX)
    static const char* const kAlwaysOn = "QT_LINUX_ACCESSIBILITY_ALWAYS_ON";
    const bool inherited = qEnvironmentVariableIsSet(kAlwaysOn);
    if (!inherited)
        qputenv(kAlwaysOn, "1");
    QAccessible::isActive();
    if (!inherited)
        qunsetenv(kAlwaysOn);
#endif
}

}  // namespace

void nameByLabels(const Layout& layout, std::initializer_list<LabelFor> pairs)
{
    for (const LabelFor& pair : pairs) {
        QWidget* control = layout.widget(QString::fromUtf8(pair.control));
        auto* label = layout.get<QLabel>(QString::fromUtf8(pair.label));
        Q_ASSERT_X(control && label, "nameByLabels", pair.control);
        if (!control || !label)
            continue;
        label->setBuddy(control);
        renameBuddy(label);
        if (pair.unit) {
            auto* unit = layout.get<QLabel>(QString::fromUtf8(pair.unit));
            Q_ASSERT_X(unit, "nameByLabels", pair.unit);
            if (unit) {
                setName(control, control->accessibleName() + QLatin1Char('(')
                                     + unit->text().trimmed() + QLatin1Char(')'));
                control->setProperty(kUnitLabelProperty,
                                     QVariant::fromValue(static_cast<QObject*>(unit)));
            }
        }
    }
}

void nameControl(const Layout& layout, const char* control, const char* name)
{
    if (QWidget* w = layout.widget(QString::fromUtf8(control)))
        setName(w, QString::fromUtf8(name));
}

void markResults(const Layout& layout, std::initializer_list<const char*> fields)
{
    for (const char* field : fields)
        if (QWidget* w = layout.widget(QString::fromUtf8(field)))
            w->setAccessibleDescription(QString::fromUtf8(resultDescription()));
}

void renameBuddy(QLabel* label)
{
    if (QWidget* control = label->buddy())
        setName(control, nameOf(label->text()));
}

void installAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(programAccessible);
    keepAccessibleWhereTheBusRuns();
}

const char* resultDescription() { return "计算结果"; }

// Qt hands every accessibility event to its update handler, if one is installed, in place of
// its bridge to assistive technology: one that drops the events silences the bridge.
static void dropAccessibilityEvent(QAccessibleEvent*) {}

NoNews::NoNews() : previous_(QAccessible::installUpdateHandler(&dropAccessibilityEvent)) {}

NoNews::~NoNews() { QAccessible::installUpdateHandler(previous_); }

void markLink(QWidget* control, const QString& name)
{
    control->setProperty(kKeyboardLinkProperty, true);
    // Qt keeps the accessible it made of the control (while the window was being built, say):
    // dropped, it is made again, as a link.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(control))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    control->setAccessibleName(name);
}

void keyboardLink(QWidget* control, const QString& name, QWidget* after)
{
    markLink(control, name);
    control->setFocusPolicy(Qt::TabFocus);
    control->installEventFilter(new KeyboardLinkKeys(control));
    // Qt moves in the keyboard order only widgets that take the focus.
    const Qt::FocusPolicy own = after->focusPolicy();
    after->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(after, control);
    after->setFocusPolicy(own);
}

// The pause after the last announcement before it is told: typing a value key by key
// recomputes at each key, and only the result of the value typed is news.
constexpr int kAnnouncementPauseMs = 400;

// A window's announcements. Qt 6.8 and later tell them as announcements of their own (AT-SPI's
// "announcement" event). Older Qt has none: there an empty notification object of the window
// is shown with the message as its name; screen readers speak a notification as it appears,
// without moving the focus. It takes no room and draws nothing.
class Announcer : public QWidget {
public:
    explicit Announcer(QWidget* window) : QWidget(window)
    {
        setProperty(kAnnouncerProperty, true);
        setObjectName(QStringLiteral("magcalcAnnouncer"));
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, 0, 0);
        hide();
        timer_.setSingleShot(true);
        timer_.setInterval(kAnnouncementPauseMs);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { tell(); });
    }

    void queue(const QString& message)
    {
        message_ = message;
        timer_.start();
    }

private:
    void tell()
    {
        if (message_.isEmpty() || !QAccessible::isActive())
            return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QAccessibleAnnouncementEvent event(window(), message_);
        event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
        QAccessible::updateAccessibility(&event);
#else
        hide();
        setAccessibleName(message_);
        show();
#endif
    }

    QString message_;
    QTimer timer_;
};

void announce(QWidget* window, const QString& message)
{
    window = window->window();
    auto* announcer = static_cast<Announcer*>(window->findChild<QWidget*>(
        QStringLiteral("magcalcAnnouncer"), Qt::FindDirectChildrenOnly));
    if (!announcer)
        announcer = new Announcer(window);
    announcer->queue(message);
}

QString spokenValue(const QWidget* field)
{
    QString caption = field->accessibleName();
    QString unit;
    if (QLabel* unitLabel = unitLabelOf(field)) {
        unit = unitLabel->text().trimmed();
        const QString suffix = QLatin1Char('(') + unit + QLatin1Char(')');
        if (caption.endsWith(suffix))
            caption.chop(suffix.size());
    }
    const auto* edit = qobject_cast<const QLineEdit*>(field);
    QString spoken = caption + QLatin1Char(' ') + (edit ? edit->text().trimmed() : QString());
    if (!unit.isEmpty())
        spoken += QLatin1Char(' ') + unit;
    return spoken;
}

QString unitDescription(const QString& description, const QString& unit)
{
    const QString told = QString::fromUtf8("单位 ") + unit.trimmed();
    return description.isEmpty() ? told : description + QLatin1Char(' ') + told;
}

}  // namespace ui
