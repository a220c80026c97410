#pragma once
// The main window's slots for game windows (1 to 3) and private chat windows
// (1 to 20): which slot a new window takes, which window holds a game or a
// partner, the order of the buttons in the two bars and their flashing. The
// widgets (buttons, menu items, child windows) live in lobby/widgets and
// apply what this class decides through SlotsView.

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/timer.h"
#include "serverlink/connection_view.h"

namespace dorva {

enum class SlotKind { kGame, kChat };

// One slot of a kind: whether a window holds it, the window's identity
// (`GameID` or `ChatUser`) and its button's flashing.
struct SlotState {
    bool used = false;
    std::string id;
    bool flagged = false;  // the button's tag "F"
    bool lit = false;      // showing its flash colour at the moment
    Colour flashColour{};
};

// A fixed table of slots numbered from 1; a freed number is taken again
// before any higher one.
class SlotTable {
public:
    explicit SlotTable(int limit) : slots_(static_cast<std::size_t>(limit)) {}

    int Limit() const { return static_cast<int>(slots_.size()); }
    // The lowest free slot; 0 when all are used.
    int FindFree() const;
    int Count() const;
    // The lowest used slot whose identity equals `id` byte for byte; 0 when none.
    int Find(const std::string& id) const;
    // The used slots in slot order.
    std::vector<int> Used() const;
    bool AnyFlagged() const;
    // nullptr outside 1..Limit().
    SlotState* At(int slot);
    const SlotState* At(int slot) const;

private:
    std::vector<SlotState> slots_;
};

// One button's place in its bar.
struct ButtonPlace {
    int slot = 0;
    int left = 0;
};

// What the slots make the widgets do.
class SlotsView {
public:
    virtual ~SlotsView() = default;
    // Creates the slot's button, menu item and child window.
    virtual void OpenGame(int slot, const std::string& gameId) = 0;
    virtual void OpenChat(int slot, const std::string& user) = 0;
    // Restores the slot's window when minimised, shows it and brings it to
    // the front.
    virtual void Raise(SlotKind kind, int slot) = 0;
    // Whether the slot's window is the active child window.
    virtual bool Active(SlotKind kind, int slot) const = 0;
    // The button's background: `colour`, or the bar's usual colour.
    virtual void PaintButton(SlotKind kind, int slot, std::optional<Colour> colour) = 0;
    // The bar's buttons at these places; an empty list hides the bar (and,
    // for games, the "Hry" menu; for chats, the menu separator).
    virtual void LayOut(SlotKind kind, const std::vector<ButtonPlace>& places) = 0;
};

// What the slots ask of the rest of the client.
struct SlotsHooks {
    std::function<void(const QString& text)> showError;
    // SilentMode: the user is away.
    std::function<bool()> away;
    // A new chat window opened: the lobby refreshes soon (its own rule).
    std::function<void()> chatOpened;
    // The tray icon's blinking for messages started (true) or stopped.
    std::function<void(bool on)> trayFlash;
    std::function<bool()> trayFlashing;
};

class WindowSlots {
public:
    static constexpr int kGameLimit = 3;
    static constexpr int kChatLimit = 20;
    static constexpr int kFlashInterval = 500;
    static constexpr int kGameButtonWidth = 171;
    static constexpr int kChatButtonWidth = 89;
    static constexpr int kButtonGap = 2;
    static constexpr Colour kChatFlashColour{96, 96, 192};

    // `view` must outlive the slots; the hooks may be empty in part (an empty
    // hook does nothing, answers false).
    WindowSlots(TimerFactory& timers, SlotsView& view, SlotsHooks hooks);

    int GameFindFree() const { return games_.FindFree(); }
    int ChatFindFree() const { return chats_.FindFree(); }
    int GameCount() const { return games_.Count(); }
    int ChatCount() const { return chats_.Count(); }
    int GetFormByID(const std::string& gameId) const { return games_.Find(gameId); }
    int GetChatFormByUser(const std::string& user) const { return chats_.Find(user); }

    // Opens the game's window, or raises the one that shows it.
    void ShowGame(const std::string& gameId);
    // Finds or opens the chat with `user` and flags its button while it is
    // not the active window; `forced` brings it to the front. Its slot, or 0
    // when all are used.
    int ShowChat(const std::string& user, bool forced);

    // A button or menu item of the slot used: its window comes to the front
    // and its button stops flashing.
    void GameButtonClicked(int slot);
    void ChatButtonClicked(int slot);
    // The chat window became the active one: as its button, without raising.
    void ChatActivated(int slot);
    // The game window wants attention: its button flashes in `colour`.
    void FlashGame(int slot, Colour colour);
    // The game window's button: flashing in `flash` while the window is not
    // the active one, otherwise its usual face.
    void SetGameButton(int slot, std::optional<Colour> flash);

    // The slot's window has closed: the slot is free again.
    void GameClosed(int slot);
    void ChatClosed(int slot);

    void SortGameButtons();
    void SortMsgButtons();

    // After away mode: flagged chat buttons flash again.
    void ResumeFlashing();

    const SlotTable& Games() const { return games_; }
    const SlotTable& Chats() const { return chats_; }
    Timer& tmrFlash() { return *tmrFlash_; }
    Timer& tmrFlashGame() { return *tmrFlashGame_; }

private:
    SlotTable& Table(SlotKind kind) { return kind == SlotKind::kGame ? games_ : chats_; }
    void Sort(SlotKind kind);
    void Unflag(SlotKind kind, int slot);
    void FlagChat(int slot);
    void StartFlashTimers();
    void FlashGameTick();
    void FlashChatTick();
    bool Away() const { return hooks_.away && hooks_.away(); }
    void TrayFlash(bool on) {
        if (hooks_.trayFlash) hooks_.trayFlash(on);
    }

    SlotsView& view_;
    SlotsHooks hooks_;
    SlotTable games_{kGameLimit};
    SlotTable chats_{kChatLimit};
    std::unique_ptr<Timer> tmrFlash_, tmrFlashGame_;
};

}  // namespace dorva
