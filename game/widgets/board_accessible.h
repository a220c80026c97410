#pragma once
// The board as assistive technology sees it: a table of 30 rows and 50
// columns whose cells are named by what lies there and where ("křížek,
// řádek 3, sloupec 4"); the board's description tells the last move. A
// screen reader can follow a game, and tests can read the board without
// looking at pixels.

#include <QAccessibleWidget>

#include "game/board.h"
#include "game/widgets/accessible_children.h"

namespace dorva {

class BoardView;

// Installed by every BoardView (Qt keeps one copy of a factory).
QAccessibleInterface* BoardAccessibleFactory(const QString& key, QObject* object);

class BoardAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit BoardAccessible(BoardView* view);

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableInterface: nothing on the board is ever selected.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return kBoardColumns; }
    int rowCount() const override { return kBoardRows; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The cells read the board live; a change needs nothing rebuilt.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    BoardView* View() const;
};

// One cell, by its index 0 to 1499 (position − 1). Its press action is a
// left click on the cell, so a player who cannot use a mouse can move.
class BoardCellAccessible : public AccessibleItem<BoardView>,
                            public QAccessibleTableCellInterface,
                            public QAccessibleActionInterface {
public:
    BoardCellAccessible(BoardView* view, int index) : AccessibleItem(view), index_(index) {}

    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableCellInterface.
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return CellOf(index_ + 1).x; }
    int rowIndex() const override { return CellOf(index_ + 1).y; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    // QAccessibleActionInterface.
    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int Index() const { return index_; }

private:
    int index_;
};

}  // namespace dorva
