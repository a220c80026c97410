#pragma once
// Private messages: kept until the recipient deletes them, and offered with
// the recipient's replies, again no sooner than 15 s after the last offer.
// A change goes to the store first and into memory only when the store took
// it; every failure is logged. Nothing here locks (see TrackerService).

#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "tracker/protocol/log_sink.h"
#include "tracker/protocol/service_time.h"
#include "tracker/store/store.h"

namespace dorva::tracker {

inline constexpr double kMessageRepeatSeconds = 15;
inline constexpr std::size_t kMessagesPerReply = 20;
inline constexpr std::size_t kMessageMaxLength = 1000;

class Mail {
public:
    Mail(Store& store, const ServiceTime& time, LogSink log);

    void Load(StoreSnapshot& snapshot);
    // The message as stored (text cut and cleaned, dated now); nothing when
    // the store failed.
    std::optional<MessageRecord> Post(const std::string& from, const std::string& to, std::string_view text);
    enum class Deleted { Yes, NotFound, StoreFailed };
    // Only the recipient's own messages: someone else's is answered as one
    // that does not exist, so ids cannot be probed.
    Deleted Delete(std::string_view id, const std::string& recipient);
    // "NEWMSG", "NMCNT" and "MSG-"n of the messages due to be offered to `user`.
    void AppendDue(std::string& reply, const std::string& user);
    // The messages to `user`, already gone from the store with the user.
    void ForgetInbox(const std::string& user);

private:
    struct Message {
        MessageRecord record;
        bool offered = false;
        double lastOffered = 0;
    };

    Store& store_;
    const ServiceTime& time_;
    LogSink log_;
    std::map<long long, Message> messages_;                       // id → message
    std::unordered_map<std::string, std::set<long long>> inbox_;  // NameKey of recipient → ids
    long long lastMessageId_ = 0;
};

}  // namespace dorva::tracker
