// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessible_controls.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QtGlobal>

#include "ui/accessibility.h"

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

}  // namespace

QAccessibleInterface* comboAccessible(QComboBox* combo) { return new NamedComboBox(combo); }

QAccessibleInterface* optionAccessible(QRadioButton* option)
{
    return new OptionAccessible(option);
}

QAccessibleInterface* decorationAccessible(QWidget* decoration, QAccessible::Role role)
{
    return new Decoration(decoration, role);
}

namespace {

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

}  // namespace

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

}  // namespace ui
