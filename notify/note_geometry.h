#pragma once
// The pop-up note's size and place, in pixels: plain arithmetic over the
// rectangles of its two labels, the pointer and the screen.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace dorva {

struct NoteLayout {
    // Space kept between the note and the pointer, and between the note and
    // the screen's right edge.
    static constexpr int kMargin = 10;
    // Where the note goes below the pointer (a top edge too close above it),
    // clear of a pointer of the usual size.
    static constexpr int kBelowPointer = 24;
    // The labels' places: the bold title line, the message below it.
    static constexpr QPoint kTitleAt{4, 2};
    static constexpr QPoint kMessageAt{4, 18};
};

// Wide enough for the message with its left space on both sides and for the
// title with four times its left space; as tall as the message reaches, with
// its left space below.
QSize NoteSize(const QRect& title, const QRect& message);

// The note's top-left corner for the pointer at `pointer` on `screen`: the
// note starts at the pointer, its bottom kMargin above it, and it keeps
// kMargin from the screen's right edge. A note that would rise above the
// screen's top edge (a panel at the top of the screen) goes below the
// pointer instead.
QPoint NotePlace(QPoint pointer, QSize note, const QRect& screen);

}  // namespace dorva
