// Private messages: posting, delivery with the replies, deletion.

#include "foundations/helpers.h"
#include "foundations/tag_record.h"
#include "tracker/protocol/request_record.h"
#include "tracker/protocol/service_core.h"

namespace dorva::tracker {

// Builds d.m.yyyy h:mm:ss with the hour unpadded. For example, secondsOfDay 3725 gives "1:02:05".
std::string ServiceCore::Dated() const {
    const long long seconds = static_cast<long long>(local_.secondsOfDay);
    return std::to_string(local_.day) + "." + std::to_string(local_.month) + "." +
           std::to_string(local_.year) + " " + std::to_string(seconds / 3600) + ":" +
           PadLeft(seconds / 60 % 60, 2) + ":" + PadLeft(seconds % 60, 2);
}

// The recipient may be any identity IdentityOf knows. The text is cut to kMessageMaxLength before
// cleaning. The id is one past the last one, and lastMessageId_ advances only after AddMessage
// succeeds.
std::string ServiceCore::PostMessage(const ServiceRequest& request) {
    const auto recipient = IdentityOf(request.Get("USR"));
    if (!recipient) {
        std::string reply = Error(request, "NOUSER");
        AppendNews(reply, request, request.unm, false, false);
        return reply;
    }
    const MessageRecord message{lastMessageId_ + 1, request.unm, recipient->name,
                                CleanUserText(request.Get("MSG").substr(0, kMessageMaxLength)), Dated()};
    try {
        store_.AddMessage(message);
    } catch (const StoreError& error) {
        LogStoreFailure(error);
        return StoreFailure(request);
    }
    lastMessageId_ = message.id;
    inbox_[NameKey(message.to)].insert(message.id);
    messages_[message.id] = Message{message, false, 0};
    std::string reply =
        Start(request) + MakeTag("CO", "OK") + MakeTag("ADDED", message.text) + MakeTag("DTM", message.date);
    AppendNews(reply, request, request.unm, false, false);
    return reply;
}

std::string ServiceCore::DeleteMessage(const ServiceRequest& request) {
    const auto id = ParseCount(request.Get("MSGID"));
    auto it = id ? messages_.find(*id) : messages_.end();
    // Someone else's message is answered like one that does not exist, so
    // ids cannot be probed.
    if (it == messages_.end() || NameKey(it->second.record.to) != NameKey(request.unm)) {
        std::string reply = Error(request, "NOMSG");
        AppendNews(reply, request, request.unm, false, false);
        return reply;
    }
    try {
        store_.DeleteMessage(*id);
    } catch (const StoreError& error) {
        LogStoreFailure(error);
        return StoreFailure(request);
    }
    // Removes the id from the recipient's inbox and drops the inbox once it is empty, so
    // AppendMessages returns early for that user.
    auto box = inbox_.find(NameKey(it->second.record.to));
    if (box != inbox_.end()) {
        box->second.erase(*id);
        if (box->second.empty()) inbox_.erase(box);
    }
    messages_.erase(it);
    std::string reply = Start(request);
    AppendNews(reply, request, request.unm, false, false);
    return reply;
}

// Offers messages again and again until they are deleted. A message already offered is held back
// until kMessageRepeatSeconds have passed since its last offer.
void ServiceCore::AppendMessages(std::string& reply, const std::string& user) {
    auto box = inbox_.find(NameKey(user));
    if (box == inbox_.end()) return;
    std::string items;
    std::size_t count = 0, looked = 0;
    // Only the oldest messages are looked at, so a flooded inbox costs a poll
    // no more than a full one.
    for (long long id : box->second) {
        // looked also counts messages skipped as recently offered, so at most kMessagesPerReply
        // entries are examined per call.
        if (++looked > kMessagesPerReply) break;
        Message& message = messages_[id];
        if (message.offered && now_ - message.lastOffered < kMessageRepeatSeconds) continue;
        message.offered = true;
        message.lastOffered = now_;
        const MessageRecord& m = message.record;
        // Entries are numbered MSG-1, MSG-2, … in the order they are added, and NMCNT gives their
        // count.
        items += MakeTag("MSG-" + std::to_string(++count), MakeTag("ID", std::to_string(m.id)) +
                                                               MakeTag("OD", m.from) + MakeTag("TX", m.text) +
                                                               MakeTag("DT", m.date));
    }
    if (count == 0) return;
    reply += MakeTag("NEWMSG", "A") + MakeTag("NMCNT", std::to_string(count)) + items;
}

}  // namespace dorva::tracker
