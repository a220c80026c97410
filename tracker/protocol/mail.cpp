#include "tracker/protocol/mail.h"

#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "tracker/protocol/request_record.h"

namespace dorva::tracker {

Mail::Mail(Store& store, const ServiceTime& time, LogSink log)
    : store_(store), time_(time), log_(std::move(log)) {}

void Mail::Load(StoreSnapshot& snapshot) {
    for (auto& message : snapshot.messages) {
        const long long id = message.id;
        inbox_[NameKey(message.to)].insert(id);
        messages_[id] = Message{std::move(message), false, 0};
    }
    lastMessageId_ = snapshot.lastMessageId;
}

std::optional<MessageRecord> Mail::Post(const std::string& from, const std::string& to,
                                        std::string_view text) {
    const MessageRecord message{lastMessageId_ + 1, from, to,
                                CleanUserText(text.substr(0, kMessageMaxLength)), time_.Dated()};
    try {
        store_.AddMessage(message);
    } catch (const StoreError& error) {
        LogStoreFailure(log_, error);
        return std::nullopt;
    }
    lastMessageId_ = message.id;
    inbox_[NameKey(message.to)].insert(message.id);
    messages_[message.id] = Message{message, false, 0};
    return message;
}

Mail::Deleted Mail::Delete(std::string_view id, const std::string& recipient) {
    const auto number = ParseCount(id);
    auto it = number ? messages_.find(*number) : messages_.end();
    if (it == messages_.end() || NameKey(it->second.record.to) != NameKey(recipient))
        return Deleted::NotFound;
    try {
        store_.DeleteMessage(*number);
    } catch (const StoreError& error) {
        LogStoreFailure(log_, error);
        return Deleted::StoreFailed;
    }
    auto box = inbox_.find(NameKey(it->second.record.to));
    if (box != inbox_.end()) {
        box->second.erase(*number);
        if (box->second.empty()) inbox_.erase(box);
    }
    messages_.erase(it);
    return Deleted::Yes;
}

void Mail::ForgetInbox(const std::string& user) {
    auto box = inbox_.find(NameKey(user));
    if (box == inbox_.end()) return;
    for (long long id : box->second) messages_.erase(id);
    inbox_.erase(box);
}

void Mail::AppendDue(std::string& reply, const std::string& user) {
    auto box = inbox_.find(NameKey(user));
    if (box == inbox_.end()) return;
    std::string items;
    std::size_t count = 0, looked = 0;
    // Only the oldest messages are looked at, so a flooded inbox costs a poll
    // no more than a full one.
    for (long long id : box->second) {
        if (++looked > kMessagesPerReply) break;
        Message& message = messages_[id];
        if (message.offered && time_.now - message.lastOffered < kMessageRepeatSeconds) continue;
        message.offered = true;
        message.lastOffered = time_.now;
        const MessageRecord& m = message.record;
        items += MakeTag(std::string(key::kMessage) + std::to_string(++count),
                         MakeTag(key::kMessageId, std::to_string(m.id)) + MakeTag(key::kMessageFrom, m.from) +
                             MakeTag(key::kMessageText, m.text) + MakeTag(key::kMessageDate, m.date));
    }
    if (count == 0) return;
    reply += MakeTag(key::kNewMessages, value::kNewMessages) +
             MakeTag(key::kNewMessagesCount, std::to_string(count)) + items;
}

}  // namespace dorva::tracker
