#pragma once
// The note's window and the desktop as the note's logic sees them: a pointer
// the test moves, one screen, and a record of where the note went and
// whether it is up.

#include <QPoint>
#include <QRect>
#include <QSize>

#include "notify/pop_up_note.h"

namespace dorva::test {

class FakeNoteView : public NoteView {
public:
    QPoint PointerPosition() const override { return pointer; }
    QRect ScreenAt(QPoint) const override { return screen; }
    QSize CurrentSize() const override { return size; }
    void MoveNote(QPoint topLeft) override {
        at = topLeft;
        ++moves;
    }
    void ShowNote() override { shown = true; }
    void HideNote() override { shown = false; }

    QPoint pointer{1900, 1070};
    QRect screen{0, 0, 1920, 1080};
    QSize size{160, 40};
    QPoint at;
    int moves = 0;
    bool shown = false;
};

}  // namespace dorva::test
