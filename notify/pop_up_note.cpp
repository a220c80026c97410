#include "notify/pop_up_note.h"

#include "notify/note_geometry.h"

namespace dorva {

PopUpNote::PopUpNote(TimerFactory& timers, NoteView& view)
    : view_(view), tmrHideMe_(timers.CreateTimer()), tmrCrPos_(timers.CreateTimer()) {
    tmrHideMe_->SetInterval(kHideDelay);
    tmrHideMe_->onTick = [this] { Hide(); };
    tmrCrPos_->SetInterval(kPointerWatch);
    tmrCrPos_->onTick = [this] { PointerWatchTick(); };
}

void PopUpNote::Position() {
    pointer_ = view_.PointerPosition();
    view_.MoveNote(NotePlace(pointer_, view_.CurrentSize(), view_.ScreenAt(pointer_)));
}

void PopUpNote::Show() {
    StopHideTimer();
    tmrCrPos_->SetEnabled(true);
    Position();
    visible_ = true;
    view_.ShowNote();
}

void PopUpNote::Hide() {
    tmrHideMe_->SetEnabled(false);
    tmrCrPos_->SetEnabled(false);
    visible_ = false;
    view_.HideNote();
}

void PopUpNote::PointerWatchTick() {
    // Enabling an enabled timer does not restart it: the note goes half a
    // second after the pointer first left, however it moves on.
    if (view_.PointerPosition() != pointer_) tmrHideMe_->SetEnabled(true);
}

}  // namespace dorva
