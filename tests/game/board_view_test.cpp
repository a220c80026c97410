// The board picture rendered offscreen and read pixel by pixel, the cell
// under the mouse, and the board as a screen reader reads it.

#include "game/widgets/board_view.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <functional>
#include <set>
#include <vector>

#include "game/widgets/board_pixels.h"

namespace dorva {
namespace {

namespace bp = board_pixels;

// Colours the rendered board is read against: back and grid for the empty board, red crosses, blue
// noughts, the orange marker outline, grey hover previews and the black hover frame.
const QRgb kBack = qRgb(236, 232, 217);
const QRgb kGrid = qRgb(58, 103, 133);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kOrange = qRgb(255, 128, 0);
const QRgb kGrey = qRgb(128, 128, 128);
const QRgb kBlack = qRgb(0, 0, 0);

// The fixture makes the view the board's observer, so every board change in a test reaches the
// view at once. Render paints the whole widget, overlays included, into an image, while
// view.Picture() is the stored board picture alone; several tests compare the two.
class BoardViewTest : public ::testing::Test {
protected:
    BoardViewTest() { board.SetObserver(&view); }

    QImage Render() {
        // Format_RGB32 gives opaque pixels whose values compare directly with the qRgb constants
        // above.
        QImage image(view.size(), QImage::Format_RGB32);
        view.render(&image);
        return image;
    }
    // The pixels of cell `cell` that differ from `expected`, as "(x,y)" in
    // the cell's own coordinates (0 to 12).
    static std::vector<QPoint> WrongPixels(const QImage& image, Cell cell,
                                           const std::function<QRgb(QPoint)>& expected) {
        std::vector<QPoint> wrong;
        const QPoint corner = bp::CellCorner(cell);
        // Both loops run to kCellSize inclusive, so the cell's four grid edges, which it shares
        // with its neighbours, are checked along with its interior.
        for (int y = 0; y <= bp::kCellSize; ++y)
            for (int x = 0; x <= bp::kCellSize; ++x)
                if (image.pixel(corner + QPoint(x, y)) != expected({x, y})) wrong.emplace_back(x, y);
        return wrong;
    }
    // A plain cell: the grid on its edges, the back colour inside, and
    // `colour` on `pixels`.
    static std::function<QRgb(QPoint)> CellWith(const std::vector<QPoint>& pixels, QRgb colour) {
        // The pixel list becomes a set, and the returned lambda holds its own copy of that set and
        // the colour, so it stays usable after this call returns.
        const std::set<std::pair<int, int>> on = [&] {
            std::set<std::pair<int, int>> s;
            for (const QPoint p : pixels) s.emplace(p.x(), p.y());
            return s;
        }();
        return [on, colour](QPoint p) {
            // A coordinate that is a multiple of kCellSize lies on a grid line, and the grid takes
            // precedence there: a symbol pixel listed on an edge would be expected as grid, not as
            // the symbol colour.
            if (p.x() % bp::kCellSize == 0 || p.y() % bp::kCellSize == 0) return kGrid;
            return on.count({p.x(), p.y()}) != 0 ? colour : kBack;
        };
    }
    // A release reports no buttons held, while a move or press reports the given button as held.
    // The global position comes from mapToGlobal, and sendEvent runs the view's handler before
    // returning.
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), QPointF(view.mapToGlobal(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    }

    // Members are destroyed in reverse order, so board goes before the view it holds as its
    // observer.
    BoardView view;
    GameBoard board;
};

// 601 by 361 is 50 by 30 cells of 12 pixels plus one closing grid line on each axis. Every pixel
// at a multiple of 12 in either direction is grid, and all others are back colour.
TEST_F(BoardViewTest, TheEmptyBoardIsTheGridOnTheBackColour) {
    board.SetGameString("");
    const QImage image = Render();
    ASSERT_EQ(image.size(), QSize(601, 361));
    for (int y = 0; y < 361; ++y) {
        for (int x = 0; x < 601; ++x) {
            const QRgb expected = x % 12 == 0 || y % 12 == 0 ? kGrid : kBack;
            // ASSERT stops at the first wrong pixel instead of reporting each of the roughly 217
            // thousand.
            ASSERT_EQ(image.pixel(x, y), expected) << "pixel " << x << "," << y;
        }
    }
}

TEST_F(BoardViewTest, ACrossIsSixSegmentsWithoutTheirEndPoints) {
    board.PlaceSymbol("X", 3, 2);
    board.PlaceSymbol("X", 49, 29);
    // Each diagonal three pixels thick, every segment stopping one pixel
    // short of its second point, so none touches the grid.
    std::vector<QPoint> expected;
    // The first loop lays the two main diagonals, 11 pixels each, from (1, 1) and from (1, 11).
    // The second adds the 10 pixels beside each diagonal on either side. Every pixel stays within
    // 1..11, and the centre (6, 6), which both diagonals share, becomes one set entry.
    for (int k = 0; k < 11; ++k)
        expected.insert(expected.end(), {QPoint(1 + k, 1 + k), QPoint(1 + k, 11 - k)});
    for (int k = 0; k < 10; ++k) {
        expected.insert(expected.end(), {QPoint(2 + k, 1 + k), QPoint(1 + k, 2 + k), QPoint(1 + k, 10 - k),
                                         QPoint(2 + k, 11 - k)});
    }
    // (3, 2) as placed, (49, 29) read from the picture under its marker.
    const QImage image = Render();
    EXPECT_EQ(WrongPixels(image, {3, 2}, CellWith(expected, kRed)), std::vector<QPoint>{});
    EXPECT_EQ(WrongPixels(view.Picture(), {49, 29}, CellWith(expected, kRed)), std::vector<QPoint>{});
}

// The expected ring comes from board_pixels itself, so the first check only shows that the view
// draws exactly that set in blue. The loops below test the set's shape independently.
TEST_F(BoardViewTest, ANoughtIsTwoRingsOfRadiusFiveAndFour) {
    board.PlaceSymbol("O", 10, 5);
    const std::vector<QPoint> ring = bp::NoughtPixels();
    const QImage image = view.Picture();
    EXPECT_EQ(WrongPixels(image, {10, 5}, CellWith(ring, kBlue)), std::vector<QPoint>{});
    // Symmetric about (6, 6), at distance 4 to 5.5 from it, inside the cell.
    for (const QPoint p : ring) {
        const int dx = p.x() - 6, dy = p.y() - 6;
        const double r2 = dx * dx + dy * dy;
        // r2 is a sum of integer squares, so the lower bound of 12.25 admits 13 and above.
        EXPECT_GE(r2, 3.5 * 3.5) << p.x() << "," << p.y();
        EXPECT_LE(r2, 5.5 * 5.5) << p.x() << "," << p.y();
        // (12 - x, y) mirrors a pixel across the vertical centre line and (y, x) across the main
        // diagonal; both images must be blue too.
        EXPECT_EQ(image.pixel(bp::CellCorner({10, 5}) + QPoint(12 - p.x(), p.y())), kBlue);
        EXPECT_EQ(image.pixel(bp::CellCorner({10, 5}) + QPoint(p.y(), p.x())), kBlue);
    }
    // The ring's extreme points on each axis and (6, 2) on the inner ring must be filled, and the
    // centre must stay empty.
    for (const QPoint top : {QPoint(6, 1), QPoint(6, 2), QPoint(1, 6), QPoint(11, 6), QPoint(6, 11)})
        EXPECT_EQ(image.pixel(bp::CellCorner({10, 5}) + top), kBlue) << top.x() << "," << top.y();
    EXPECT_EQ(image.pixel(bp::CellCorner({10, 5}) + QPoint(6, 6)), kBack);
}

// Z has no drawing, so replacing X and O with Z and space must wipe both cells back to a plain
// grid cell rather than leave the old symbols.
TEST_F(BoardViewTest, AnUnknownCharacterClearsTheCellsInterior) {
    board.SetGameString("XO");
    board.SetGameString("Z ");
    const QImage image = Render();
    EXPECT_EQ(WrongPixels(image, {0, 0}, CellWith({}, kBack)), std::vector<QPoint>{});
    EXPECT_EQ(WrongPixels(image, {1, 0}, CellWith({}, kBack)), std::vector<QPoint>{});
    // The server's last move on an occupied cell is drawn again over the old symbol.
    board.SetGameString("X");
    // The game string put X on (0, 0). The cell must show only the blue nought, with no red pixel
    // of the cross left under it.
    board.PlaceSymbol("O", 0, 0, GameBoard::kServerMove);
    EXPECT_EQ(WrongPixels(view.Picture(), {0, 0}, CellWith(bp::NoughtPixels(), kBlue)),
              std::vector<QPoint>{});
}

// The outline is two pixels wide around a 14 by 14 square that starts at the cell corner, so it
// covers the cell's grid lines and one pixel of the next cell. Inside it, the render matches the
// stored picture, and at offset 14 the back colour returns.
TEST_F(BoardViewTest, TheMarkerIsAnOrangeOutlineAboveThePictureNotInIt) {
    board.PlaceSymbol("X", 3, 2);
    const QImage image = Render();
    const QPoint corner = bp::CellCorner({3, 2});
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 14; ++x) {
            const bool edge = x < 2 || x >= 12 || y < 2 || y >= 12;
            const QPoint at = corner + QPoint(x, y);
            if (edge)
                EXPECT_EQ(image.pixel(at), kOrange) << x << "," << y;
            else
                EXPECT_EQ(image.pixel(at), view.Picture().pixel(at)) << x << "," << y;
        }
    }
    // The stored picture still has the grid at the corner, so the orange exists only in the
    // render.
    EXPECT_EQ(view.Picture().pixel(corner), kGrid);
    EXPECT_EQ(image.pixel(corner + QPoint(14, 5)), kBack);
    EXPECT_EQ(image.pixel(corner + QPoint(5, 14)), kBack);
    // A whole game string hides it.
    board.SetGameString(board.GameString());
    EXPECT_EQ(Render().pixel(corner), kGrid);
}

