#pragma once
// Custom-drawn lists as a screen reader sees them: a list whose items are the
// rows the widget draws, named by their texts, selectable, the marked one
// selected, and (where the widget allows) pressed to open what the row
// shows. The items read the widget live, so an item never shows a row the
// list no longer holds; a rebuild drops them all. Screen readers and UI tests
// find the rows by these names.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRect>
#include <QString>
#include <vector>

namespace dorva {

// What a list widget tells about its rows, counted from 0.
class AccessibleRows {
public:
    virtual ~AccessibleRows() = default;
    virtual int AccessibleRowCount() const = 0;
    // The name and, where there is one, the description.
    virtual QString AccessibleRowText(int index, QAccessible::Text text) const = 0;
    // Where the row lies in the widget's coordinates (it scrolls out of view).
    virtual QRect AccessibleRowRect(int index) const = 0;
    virtual bool AccessibleRowSelected(int index) const = 0;
    // Rows that open something on a press; none unless the widget says so.
    virtual bool AccessibleRowsPressable() const { return false; }
    virtual void PressAccessibleRow(int /*index*/) {}
};

// The list: its rows first, then, with `withChildWidgets`, the widget's own
// child widgets (a scroll bar a reader can move).
class RowListAccessible : public QAccessibleWidget {
public:
    RowListAccessible(QWidget* widget, AccessibleRows& rows, bool withChildWidgets);
    ~RowListAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    const AccessibleRows& Rows() const { return rows_; }
    AccessibleRows& Rows() { return rows_; }
    // The rows of a rebuilt list are new items.
    void DropRows();

private:
    int RowCount() const { return rows_.AccessibleRowCount(); }

    AccessibleRows& rows_;
    bool withChildWidgets_;
    mutable std::vector<QAccessible::Id> ids_;
};

// A factory for QAccessible::installFactory that answers for widgets of
// class `List` only (asked once per class of an object's ancestry).
template <typename List, bool withChildWidgets>
QAccessibleInterface* RowListFactory(const QString&, QObject* object) {
    if (object == nullptr || object->metaObject() != &List::staticMetaObject) return nullptr;
    auto* list = static_cast<List*>(object);
    return new RowListAccessible(list, *list, withChildWidgets);
}

// The widget's rows were rebuilt: their items go, and a reader is told.
void AnnounceRowsRebuilt(QWidget* list);
// The row at `index` became the selected one.
void AnnounceRowSelected(QWidget* list, int index);

}  // namespace dorva
