#pragma once
// The slide-in of a docked bar, apart from any widget: every 50 ms the size
// grows by new = (old + step) / 1.01 until it would pass the full size, which
// it then takes, and the timer stops. The size is kept in floating point
// between ticks, so the number of ticks is the same on every screen.

#include <functional>
#include <memory>

#include "platform/timer.h"

namespace dorva {

class SlideIn {
public:
    static constexpr int kTickMs = 50;

    SlideIn(TimerFactory& timers, double step, int fullSize);

    // Collapses to 0 and starts growing; a slide under way starts again.
    void Start();
    // Grows on from the present size; a bar already at its full size stays.
    void Continue() { timer_->SetEnabled(true); }
    // Stops where it is.
    void Stop();
    bool Running() const { return timer_->Enabled(); }

    double Size() const { return size_; }
    int FullSize() const { return fullSize_; }
    const Timer& AnimationTimer() const { return *timer_; }

    // The size to apply after every change, rounded to whole pixels.
    std::function<void(int)> onSize;
    // The full size was reached.
    std::function<void()> onDone;

private:
    void Tick();
    void Apply() const;

    std::unique_ptr<Timer> timer_;
    double step_;
    int fullSize_;
    double size_ = 0;
};

// The error bar's life: it slides in, stays 10 s, then shrinks by
// new = (old − 2) / 1.01 every 50 ms until it is gone.
class ErrorBarCycle {
public:
    static constexpr int kFullHeight = 37;
    static constexpr int kStayMs = 10000;

    explicit ErrorBarCycle(TimerFactory& timers);

    // A new message: height 0, visible, slide-in from the start. A wait or a
    // slide-out under way is called off, so the new text gets its full time.
    void Show();
    // "OK": the bar goes at once; a running timer is left to run out.
    void Dismiss();

    double Height() const { return height_; }
    const Timer& tmrShowError() const { return show_.AnimationTimer(); }
    const Timer& tmrHideError() const { return *hide_; }

    std::function<void(int)> onHeight;
    std::function<void(bool)> onVisible;

private:
    void HideTick();

    SlideIn show_;
    std::unique_ptr<Timer> hide_;
    double height_ = 0;
};

}  // namespace dorva