// ShowHover draws a black one-pixel frame just outside the cell, from -1 to 13 on each side, and
// the preview symbol in grey inside. Moving the hover must erase both from the old cell, and
// neither may ever be written into Picture().
TEST_F(BoardViewTest, TheHoverFrameAndPreviewsAreOverlaysThatLeaveNothingBehind) {
    view.ShowHover(Cell{5, 5}, Preview::kNought);
    QImage image = Render();
    const QPoint corner = bp::CellCorner({5, 5});
    for (int k = -1; k <= 13; ++k) {
        for (const QPoint p : {QPoint(k, -1), QPoint(k, 13), QPoint(-1, k), QPoint(13, k)})
            EXPECT_EQ(image.pixel(corner + p), kBlack) << p.x() << "," << p.y();
    }
    EXPECT_EQ(WrongPixels(image, {5, 5}, CellWith(bp::NoughtPixels(), kGrey)), std::vector<QPoint>{});

    view.ShowHover(Cell{7, 5}, Preview::kCross);
    image = Render();
    EXPECT_EQ(image.pixel(corner + QPoint(-1, -1)), kBack) << "the old frame is gone";
    EXPECT_EQ(WrongPixels(image, {5, 5}, CellWith({}, kBack)), std::vector<QPoint>{});
    const QPoint cross = bp::CellCorner({7, 5});
    // Two grey lines 2 pixels wide: (1,1) towards (12,12), (11,1) towards (0,12).
    for (int k = 0; k < 11; ++k) {
        EXPECT_EQ(image.pixel(cross + QPoint(1 + k, 1 + k)), kGrey) << k;
        EXPECT_EQ(image.pixel(cross + QPoint(2 + k, 1 + k)), kGrey) << k;
        EXPECT_EQ(image.pixel(cross + QPoint(11 - k, 1 + k)), kGrey) << k;
        EXPECT_EQ(image.pixel(cross + QPoint(10 - k, 1 + k)), kGrey) << k;
    }
    // (6, 3) lies between the two preview lines, which at row 3 cover columns 3, 4, 8 and 9.
    EXPECT_EQ(image.pixel(cross + QPoint(6, 3)), kBack);
    EXPECT_EQ(view.Picture(), bp::GridPicture()) << "overlays never reach the picture";

    // With no cell and no preview, every overlay is gone, so the rendered widget equals the bare
    // grid picture.
    view.ShowHover(std::nullopt, Preview::kNone);
    EXPECT_EQ(Render(), bp::GridPicture());
    // A frame without a preview.
    view.ShowHover(Cell{0, 0}, Preview::kNone);
    image = Render();
    // (13, 0) is on the right side of the frame around cell (0, 0); (6, 6) stays back colour
    // because no preview was asked for.
    EXPECT_EQ(image.pixel(13, 0), kBlack);
    EXPECT_EQ(image.pixel(6, 6), kBack);
}

