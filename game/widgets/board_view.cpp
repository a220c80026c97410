/*
 * Shows the board from one full-size picture held by the widget. CellDrawn copies a symbol's stamp
 * into that picture, and paintEvent copies only the damaged rectangles onto the screen. The
 * marker, hover frame and preview are not kept in the picture: they are drawn over it on each
 * paint, so moving them only repaints their old and new rectangles. drawn_ mirrors the symbols so
 * that accessibility can name cells. Mouse events become cells and are sent to the game window as
 * signals. Notices to screen readers are sent only while one is active, and a cleared board is
 * announced once rather than cell by cell.
 */
#include "game/widgets/board_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <cstring>

#include "game/widgets/board_accessible.h"
#include "game/widgets/board_pixels.h"
#include "game/widgets/widget_colour.h"

namespace dorva {

namespace bp = board_pixels;

namespace {

// Positions start at 1. Callers check OnBoard first.
std::size_t IndexOf(Cell cell) {
    return static_cast<std::size_t>(PositionOf(cell) - 1);
}

// Built on first use and shared by every view.
const QImage& Stamp(char symbol) {
    static const QImage cross = bp::InteriorStamp(kCross);
    static const QImage nought = bp::InteriorStamp(kNought);
    static const QImage empty = bp::InteriorStamp(kEmptyField);
    return symbol == kCross ? cross : symbol == kNought ? nought : empty;
}

const QImage& PreviewImage(Preview preview) {
    static const QImage cross = bp::PreviewStamp(kCross);
    static const QImage nought = bp::PreviewStamp(kNought);
    // Any value other than kCross gives the nought. paintEvent asks for a preview only when one is
    // set.
    return preview == Preview::kCross ? cross : nought;
}

// An outline `width` pixels wide inside `rect`.
void Outline(QPainter& painter, const QRect& rect, int width, const QColor& colour) {
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), width), colour);
    // QRect::bottom() is top + height − 1, so this band stays inside the rectangle. For the
    // 14-pixel marker with width 2, the bands cover rows 0–1 and 12–13.
    painter.fillRect(QRect(rect.left(), rect.bottom() - width + 1, rect.width(), width), colour);
    painter.fillRect(QRect(rect.left(), rect.top(), width, rect.height()), colour);
    painter.fillRect(QRect(rect.right() - width + 1, rect.top(), width, rect.height()), colour);
}

Cell CellUnder(const QMouseEvent& event) {
    const QPointF at = event.position();
    // Flooring instead of truncating means that while dragging outside the widget, −0.5 becomes −1
    // and maps to a cell off the board instead of cell 0.
    return bp::CellAtPixel({static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y()))});
}

QString SymbolWord(char symbol) {
    if (symbol == kCross) return QStringLiteral("křížek");
    if (symbol == kNought) return QStringLiteral("kolečko");
    return QStringLiteral("prázdné");
}

}  // namespace

BoardView::BoardView(QWidget* parent) : QWidget(parent), picture_(bp::GridPicture()) {
    QAccessible::installFactory(&BoardAccessibleFactory);
    drawn_.fill(kEmptyField);
    setFixedSize(bp::kWidth, bp::kHeight);
    // Each paint covers its whole region from picture_, so Qt does not need to clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without mouse tracking, moves with no button pressed would not reach mouseMoveEvent, and
    // there would be no hover.
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("Hrací plocha"));
}

BoardView::~BoardView() = default;

void BoardView::BoardCleared() {
    static const QImage grid = bp::GridPicture();
    // QImage shares its data on assignment. The first scanLine write in CellDrawn detaches a
    // private copy, so the shared grid stays unchanged.
    picture_ = grid;
    drawn_.fill(kEmptyField);
    marker_.reset();
    hover_.reset();
    // wholeDue_ marks that a full repaint is already queued. Until paintEvent clears it, partial
    // updates are skipped because the full repaint covers them.
    if (!wholeDue_) {
        wholeDue_ = true;
        update();
    }
    ChangedForReaders(std::nullopt);
}

void BoardView::CellDrawn(Cell cell, char symbol) {
    if (!OnBoard(cell)) return;
    // Any symbol other than a cross or a nought is stored as empty, matching the empty stamp that
    // Stamp returns for it.
    drawn_[IndexOf(cell)] = symbol == kCross || symbol == kNought ? symbol : kEmptyField;
    const QImage& stamp = Stamp(symbol);
    const QRect interior = bp::InteriorRect(cell);
    constexpr auto kRowBytes = static_cast<std::size_t>(bp::kInterior) * sizeof(QRgb);
    // Each of the 11 stamp rows is copied straight into the picture. Example: for cell (2, 1) the
    // interior starts at row 13 and column 25, so each row is copied to byte offset 25 × 4.
    for (int row = 0; row < bp::kInterior; ++row)
        std::memcpy(picture_.scanLine(interior.top() + row) + interior.left() * sizeof(QRgb),
                    stamp.constScanLine(row), kRowBytes);
    // Only the interior changes; the grid lines around it stay as they are.
    if (!wholeDue_) update(interior);
    ChangedForReaders(cell);
}

