#pragma once
// The pointer resting on the tray icon opens the pop-up note. The desktop
// tells nothing of a pointer over a notification-area icon, so while the
// icon is shown a watch compares the pointer with the icon's place and
// takes each move over it as a hover. The note comes up once the pointer
// has rested on the icon for half a second (tmrShowTTP); a pointer that
// keeps moving never opens it, and one that moves along the icon while the
// note is up keeps the note and carries it along.

#include <QPoint>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>

#include "notify/pop_up_note.h"
#include "platform/timer.h"

namespace dorva {

class TrayHover {
public:
    static constexpr int kRestInterval = 500;  // tmrShowTTP
    // Often enough that a rest on the icon is seen well within tmrShowTTP and
    // a move along it well before the note's hide timer fires.
    static constexpr int kWatchInterval = 100;

    // `pointer` reads the pointer's screen position, `iconArea` the icon's
    // place on the screen (empty when the desktop does not say). `note` must
    // outlive the hover.
    TrayHover(TimerFactory& timers, PopUpNote& note, std::function<QPoint()> pointer,
              std::function<QRect()> iconArea);

    // The watch runs while the icon is shown.
    void SetWatching(bool on);
    // The pointer moved over the icon to `at`.
    void PointerOverIcon(QPoint at);

    Timer& tmrShowTTP() { return *tmrShowTTP_; }
    Timer& tmrWatch() { return *tmrWatch_; }

private:
    void WatchTick();
    void ShowTick();

    PopUpNote& note_;
    std::function<QPoint()> pointer_;
    std::function<QRect()> iconArea_;
    std::unique_ptr<Timer> tmrShowTTP_, tmrWatch_;
    QPoint hoverPoint_;
    // Where the watch last saw the pointer over the icon; empty while it is
    // elsewhere.
    std::optional<QPoint> seenOverIcon_;
};

}  // namespace dorva
