#pragma once
// The decisions of one private chat window (frmChatPattern) without its
// widgets: whose conversation it is (`ChatUser`), the history it shows when
// it opens and the records it appends, the "POSTMSG" it sends from its slot,
// and what a key pressed outside the input line types there.

#include <optional>
#include <string>
#include <system_error>

#include "serverlink/connection_view.h"

namespace dorva {

// What the conversation makes its widgets do.
class ChatWindowView {
public:
    virtual ~ChatWindowView() = default;
    // One message at the end of the message view.
    virtual void ShowMessage(const std::string& from, const std::string& text,
                             std::optional<Colour> colour) = 0;
    // The input line and its "Odeslat" button.
    virtual void SetInputEnabled(bool enabled) = 0;
};

// What a chat window needs of the client around it.
class ChatHost {
public:
    virtual ~ChatHost() = default;
    // The signed-in user's name (empty when nobody is signed in).
    virtual std::string UserName() const = 0;
    // The root of what the client keeps for the signed-in user.
    virtual std::string UserDataFolder() const = 0;
    // Queues a signed request with the list check under `taskName`.
    virtual void QueueRequest(const std::string& record, const std::string& taskName) = 0;
};

// The user's own messages are blue; the partner's take the view's black.
inline constexpr Colour kOwnMessageColour{0, 0, 255};

class ChatConversation {
public:
    // The most history records shown when the window opens.
    static constexpr std::size_t kShownHistory = 20;

    // `host` and `view` must outlive the conversation.
    ChatConversation(int slot, ChatHost& host, ChatWindowView& view);

    int MyIndex() const { return slot_; }
    const std::string& ChatUser() const { return chatUser_; }
    // Stores the partner unchanged ("[Neznámý]" for none) and shows the
    // oldest records of that partner's history below what is shown.
    void SetChatUser(std::string name);

    // Appends a record of a message sent or received to the history file,
    // making its folder when it is missing.
    [[nodiscard]] std::error_code AddToHistory(const std::string& from, const std::string& text,
                                               const std::string& date);
    std::string HistoryPath() const;

    // "Odeslat": disables the input and queues "POSTMSG" + slot with the
    // text trimmed of spaces (an empty text is sent too).
    void Send(const std::string& typed);

    // A key pressed while the input line is not the active control: the
    // character it types there, if any. `key` is the toolkit's key code
    // (the upper-case character for a character key); only codes 32 to 128
    // type, in lower case unless the modifiers are exactly Shift.
    static std::optional<char> TypedCharacter(int key, bool shiftAlone);

private:
    int slot_;
    ChatHost& host_;
    ChatWindowView& view_;
    std::string chatUser_;
};

}  // namespace dorva
