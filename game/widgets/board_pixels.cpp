/*
 * Builds the board's pictures from integer pixel lists. Lines and circles are turned into point
 * lists relative to a cell's grid corner, then sorted and freed of duplicates. Paint writes those
 * points one pixel at a time into an image. The symbol lists are built once, on first use, and the
 * stamp functions copy them into small images that the board view then copies into its picture.
 */
#include "game/widgets/board_pixels.h"

#include <algorithm>
#include <cstdlib>

#include "game/widgets/widget_colour.h"

namespace dorva::board_pixels {

namespace {

// The middle of the 11-pixel interior, which runs from 1 to 11.
constexpr QPoint kCentre{6, 6};

// C++ division truncates toward zero, so −1 / 12 would give 0. Here −1 gives −((1 + 11) / 12) = −1
// and −13 gives −2, so pixels left of or above the board land in column or row −1 and below.
int FloorDiv(int value, int divisor) {
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// A straight or diagonal segment from `from` up to, not including, `to`.
void AddSegment(std::vector<QPoint>& out, QPoint from, QPoint to) {
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    // The longer axis sets the point count. A zero-length segment adds nothing, so there is no
    // division by zero. Example: (1, 1) to (12, 12) gives the 11 points (1, 1) to (11, 11).
    const int steps = std::max(std::abs(dx), std::abs(dy));
    for (int k = 0; k < steps; ++k) out.emplace_back(from.x() + dx * k / steps, from.y() + dy * k / steps);
}

// The midpoint circle: every pixel whose centre lies nearest the true circle.
void AddCircle(std::vector<QPoint>& out, int radius) {
    int x = radius;
    int y = 0;
    int d = 1 - radius;
    while (y <= x) {
        // Each step writes its point into all eight octants by swapping and negating the
        // coordinates. Points on the axes and the diagonal repeat, and Unique removes them later.
        for (const QPoint p : {QPoint(x, y), QPoint(y, x)}) {
            out.push_back(kCentre + QPoint(p.x(), p.y()));
            out.push_back(kCentre + QPoint(-p.x(), p.y()));
            out.push_back(kCentre + QPoint(p.x(), -p.y()));
            out.push_back(kCentre + QPoint(-p.x(), -p.y()));
        }
        ++y;
        // d tells whether the midpoint lies inside the circle. At zero or above, x steps inward.
        if (d < 0) {
            d += 2 * y + 1;
        } else {
            --x;
            d += 2 * (y - x) + 1;
        }
    }
}

std::vector<QPoint> Unique(std::vector<QPoint> points) {
    // Sorting by row, then column, puts equal points next to each other, which std::unique needs.
    const auto before = [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); };
    std::sort(points.begin(), points.end(), before);
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

void Paint(QImage& image, const std::vector<QPoint>& points, QPoint offset, Colour colour) {
    const QRgb rgb = ToQColor(colour).rgba();
    for (const QPoint p : points) {
        const QPoint at = p + offset;
        // Points that fall outside the image are skipped, so no pixel is written out of range.
        if (image.rect().contains(at)) image.setPixel(at, rgb);
    }
}

const std::vector<QPoint>& SymbolPixels(char symbol) {
    static const std::vector<QPoint> cross = CrossPixels();
    static const std::vector<QPoint> nought = NoughtPixels();
    static const std::vector<QPoint> none;
    // Any other symbol gets an empty list, so its stamp stays plain background.
    return symbol == kCross ? cross : symbol == kNought ? nought : none;
}

Colour SymbolColour(char symbol) {
    return symbol == kCross ? kCrossRed : kNoughtBlue;
}

}  // namespace

Cell CellAtPixel(QPoint pixel) {
    // Example: pixel (600, 5) gives column 50, row 0, which is off the board.
    return {FloorDiv(pixel.x(), kCellSize), FloorDiv(pixel.y(), kCellSize)};
}

std::vector<QPoint> CrossPixels() {
    std::vector<QPoint> points;
    // Each diagonal has three strokes: the main line and copies shifted one pixel right and one
    // pixel down. Because end points are left out, the strokes reach at most 11 and never touch
    // the next grid line.
    AddSegment(points, {1, 1}, {12, 12});
    AddSegment(points, {2, 1}, {12, 11});
    AddSegment(points, {1, 2}, {11, 12});
    AddSegment(points, {1, 11}, {12, 0});
    AddSegment(points, {1, 10}, {11, 0});
    AddSegment(points, {2, 11}, {12, 1});
    return Unique(std::move(points));
}

std::vector<QPoint> NoughtPixels() {
    std::vector<QPoint> points;
    // Radii 5 and 4 together make a ring two pixels thick, spanning 1 to 11 about the centre.
    AddCircle(points, 5);
    AddCircle(points, 4);
    return Unique(std::move(points));
}

std::vector<QPoint> CrossPreviewPixels() {
    std::vector<QPoint> points;
    AddSegment(points, {1, 1}, {12, 12});
    // A copy shifted one pixel right makes the stroke 2 wide. x runs from 2 to 12, which fits the
    // 13-wide preview stamp.
    AddSegment(points, {2, 1}, {13, 12});
    AddSegment(points, {11, 1}, {0, 12});
    AddSegment(points, {10, 1}, {-1, 12});
    return Unique(std::move(points));
}

QImage GridPicture() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(ToQColor(kBack));
    const QRgb grid = ToQColor(kGrid).rgb();
    // Grid lines lie at every multiple of 12. Because the widths are 12n + 1, the loops reach x =
    // 600 and y = 360, which draws the closing lines.
    for (int y = 0; y < kHeight; ++y) {
        // Format_RGB32 stores each pixel as one 32-bit QRgb, so a scan line can be treated as an
        // array of them.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (y % kCellSize == 0) {
            std::fill(line, line + kWidth, grid);
            continue;
        }
        for (int x = 0; x < kWidth; x += kCellSize) line[x] = grid;
    }
    return image;
}

QImage InteriorStamp(char symbol) {
    QImage image(kInterior, kInterior, QImage::Format_RGB32);
    image.fill(ToQColor(kBack));
    // The offset is −1 because the pixel lists count from the grid corner, while the stamp starts
    // one pixel inside it.
    Paint(image, SymbolPixels(symbol), {-1, -1}, SymbolColour(symbol));
    return image;
}

QImage PreviewStamp(char symbol) {
    QImage image(kCellSize + 1, kCellSize + 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The cross preview uses its own two-stroke shape. The nought preview uses the board's nought
    // pixels.
    Paint(image, symbol == kCross ? CrossPreviewPixels() : SymbolPixels(symbol), {0, 0}, kPreviewGrey);
    return image;
}

QImage CellPicture(char symbol) {
    QImage image(kCellSize + 1, kCellSize + 1, QImage::Format_RGB32);
    // Painting the grid colour first and then overwriting only the 11 × 11 interior leaves a
    // one-pixel grid frame on all four sides.
    image.fill(ToQColor(kGrid));
    const QImage interior = InteriorStamp(symbol);
    for (int y = 0; y < kInterior; ++y)
        for (int x = 0; x < kInterior; ++x) image.setPixel(x + 1, y + 1, interior.pixel(x, y));
    return image;
}

}  // namespace dorva::board_pixels