// Pixels map to cells by integer division by 12 on each axis, with no clamping: 599/12 = 49 and
// 359/12 = 29, while the closing grid line at 600 or 360 gives column 50 or row 30, just off the
// board. The move yields exactly one hover, and the left press and release exactly one release.
TEST_F(BoardViewTest, TheCellUnderTheMouseIsThePixelDividedByTwelve) {
    std::vector<Cell> hovered, released;
    QObject::connect(&view, &BoardView::CellHovered, &view, [&](Cell c) { hovered.push_back(c); });
    QObject::connect(&view, &BoardView::CellReleased, &view, [&](Cell c) { released.push_back(c); });
    struct Case {
        QPoint pixel;
        Cell cell;
    };
    const std::vector<Case> cases = {{{0, 0}, {0, 0}},       {{11, 11}, {0, 0}},    {{12, 12}, {1, 1}},
                                     {{599, 359}, {49, 29}}, {{600, 100}, {50, 8}}, {{100, 360}, {8, 30}}};
    for (const Case& c : cases) {
        hovered.clear();
        released.clear();
        Mouse(QEvent::MouseMove, c.pixel, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, c.pixel, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, c.pixel, Qt::LeftButton);
        EXPECT_EQ(hovered, std::vector<Cell>{c.cell}) << c.pixel.x() << "," << c.pixel.y();
        EXPECT_EQ(released, std::vector<Cell>{c.cell}) << c.pixel.x() << "," << c.pixel.y();
    }
    released.clear();
    // Neither right-button event nor a middle release without a press may emit CellReleased.
    Mouse(QEvent::MouseButtonPress, {50, 50}, Qt::RightButton);
    Mouse(QEvent::MouseButtonRelease, {50, 50}, Qt::RightButton);
    Mouse(QEvent::MouseButtonRelease, {50, 50}, Qt::MiddleButton);
    EXPECT_TRUE(released.empty()) << "only the left button makes a move";
    hovered.clear();
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
    ASSERT_EQ(hovered.size(), 1u);
    EXPECT_FALSE(OnBoard(hovered[0])) << "a mouse that left the picture is over no cell";
}

