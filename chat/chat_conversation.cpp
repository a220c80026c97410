/*
 * Holds the logic of one private chat window and reaches its widgets and the client only through
 * the ChatWindowView and ChatHost interfaces. The partner name `chatUser_`, which SetChatUser
 * stores, is both the history file's key and the message recipient, so the history path and Send
 * depend on it.
 */
#include "chat/chat_conversation.h"

#include "chat/history_file.h"
#include "foundations/files.h"
#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "foundations/windows1250.h"

namespace dorva {

namespace {

// Trims only the ' ' character, not tabs. Text that is all spaces gives an empty string. For
// example, "  hi  " gives first=2 and last=3, so substr(2, 2) is "hi".
std::string TrimSpaces(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

ChatConversation::ChatConversation(int slot, ChatHost& host, ChatWindowView& view)
    : slot_(slot), host_(host), view_(view) {}

std::string ChatConversation::HistoryPath() const {
    return HistoryFilePath(host_.UserDataFolder(), chatUser_);
}

void ChatConversation::SetChatUser(std::string name) {
    // The placeholder is converted to Windows-1250, the same encoding as the other stored names.
    chatUser_ = name.empty() ? Utf8ToCp1250("[Neznámý]") : std::move(name);
    const std::string me = host_.UserName();
    // Records come in file order, capped at 20. Only entries sent by the current user get
    // kOwnMessageColour.
    for (const HistoryEntry& entry : HistoryFile(HistoryPath()).Load(kShownHistory)) {
        const std::optional<Colour> colour =
            entry.from == me ? std::optional<Colour>(kOwnMessageColour) : std::nullopt;
        view_.ShowMessage(entry.from, entry.text + " (" + entry.date + ")", colour);
    }
}

std::error_code ChatConversation::AddToHistory(const std::string& from, const std::string& text,
                                               const std::string& date) {
    const std::string me = host_.UserName();
    std::string to;
    // When the sender is neither the user nor the partner, `to` stays empty. When the user is
    // their own partner, the first branch wins.
    if (from == me)
        to = chatUser_;
    else if (from == chatUser_)
        to = me;
    // MakeFolder's result is not checked. Any failure shows up in the error code that Append
    // returns.
    MakeFolder(HistoryFolder(host_.UserDataFolder()));
    return HistoryFile(HistoryPath()).Append(HistoryFile::Record(from, to, text, date));
}

void ChatConversation::Send(const std::string& typed) {
    view_.SetInputEnabled(false);
    const std::string task = SlotTaskName(cmd::kPostMessage, slot_);
    const std::string record = MakeTag(key::kCommand, task) + MakeTag(key::kRecipient, chatUser_) +
                               MakeTag(key::kMessageBody, TrimSpaces(typed));
    host_.QueueRequest(record, task);
}

std::optional<char> ChatConversation::TypedCharacter(int key, bool shiftAlone) {
    // Codes 32 to 128 inclusive type a character. For example, key 65 ('A') gives 'a' unless
    // shiftAlone is true, in which case it stays 'A'.
    if (key < 32 || key > 128) return std::nullopt;
    char c = static_cast<char>(key);
    if (!shiftAlone && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return c;
}

}  // namespace dorva
