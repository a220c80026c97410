#pragma once
// The notification-area icon and its pop-up note.

#include <QString>

namespace dorva {

// The tray icon's four pictures: online (pctNormalTray), away (pctAwayTray)
// and the two faces of the blinking envelope (pctObalka, pctEmpty).
enum class TrayPicture { kNormal, kAway, kEnvelope, kEmpty };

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
    // Shows `picture`, which the icon returns to when blinking stops.
    virtual void SetIcon(TrayPicture picture) = 0;
    // The envelope blinks while a private message waits (on), or the icon
    // goes back to its picture (off).
    virtual void Flash(bool on) = 0;
    virtual bool Flashing() const = 0;
    // False where the desktop has no notification area: a window hidden
    // there could not be brought back.
    virtual bool Available() const = 0;
};

}  // namespace dorva
