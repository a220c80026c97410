/*
 * Runs the slide-in and the error bar's timed life on timers from the TimerFactory, and reports
 * sizes only through callbacks, never to a widget.
 */
#include "lobby/widgets/slide_in.h"

#include <cmath>

namespace dorva {

namespace {
constexpr double kDamping = 1.01;
}

SlideIn::SlideIn(TimerFactory& timers, double step, int fullSize)
    : timer_(timers.CreateTimer()), step_(step), fullSize_(fullSize) {
    timer_->SetInterval(kTickMs);
    timer_->onTick = [this] { Tick(); };
}

void SlideIn::Start() {
    size_ = 0;
    Apply();
    timer_->SetEnabled(false);
    // Turning the timer off first lets a slide already running start again from 0.
    timer_->SetEnabled(true);
}

void SlideIn::Stop() {
    timer_->SetEnabled(false);
}

void SlideIn::Tick() {
    // With step 2 the size goes 0, 1.98, 3.94, ...
    size_ = (size_ + step_) / kDamping;
    const bool done = size_ > fullSize_;
    if (done) {
        size_ = fullSize_;
        timer_->SetEnabled(false);
    }
    Apply();
    // onDone follows the final onSize, so a handler sees the full size already applied.
    if (done && onDone) onDone();
}

void SlideIn::Apply() const {
    if (onSize) onSize(static_cast<int>(std::lround(size_)));
}

ErrorBarCycle::ErrorBarCycle(TimerFactory& timers)
    : show_(timers, 2, kFullHeight), hide_(timers.CreateTimer()) {
    show_.onSize = [this](int height) {
        // height_ takes the unrounded size, so the shrink starts from it exactly.
        height_ = show_.Size();
        if (onHeight) onHeight(height);
    };
    show_.onDone = [this] { hide_->SetEnabled(true); };
    hide_->SetInterval(kStayMs);
    hide_->onTick = [this] { HideTick(); };
}

void ErrorBarCycle::Show() {
    hide_->SetEnabled(false);
    hide_->SetInterval(kStayMs);
    show_.Start();
    if (onVisible) onVisible(true);
}

void ErrorBarCycle::Dismiss() {
    if (onVisible) onVisible(false);
}

void ErrorBarCycle::HideTick() {
    // Only the first tick waits kStayMs; later ones come every 50 ms, and the stay interval is
    // restored once the bar is gone.
    hide_->SetInterval(SlideIn::kTickMs);
    height_ = (height_ - 2) / kDamping;
    if (height_ <= 0) {
        height_ = 0;
        hide_->SetEnabled(false);
        hide_->SetInterval(kStayMs);
        if (onHeight) onHeight(0);
        if (onVisible) onVisible(false);
        return;
    }
    if (onHeight) onHeight(static_cast<int>(std::lround(height_)));
}

}  // namespace dorva