void BoardView::MarkerMoved(std::optional<Cell> cell) {
    if (marker_ == cell) return;
    // Both the old and the new rectangle are repainted. The 14 × 14 marker goes past the cell's
    // far grid lines, so the neighbouring pixels are refreshed too.
    if (marker_ && !wholeDue_) update(bp::MarkerRect(*marker_));
    marker_ = cell;
    if (marker_ && !wholeDue_) update(bp::MarkerRect(*marker_));
    // LastMoveText follows the marker, so the board's description changes with it.
    if (QAccessible::isActive()) {
        QAccessibleEvent described(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&described);
    }
}

void BoardView::ShowHover(std::optional<Cell> cell, Preview preview) {
    // Returning early avoids a repaint for every mouse move within one cell.
    if (hover_ == cell && preview_ == preview) return;
    if (hover_ && !wholeDue_) update(bp::HoverRect(*hover_));
    hover_ = cell;
    preview_ = preview;
    if (hover_ && !wholeDue_) update(bp::HoverRect(*hover_));
}

char BoardView::Drawn(Cell cell) const {
    return OnBoard(cell) ? drawn_[IndexOf(cell)] : kEmptyField;
}

QString BoardView::CellName(Cell cell) const {
    // Rows and columns are shown counting from 1. Example: a cross at cell (3, 2) reads "křížek,
    // řádek 3, sloupec 4".
    return QStringLiteral("%1, řádek %2, sloupec %3")
        .arg(SymbolWord(Drawn(cell)))
        .arg(cell.y + 1)
        .arg(cell.x + 1);
}

QString BoardView::LastMoveText() const {
    if (!marker_ || !OnBoard(*marker_)) return {};
    return QStringLiteral("Poslední tah: ") + CellName(*marker_);
}

QAccessibleInterface* BoardView::AccessibleCell(int index) {
    return accessibleCells_.Get(index, kBoardCells, [&] { return new BoardCellAccessible(this, index); });
}

void BoardView::paintEvent(QPaintEvent* event) {
    // Cleared first, so any update requested after this paint is scheduled again.
    wholeDue_ = false;
    QPainter painter(this);
    // Only the damaged rectangles are copied from the picture. The overlays come after, so the
    // hover frame ends up above the marker and both sit above the symbols.
    for (const QRect& rect : event->region()) painter.drawImage(rect.topLeft(), picture_, rect);
    if (marker_) Outline(painter, bp::MarkerRect(*marker_), bp::kMarkerLine, ToQColor(bp::kMarkerOrange));
    if (!hover_) return;
    // The 13 × 13 preview starts at the grid corner. Its transparent pixels leave the cell below
    // it visible.
    if (preview_ != Preview::kNone) painter.drawImage(bp::CellCorner(*hover_), PreviewImage(preview_));
    Outline(painter, bp::HoverRect(*hover_), 1, ToQColor(bp::kHoverBlack));
}

void BoardView::mouseMoveEvent(QMouseEvent* event) {
    emit CellHovered(CellUnder(*event));
}

void BoardView::mouseReleaseEvent(QMouseEvent* event) {
    // Only releasing the left button counts as a click. The press itself is ignored.
    if (event->button() != Qt::LeftButton) return;
    emit CellReleased(CellUnder(*event));
}

void BoardView::leaveEvent(QEvent*) {
    // The mouse is over no cell of the board now.
    emit CellHovered(Cell{-1, -1});
}

void BoardView::ChangedForReaders(std::optional<Cell> cell) {
    // While a whole-board announcement is queued, single-cell notices are dropped because that
    // announcement covers them.
    if (!QAccessible::isActive() || readersDue_) return;
    if (!cell) {
        // A new board: one announcement once it is drawn, not one per cell.
        readersDue_ = true;
        // Queued, so it runs only after control returns to the event loop, after the CellDrawn
        // calls made in the meantime.
        QMetaObject::invokeMethod(this, &BoardView::AnnounceWholeBoard, Qt::QueuedConnection);
        return;
    }
    // Only cells that a reader has already asked for get NameChanged. Cells made later read the
    // name as it is then.
    if (QAccessibleInterface* item = accessibleCells_.Existing(static_cast<int>(IndexOf(*cell)))) {
        QAccessibleEvent renamed(item, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
}

void BoardView::AnnounceWholeBoard() {
    // Cleared first, so changes made after this announcement are reported again.
    readersDue_ = false;
    // One DataChanged event covering all 30 rows and 50 columns.
    QAccessibleTableModelChangeEvent changed(this, QAccessibleTableModelChangeEvent::DataChanged);
    changed.setFirstRow(0);
    changed.setLastRow(kBoardRows - 1);
    changed.setFirstColumn(0);
    changed.setLastColumn(kBoardColumns - 1);
    QAccessible::updateAccessibility(&changed);
}

}  // namespace dorva
