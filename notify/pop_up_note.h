#pragma once
// The pop-up note (frmToolTip) without its widget: when it shows, where, and
// when it hides. It comes up above the pointer when the tray icon asks, and
// goes half a second after the pointer leaves the point it came up at,
// unless another hover over the icon keeps it. Its pointer watch runs only
// while it is shown, so a client whose note is hidden wakes nobody.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>

#include "platform/timer.h"

namespace dorva {

// What the note's logic needs of its window and of the desktop.
class NoteView {
public:
    virtual ~NoteView() = default;
    // The pointer's screen position (GetCursorPos).
    virtual QPoint PointerPosition() const = 0;
    // The geometry of the screen that holds `point`.
    virtual QRect ScreenAt(QPoint point) const = 0;
    virtual QSize CurrentSize() const = 0;
    virtual void MoveNote(QPoint topLeft) = 0;
    // Above every other window, without taking the focus.
    virtual void ShowNote() = 0;
    virtual void HideNote() = 0;
};

class PopUpNote {
public:
    static constexpr int kHideDelay = 500;    // tmrHideMe
    static constexpr int kPointerWatch = 10;  // tmrCrPos

    // `view` must outlive the note.
    PopUpNote(TimerFactory& timers, NoteView& view);

    bool Visible() const { return visible_; }

    // Positioning: records the pointer and puts the note above it.
    void Position();
    // Brings the note up at the pointer, watched until the pointer leaves.
    void Show();
    void Hide();
    // A hover over the tray icon: the note stays.
    void StopHideTimer() { tmrHideMe_->SetEnabled(false); }

    Timer& tmrHideMe() { return *tmrHideMe_; }
    Timer& tmrCrPos() { return *tmrCrPos_; }

private:
    void PointerWatchTick();

    NoteView& view_;
    std::unique_ptr<Timer> tmrHideMe_, tmrCrPos_;
    bool visible_ = false;
    QPoint pointer_;
};

}  // namespace dorva