// Counts the paint events that reach the view and the area they cover.
struct PaintWatch : QObject {
    int paints = 0;
    QRegion painted;
    // Returning false passes each paint event on to the view, so watching does not change what is
    // drawn; the regions of all events are added together.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
    void Reset() {
        paints = 0;
        painted = {};
    }
};

// Placing a symbol must cost one paint event bounded by that cell's marker rectangle. A whole new
// game string must repaint the full widget in one event, not cell by cell.
TEST_F(BoardViewTest, AMoveRepaintsItsCellAndANewBoardRepaintsOnce) {
    view.show();
    // The platform's expose of the new window (no event loop runs in the test).
    QCoreApplication::processEvents();
    PaintWatch watch;
    view.installEventFilter(&watch);
    // What the window does when the platform asks it to paint what is due.
    const auto flush = [&] {
        QEvent due(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(&view, &due);
    };
    // The first flush paints whatever the show left due, so the counters below start from a
    // settled window.
    flush();
    watch.Reset();

    board.PlaceSymbol("O", 20, 10);
    flush();
    EXPECT_EQ(watch.paints, 1);
    EXPECT_EQ(watch.painted.boundingRect(), bp::MarkerRect({20, 10})) << "the cell and its marker";

    watch.Reset();
    // Every even index gets a symbol, X where the index is a multiple of 4 and O otherwise, so
    // half of all cells change at once.
    std::string crowded(kBoardCells, ' ');
    for (std::size_t i = 0; i < crowded.size(); i += 2) crowded[i] = i % 4 == 0 ? 'X' : 'O';
    board.SetGameString(crowded);
    flush();
    EXPECT_EQ(watch.paints, 1);
    // The summed region must equal the whole widget rectangle, not merely share its bounding box,
    // so no strip can be left unpainted.
    EXPECT_EQ(watch.painted, QRegion(view.rect()));
    view.removeEventFilter(&watch);
}

class BoardAccessibleTest : public BoardViewTest {
protected:
    // Each call asks Qt's accessibility layer for the view's interface afresh.
    QAccessibleInterface* Root() { return QAccessible::queryAccessibleInterface(&view); }
};

// The board reads as a table of 30 rows and 50 columns. Each cell's name gives its content in
// Czech (cross, empty or nought) followed by its row and column counted from 1. The table's
// description names the marked last move in the same form.
TEST_F(BoardAccessibleTest, TheBoardIsATableOfNamedCells) {
    board.SetGameString("X O");
    // "X O" puts X at (0, 0) and O at (2, 0); the server X at (3, 2) is named row 3, column 4.
    board.PlaceSymbol("X", 3, 2, GameBoard::kServerMove);
    QAccessibleInterface* root = Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->role(), QAccessible::Table);
    EXPECT_EQ(root->text(QAccessible::Name), QStringLiteral("Hrací plocha"));
    EXPECT_EQ(root->childCount(), 1500);
    QAccessibleTableInterface* table = root->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 30);
    EXPECT_EQ(table->columnCount(), 50);

    struct Case {
        int row, column;
        QString name;
    };
    const std::vector<Case> cases = {{0, 0, QStringLiteral("křížek, řádek 1, sloupec 1")},
                                     {0, 1, QStringLiteral("prázdné, řádek 1, sloupec 2")},
                                     {0, 2, QStringLiteral("kolečko, řádek 1, sloupec 3")},
                                     {2, 3, QStringLiteral("křížek, řádek 3, sloupec 4")},
                                     {29, 49, QStringLiteral("prázdné, řádek 30, sloupec 50")}};
    for (const Case& c : cases) {
        QAccessibleInterface* cell = table->cellAt(c.row, c.column);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name), c.name);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->parent(), root);
        // The child index is row * 50 + column, the same order as the game string: row 2, column 3
        // is child 103.
        EXPECT_EQ(root->indexOfChild(cell), c.row * 50 + c.column);
        EXPECT_EQ(root->child(c.row * 50 + c.column), cell) << "one interface per cell";
        QAccessibleTableCellInterface* place = cell->tableCellInterface();
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->rowIndex(), c.row);
        EXPECT_EQ(place->columnIndex(), c.column);
    }
    // Row 30 and column 50 are one past the table, so cellAt gives null.
    EXPECT_EQ(table->cellAt(30, 0), nullptr);
    EXPECT_EQ(table->cellAt(0, 50), nullptr);
    EXPECT_EQ(root->text(QAccessible::Description),
              QStringLiteral("Poslední tah: křížek, řádek 3, sloupec 4"));

    // The names follow the board.
    board.PlaceSymbol("O", 1, 0);
    EXPECT_EQ(table->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("kolečko, řádek 1, sloupec 2"));
    EXPECT_EQ(root->text(QAccessible::Description),
              QStringLiteral("Poslední tah: kolečko, řádek 1, sloupec 2"));
    board.SetGameString("");
    EXPECT_EQ(table->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("prázdné, řádek 1, sloupec 1"));
    EXPECT_EQ(root->text(QAccessible::Description), QString()) << "no marked move on a new board";
    // A last move beyond the board marks nothing a reader could find.
    board.PlaceSymbol("X", 0, 30, GameBoard::kServerMove);
    EXPECT_EQ(root->text(QAccessible::Description), QString());
}

