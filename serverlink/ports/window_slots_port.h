#pragma once
// The game and chat windows that live in the main window's slots (games 1 to
// 3, chats 1 to 20), as the dispatcher and the lobby timers reach them.

#include <optional>
#include <string>

#include "serverlink/connection_view.h"

namespace dorva {

// One open game window.
class GamePort {
public:
    virtual ~GamePort() = default;
    // Its refresh timer tmrRefreshGame enabled again (its loop goes on).
    virtual void EnableRefresh() = 0;
    // A reply to its "RFSHGAME" with "CO" = "OK": the whole reply record.
    virtual void ApplyAnswer(const std::string& reply) = 0;
};

// One open private chat window.
class ChatPort {
public:
    virtual ~ChatPort() = default;
    // A line in its message view; no colour: the view's usual one.
    virtual void AddMsg(const std::string& from, const std::string& text,
                        std::optional<Colour> colour = std::nullopt) = 0;
    virtual void AddToHistory(const std::string& from, const std::string& text, const std::string& date) = 0;
    // The input box txtMsg emptied.
    virtual void ClearInput() = 0;
    // The input box and its "Odeslat" button enabled again.
    virtual void EnableInput() = 0;
};

class WindowSlotsPort {
public:
    virtual ~WindowSlotsPort() = default;
    // Finds or opens the chat with `user` (exact, case-sensitive); its slot,
    // or 0 when all 20 are in use (the window then shows its own message).
    virtual int ShowChat(const std::string& user, bool forced) = 0;
    // Opens the game's window, or raises it when it is open.
    virtual void ShowGame(const std::string& gameId) = 0;
    // The number of open game windows.
    virtual int GameCount() const = 0;
    // The window in the slot, or nullptr when the slot is not in use or out
    // of range.
    virtual GamePort* GameWindow(int slot) = 0;
    virtual ChatPort* ChatWindow(int slot) = 0;
};

}  // namespace dorva
