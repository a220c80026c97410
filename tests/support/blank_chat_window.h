/*
 * Every display call is dropped and only the user name is kept for ChatUser; BlankChats gives a
 * maker that builds one per slot and user.
 */
#pragma once
// A chat window with nothing inside, for tests of the main window's slots.

#include "lobby/widgets/slot_windows.h"

namespace dorva::test {

class BlankChatWindow final : public ChatSlotWindow {
public:
    // The base is built before user_, so it gets the name before the move empties it.
    BlankChatWindow(int slot, std::string user)
        : ChatSlotWindow(slot, user, nullptr), user_(std::move(user)) {}
    const std::string& ChatUser() const override { return user_; }
    void AddMsg(const std::string&, const std::string&, std::optional<Colour>) override {}
    void AddToHistory(const std::string&, const std::string&, const std::string&) override {}
    void ClearInput() override {}
    void EnableInput() override {}

private:
    std::string user_;
};

inline ChatWindowMaker BlankChats() {
    return [](int slot, const std::string& user) { return new BlankChatWindow(slot, user); };
}

}  // namespace dorva::test
