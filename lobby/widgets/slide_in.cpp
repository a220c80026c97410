#include "lobby/widgets/slide_in.h"

#include <cmath>

namespace dorva {

namespace {
constexpr double kDamping = 1.01;
}

SlideIn::SlideIn(TimerFactory& timers, double step, int fullSize)
    : timer_(timers.createTimer()), step_(step), fullSize_(fullSize) {
    timer_->setInterval(kTickMs);
    timer_->onTick = [this] { Tick(); };
}

void SlideIn::Start() {
    size_ = 0;
    Apply();
    timer_->setEnabled(false);
    timer_->setEnabled(true);
}

void SlideIn::Stop() {
    timer_->setEnabled(false);
}

void SlideIn::Tick() {
    size_ = (size_ + step_) / kDamping;
    const bool done = size_ > fullSize_;
    if (done) {
        size_ = fullSize_;
        timer_->setEnabled(false);
    }
    Apply();
    if (done && onDone) onDone();
}

void SlideIn::Apply() const {
    if (onSize) onSize(static_cast<int>(std::lround(size_)));
}

ErrorBarCycle::ErrorBarCycle(TimerFactory& timers)
    : show_(timers, 2, kFullHeight), hide_(timers.createTimer()) {
    show_.onSize = [this](int height) {
        height_ = show_.Size();
        if (onHeight) onHeight(height);
    };
    show_.onDone = [this] { hide_->setEnabled(true); };
    hide_->setInterval(kStayMs);
    hide_->onTick = [this] { HideTick(); };
}

void ErrorBarCycle::Show() {
    hide_->setEnabled(false);
    hide_->setInterval(kStayMs);
    show_.Start();
    if (onVisible) onVisible(true);
}

void ErrorBarCycle::Dismiss() {
    if (onVisible) onVisible(false);
}

void ErrorBarCycle::HideTick() {
    hide_->setInterval(SlideIn::kTickMs);
    height_ = (height_ - 2) / kDamping;
    if (height_ <= 0) {
        height_ = 0;
        hide_->setEnabled(false);
        hide_->setInterval(kStayMs);
        if (onHeight) onHeight(0);
        if (onVisible) onVisible(false);
        return;
    }
    if (onHeight) onHeight(static_cast<int>(std::lround(height_)));
}

}  // namespace dorva
