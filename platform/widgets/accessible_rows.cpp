/*
 * Row items are RowAccessible objects that RowListAccessible::child makes only when asked and
 * registers with QAccessible. Their ids sit in ids_ by row index until DropRows deletes them,
 * either when the list's interface is destroyed or through AnnounceRowsRebuilt. A row item holds
 * only a guarded pointer to the widget and its own index, and looks up the widget's interface and
 * its AccessibleRows again on every query. After the widget goes or the rows shrink, the item
 * reports itself invalid instead of reading stale data. The list numbers its rows first and then,
 * when enabled, the widget's own child widgets.
 */
#include "platform/widgets/accessible_rows.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace dorva {

namespace {

class RowAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowAccessible(QWidget* list, int index) : list_(list), index_(index) {}

    bool isValid() const override {
        const RowListAccessible* parentList = List();
        return parentList != nullptr && index_ < parentList->Rows().AccessibleRowCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return list_ ? QAccessible::queryAccessibleInterface(list_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override {
        return isValid() ? List()->Rows().AccessibleRowText(index_, t) : QString();
    }

    QRect rect() const override {
        if (!isValid()) return {};
        // The rect is clipped to the widget, so a row scrolled partly out gives only its visible
        // part, and a row fully out gives an empty rect, which state() reports as offscreen.
        const QRect local = List()->Rows().AccessibleRowRect(index_).intersected(list_->rect());
        return local.isEmpty() ? QRect() : QRect(list_->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        s.selectable = true;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selected = List()->Rows().AccessibleRowSelected(index_);
        s.offscreen = rect().isEmpty();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        const bool pressable = isValid() && List()->Rows().AccessibleRowsPressable();
        if (type == QAccessible::ActionInterface && pressable)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }
    QStringList actionNames() const override {
        return isValid() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& action) override {
        if (action == pressAction() && isValid()) List()->Rows().PressAccessibleRow(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int Index() const { return index_; }
    const QWidget* Widget() const { return list_.data(); }

private:
    // The lookup runs every time instead of keeping a pointer, and the cast yields null when the
    // widget's interface is of another kind.
    RowListAccessible* List() const {
        return list_ ? dynamic_cast<RowListAccessible*>(QAccessible::queryAccessibleInterface(list_.data()))
                     : nullptr;
    }

    QPointer<QWidget> list_;
    int index_;
};

}  // namespace

RowListAccessible::RowListAccessible(QWidget* widget, AccessibleRows& rows, bool withChildWidgets)
    : QAccessibleWidget(widget, QAccessible::List), rows_(rows), withChildWidgets_(withChildWidgets) {}

RowListAccessible::~RowListAccessible() {
    DropRows();
}

int RowListAccessible::childCount() const {
    return RowCount() + (withChildWidgets_ ? QAccessibleWidget::childCount() : 0);
}

QAccessibleInterface* RowListAccessible::child(int index) const {
    const int rows = RowCount();
    if (index < 0) return nullptr;
    // Indexes past the rows belong to the widget's own children: with 5 rows, index 6 is its child
    // 1.
    if (index >= rows) return withChildWidgets_ ? QAccessibleWidget::child(index - rows) : nullptr;
    // New entries are 0, meaning no item yet: with 3 rows, asking for index 1 makes three entries,
    // and only entry 1 gets an item.
    if (ids_.size() < static_cast<std::size_t>(rows)) ids_.resize(static_cast<std::size_t>(rows), 0);
    QAccessible::Id& id = ids_[static_cast<std::size_t>(index)];
    if (id == 0) id = QAccessible::registerAccessibleInterface(new RowAccessible(widget(), index));
    return QAccessible::accessibleInterface(id);
}

int RowListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (const auto* row = dynamic_cast<const RowAccessible*>(child))
        return row->Widget() == widget() && row->Index() < RowCount() ? row->Index() : -1;
    if (!withChildWidgets_) return -1;
    const int base = QAccessibleWidget::indexOfChild(child);
    // A child widget's place comes after the rows, so its own index is shifted by the row count.
    return base < 0 ? -1 : base + RowCount();
}

QAccessibleInterface* RowListAccessible::childAt(int x, int y) const {
    // Screen coordinates come in, while rows are tested in the widget's coordinates; the first row
    // containing the point wins.
    const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
    for (int i = 0; i < RowCount(); ++i) {
        if (rows_.AccessibleRowRect(i).contains(local)) return child(i);
    }
    return withChildWidgets_ ? QAccessibleWidget::childAt(x, y) : nullptr;
}

void RowListAccessible::DropRows() {
    for (const QAccessible::Id id : ids_)
        if (id != 0) QAccessible::deleteAccessibleInterface(id);
    ids_.clear();
}

void AnnounceRowsRebuilt(QWidget* list) {
    // Items are dropped even with no reader active, so items made for the old rows are never
    // handed out for the new ones.
    if (auto* rows = dynamic_cast<RowListAccessible*>(QAccessible::queryAccessibleInterface(list)))
        rows->DropRows();
    if (!QAccessible::isActive()) return;
    QAccessibleTableModelChangeEvent reset(list, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&reset);
}

void AnnounceRowSelected(QWidget* list, int index) {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent selected(list, QAccessible::Selection);
    selected.setChild(index);
    QAccessible::updateAccessibility(&selected);
}

}  // namespace dorva
