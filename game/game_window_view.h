#pragma once
// What the game window's logic (GameWindow) makes its widgets show, and what
// it asks of the main window and the rest of the client. The board itself is
// drawn through BoardObserver (game/board.h).

#include <QString>
#include <optional>
#include <string>

#include "game/board.h"
#include "serverlink/connection_view.h"

namespace dorva {

enum class Seat { kNoughts, kCrosses };

// The grey symbol shown under the mouse while the user may move.
enum class Preview { kNone, kNought, kCross };

// The check box "Chci začít hrát" (`ckSG`).
struct StartBox {
    bool shown = false;
    bool enabled = true;
    bool ticked = false;
    friend bool operator==(const StartBox&, const StartBox&) = default;
};

// The game window's own widgets: the status box, the time-limit items, the
// game chat and the board's mouse overlays.
class GameWindowView {
public:
    virtual ~GameWindowView() = default;

    // Status box. The seat's label (`lblKolecka`, `lblKrizky`): the name, or "NIKDO".
    virtual void SetSeatLabel(Seat seat, const QString& text) = 0;
    // "Vybrat" (`cmdSelKol`, `cmdSelKri`).
    virtual void ShowSelect(Seat seat, bool shown) = 0;
    // "Uvolnit" (`cmdGetUp`) and the row it stands in.
    virtual void ShowGetUp(bool shown) = 0;
    virtual void MoveGetUp(Seat row) = 0;
    // The state line `lblGSt`.
    virtual void SetStateLine(const QString& text, Colour colour, bool bold) = 0;
    virtual void SetStartBox(const StartBox& box) = 0;

    // The clock picture `pctTimeOut` and the countdown line `lblTO`.
    virtual void ShowTimeLimitPicture(bool shown) = 0;
    virtual void SetTimeLimitLine(const QString& text) = 0;
    virtual void ShowTimeLimitLine(bool shown) = 0;

    // Game chat: the whole text of `txtChat`, the input line `txtMyMsg`
    // emptied, the button `cmdSend` enabled or not.
    virtual void SetChatText(const QString& text) = 0;
    virtual void ClearChatInput() = 0;
    virtual void EnableSend(bool enabled) = 0;

    // Board overlays: the hover frame around `cell` with a preview, or
    // nothing (nullopt hides the frame and both previews).
    virtual void ShowHover(std::optional<Cell> cell, Preview preview) = 0;

    // The window's caption ("Načítání hry...", "Hra: " + name).
    virtual void SetCaption(const QString& text) = 0;
};

// What a game window needs of the client around it.
class GameHost {
public:
    virtual ~GameHost() = default;

    // The signed-in user's name (empty when nobody is signed in).
    virtual std::string UserName() const = 0;
    // Queues a signed request with the list check under `taskName`.
    virtual void QueueRequest(const std::string& record, const std::string& taskName) = 0;
    // The window's button in the main window's game bar: its two-line
    // caption, and the colour to flash in (nullopt: the usual face, no
    // flashing). The host flashes only while the window is not the active one.
    virtual void SetGameButton(int slot, const QString& caption, std::optional<Colour> flash) = 0;
    // The window's item in the "Hry" menu.
    virtual void SetMenuText(int slot, const QString& text) = 0;
    // "Povolit zvuky" carries its tick mark.
    virtual bool SoundsOn() const = 0;
    // Plays a sound file (a path relative to the program folder) without
    // waiting; a failure to play is ignored.
    virtual void PlaySoundFile(const std::string& path) = 0;
    // The program is closing (`ShuttingDown`): no "LEFTGAME" then.
    virtual bool ShuttingDown() const = 0;
    // The window has closed: its slot is free. The close may run inside one
    // of the window's own timer ticks, so the window is taken down later
    // (deleteLater), never from within this call.
    virtual void GameClosed(int slot) = 0;
};

}  // namespace dorva
