#pragma once
// The notification-area icon and its pop-up note.

#include <QString>

namespace dorva {

// The tray icon's two pictures: online (pctNormalTray) and away (pctAwayTray).
enum class TrayPicture { kNormal, kAway };

class TrayPort {
public:
    virtual ~TrayPort() = default;
    virtual void AddTray() = 0;
    virtual void ClearTray() = 0;
    // The pop-up note's message text (SetTitle of the tray window).
    virtual void SetTitle(const QString& text) = 0;
    // The pop-up note's bold title line: the program name and version.
    virtual void SetNoteCaption(const QString& caption) = 0;
    virtual void HideNote() = 0;
    virtual void SetIcon(TrayPicture picture) = 0;
    // False where the desktop has no notification area: a window hidden
    // there could not be brought back.
    virtual bool Available() const = 0;
};

}  // namespace dorva
