/*
 * Presents BoardView to assistive technology as a table of cells. The board interface gets its
 * cell interfaces from the view, which makes each one on first request and keeps it. Each cell
 * stores only its index (position − 1) and reads its symbol, place and rectangle from the view at
 * the moment it is asked, so nothing has to be rebuilt when the board changes. A cell's press
 * action goes to the view's PressCell, as a click would.
 */
#include "game/widgets/board_accessible.h"

#include "game/widgets/board_pixels.h"
#include "game/widgets/board_view.h"

namespace dorva {

namespace bp = board_pixels;

QAccessibleInterface* BoardAccessibleFactory(const QString&, QObject* object) {
    // Any object whose meta-object is not exactly BoardView's gets nullptr, including subclasses
    // of BoardView.
    return AccessibleFor<BoardView, BoardAccessible>(object);
}

BoardAccessible::BoardAccessible(BoardView* view) : QAccessibleWidget(view, QAccessible::Table) {}

BoardView* BoardAccessible::View() const {
    return static_cast<BoardView*>(widget());
}

QString BoardAccessible::text(QAccessible::Text t) const {
    // Empty while there is no marker on the board.
    if (t == QAccessible::Description) return View()->LastMoveText();
    return QAccessibleWidget::text(t);
}

int BoardAccessible::childCount() const {
    return kBoardCells;
}

QAccessibleInterface* BoardAccessible::child(int index) const {
    // The view registers each cell once, so the same index always returns the same interface; an
    // index outside 0 to 1499 gives nullptr.
    return View()->AccessibleCell(index);
}

int BoardAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* cell = dynamic_cast<const BoardCellAccessible*>(child);
    // The Owner check rejects cells that belong to another board.
    return cell != nullptr && cell->Owner() == View() ? cell->Index() : -1;
}

QAccessibleInterface* BoardAccessible::childAt(int x, int y) const {
    // Qt passes global screen coordinates. The closing grid line falls in column 50 or row 30,
    // which is off the board, so it gives nullptr.
    const Cell cell = bp::CellAtPixel(View()->mapFromGlobal(QPoint(x, y)));
    return OnBoard(cell) ? child(PositionOf(cell) - 1) : nullptr;
}

QAccessibleInterface* BoardAccessible::cellAt(int row, int column) const {
    // Cell takes the column first. Positions start at 1, hence the − 1.
    const Cell cell{column, row};
    return OnBoard(cell) ? child(PositionOf(cell) - 1) : nullptr;
}

void* BoardAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The static_cast moves the pointer to the table-interface base of this class.
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString BoardCellAccessible::text(QAccessible::Text t) const {
    // Only Name has text. A cell whose view has gone answers empty.
    if (t != QAccessible::Name || !isValid()) return {};
    return Owner()->CellName(CellOf(index_ + 1));
}

QRect BoardCellAccessible::rect() const {
    if (!isValid()) return {};
    const QPoint corner = bp::CellCorner(CellOf(index_ + 1));
    // The 12 × 12 square starts at the cell's top-left grid corner and is mapped from widget
    // coordinates to global ones.
    return {Owner()->mapToGlobal(corner), QSize(bp::kCellSize, bp::kCellSize)};
}

QAccessible::State BoardCellAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.offscreen = !Owner()->isVisible();
    return state;
}

void* BoardCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList BoardCellAccessible::actionNames() const {
    // A disabled view offers no action.
    return isValid() && Owner()->isEnabled() ? QStringList{pressAction()} : QStringList{};
}

// The game window decides whether the press is a move, as for a click.
void BoardCellAccessible::doAction(const QString& action) {
    // Checked again here because a reader may call doAction without asking actionNames first.
    if (action == pressAction() && isValid() && Owner()->isEnabled()) Owner()->PressCell(CellOf(index_ + 1));
}

}  // namespace dorva
