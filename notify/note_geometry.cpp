/*
 * Computes the note's size and screen position from the label rectangles, the pointer and the
 * screen.
 */
#include "notify/note_geometry.h"

#include <algorithm>

namespace dorva {

QSize NoteSize(const QRect& title, const QRect& message) {
    const int width = std::max(message.width() + 2 * message.left(), title.width() + 4 * title.left());
    const int height = message.height() + message.top() + message.left();
    return {width, height};
}

QPoint NotePlace(QPoint pointer, QSize note, const QRect& screen) {
    const int screenRight = screen.left() + screen.width();
    int left = pointer.x();
    // On a screen starting at 0 and 1920 wide, a note 200 wide at pointer x 1800 gives 1800 + 200
    // + 10 > 1920, so left becomes 1710.
    if (left + note.width() + NoteLayout::kMargin > screenRight)
        left = screenRight - note.width() - NoteLayout::kMargin;
    left = std::max(left, screen.left());
    int top = pointer.y() - note.height() - NoteLayout::kMargin;
    if (top < screen.top()) top = pointer.y() + NoteLayout::kBelowPointer;
    return {left, top};
}

}  // namespace dorva