// The only action offered is press, which emits CellReleased with x as the column and y as the
// row: cellAt(2, 3) yields Cell{3, 2}. A show-menu request does nothing. A disabled view lists no
// actions and ignores presses.
TEST_F(BoardAccessibleTest, PressingACellIsALeftClickOnIt) {
    std::vector<Cell> released;
    QObject::connect(&view, &BoardView::CellReleased, &view, [&](Cell c) { released.push_back(c); });
    QAccessibleInterface* cell = Root()->tableInterface()->cellAt(2, 3);
    QAccessibleActionInterface* actions = cell->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    actions->doAction(QAccessibleActionInterface::pressAction());
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_EQ(released, (std::vector<Cell>{{3, 2}}));

    view.setEnabled(false);
    EXPECT_TRUE(actions->actionNames().isEmpty());
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(released.size(), 1u) << "a disabled board takes no moves";
}

// childAt takes global coordinates, so the point is mapped from the widget. (53, 89) lies in
// column 4, row 7 counted from 0, named row 8, column 5. The far corner (600, 360) is on no cell.
TEST_F(BoardAccessibleTest, ChildAtFindsTheCellUnderAPointAndCellsOutliveNothing) {
    view.show();
    const QPoint global = view.mapToGlobal(QPoint(12 * 4 + 5, 12 * 7 + 5));
    QAccessibleInterface* cell = Root()->childAt(global.x(), global.y());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("prázdné, řádek 8, sloupec 5"));
    EXPECT_TRUE(cell->rect().contains(global));
    const QPoint edge = view.mapToGlobal(QPoint(600, 360));
    EXPECT_EQ(Root()->childAt(edge.x(), edge.y()), nullptr);

    // Cell interfaces are registered with Qt under ids. Deleting a second BoardView must drop its
    // cells, so their id no longer resolves, while the cell of this still-living view keeps its
    // id.
    const QAccessible::Id id = QAccessible::uniqueId(cell);
    auto* gone = new BoardView;
    QAccessibleInterface* other = QAccessible::queryAccessibleInterface(gone)->child(0);
    const QAccessible::Id otherId = QAccessible::uniqueId(other);
    delete gone;
    EXPECT_EQ(QAccessible::accessibleInterface(otherId), nullptr) << "a closed board's cells are dropped";
    EXPECT_NE(QAccessible::accessibleInterface(id), nullptr);
}

}  // namespace
}  // namespace dorva
