#pragma once
// The board picture pixel by pixel: the grid, the two symbols and the grey
// previews under the mouse. Everything is drawn without antialiasing from
// pixel lists of our own, so the picture is the same on every screen and a
// test can check it point by point. The symbols are made once as small
// stamps; drawing a cell copies its stamp into the picture.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <vector>

#include "game/board.h"
#include "serverlink/connection_view.h"

namespace dorva::board_pixels {

inline constexpr int kCellSize = 12;
// 50 cells of 12 pixels and the closing grid line; 30 cells and one line down.
inline constexpr int kWidth = kBoardColumns * kCellSize + 1;
inline constexpr int kHeight = kBoardRows * kCellSize + 1;
// The interior between a cell's grid lines: 11 × 11 pixels from (12x + 1, 12y + 1).
inline constexpr int kInterior = kCellSize - 1;

inline constexpr Colour kBack{236, 232, 217};
inline constexpr Colour kGrid{58, 103, 133};
inline constexpr Colour kNoughtBlue{0, 0, 255};
inline constexpr Colour kCrossRed{255, 0, 0};
inline constexpr Colour kMarkerOrange{255, 128, 0};
inline constexpr Colour kPreviewGrey{128, 128, 128};
inline constexpr Colour kHoverBlack{0, 0, 0};

// The marker's outline: 14 × 14, 2 pixels wide, from the cell's top-left grid corner.
inline constexpr int kMarkerSize = 14;
inline constexpr int kMarkerLine = 2;
// The hover frame: 15 × 15, 1 pixel wide, one pixel outside the cell's grid lines.
inline constexpr int kHoverSize = 15;

// The cell's pixels in the picture; `cell` may lie outside the board.
inline QPoint CellCorner(Cell cell) {
    return {kCellSize * cell.x, kCellSize * cell.y};
}
inline QRect InteriorRect(Cell cell) {
    return {CellCorner(cell) + QPoint(1, 1), QSize(kInterior, kInterior)};
}
inline QRect MarkerRect(Cell cell) {
    return {CellCorner(cell), QSize(kMarkerSize, kMarkerSize)};
}
inline QRect HoverRect(Cell cell) {
    return {CellCorner(cell) - QPoint(1, 1), QSize(kHoverSize, kHoverSize)};
}

// The cell under a pixel of the picture: floor(pixel / 12) both ways, so the
// closing grid line falls into column 50 and row 30, outside the board.
Cell CellAtPixel(QPoint pixel);

// Pixels relative to the cell's top-left grid corner (12x, 12y).
// The cross: six segments, each without its end point, two diagonals 3 pixels thick.
std::vector<QPoint> CrossPixels();
// The nought: circles of radius 5 and 4 about (6, 6).
std::vector<QPoint> NoughtPixels();
// The cross preview: two lines 2 pixels wide, from (1, 1) towards (12, 12)
// and from (11, 1) towards (0, 12).
std::vector<QPoint> CrossPreviewPixels();

// The empty picture: back colour and the grid (RGB32).
QImage GridPicture();
// A cell's interior, 11 × 11 (RGB32): back colour with the symbol ('X', 'O';
// anything else leaves it empty).
QImage InteriorStamp(char symbol);
// The grey preview of a symbol over a cell, 13 × 13 from the cell's corner
// (ARGB32, transparent around the lines).
QImage PreviewStamp(char symbol);
// One cell with its four grid lines and its symbol, 13 × 13: the small
// pictures beside the seats.
QImage CellPicture(char symbol);

}  // namespace dorva::board_pixels
