/*
 * Counts live HTTP sessions overall and per client address under one mutex, so checks and
 * bookkeeping never interleave. Admits is a read-only preview and Add repeats its checks before
 * recording. Remove undoes Add and wakes WaitEmpty once nothing is left. CloseAll switches the
 * registry to closing and hands back the sessions still alive.
 */
#include "tracker/http/connection_registry.h"

#include <algorithm>
#include <string_view>

namespace dorva::tracker {

// IPv4 takes its ::ffff: mapped form, so plain and mapped IPv4 clients share a key. Mapped
// addresses keep all 16 bytes; other IPv6 addresses keep only the first 8, the /64 prefix.
AddressKey AddressKeyOf(const boost::asio::ip::address& address) {
    if (address.is_v4())
        return boost::asio::ip::make_address_v6(boost::asio::ip::v4_mapped, address.to_v4()).to_bytes();
    AddressKey key = address.to_v6().to_bytes();
    if (address.to_v6().is_v4_mapped()) return key;
    std::fill(key.begin() + 8, key.end(), 0);
    return key;
}

// Hashes the 16 raw bytes with the standard string hash.
std::size_t ConnectionRegistry::KeyHash::operator()(const AddressKey& key) const noexcept {
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(key.data()), key.size()));
}

std::string_view ConnectionRegistry::RefusalKind(Admission admission) {
    switch (admission) {
        case Admission::kServerFull:
            return "connection cap";
        case Admission::kAddressFull:
            return "address connection cap";
        default:
            return "connection";
    }
}

// Uses find, unlike Add, so a preview never inserts a count for an address.
ConnectionRegistry::Admission ConnectionRegistry::Admits(const AddressKey& address) {
    std::lock_guard lock(mutex_);
    if (closing_) return Admission::kClosing;
    // Closing outranks both caps, and the overall cap outranks the per-address one.
    if (sessions_.size() >= cap_) return Admission::kServerFull;
    const auto counted = perAddress_.find(address);
    if (counted != perAddress_.end() && counted->second >= perAddressCap_) return Admission::kAddressFull;
    return Admission::kAdmitted;
}

ConnectionRegistry::Admission ConnectionRegistry::Add(const std::shared_ptr<HttpSession>& session,
                                                      const AddressKey& address) {
    std::lock_guard lock(mutex_);
    if (closing_) return Admission::kClosing;
    if (sessions_.size() >= cap_) return Admission::kServerFull;
    std::size_t& count = perAddress_[address];
    if (count >= perAddressCap_) return Admission::kAddressFull;
    ++count;
    // Keyed by the raw pointer that Remove receives. Only a weak_ptr is kept, so the registry
    // never holds a session alive.
    sessions_.emplace(session.get(), Entry{session, address});
    return Admission::kAdmitted;
}

void ConnectionRegistry::Remove(const HttpSession* session) {
    std::lock_guard lock(mutex_);
    const auto found = sessions_.find(session);
    if (found == sessions_.end()) return;
    const auto counted = perAddress_.find(found->second.address);
    // A count is erased at zero, so perAddress_ holds only addresses with live sessions.
    if (counted != perAddress_.end() && --counted->second == 0) perAddress_.erase(counted);
    sessions_.erase(found);
    // Notifying only on empty is enough, because WaitEmpty waits for exactly that.
    if (sessions_.empty()) emptied_.notify_all();
}

std::vector<std::shared_ptr<HttpSession>> ConnectionRegistry::CloseAll() {
    std::lock_guard lock(mutex_);
    closing_ = true;
    std::vector<std::shared_ptr<HttpSession>> live;
    for (const auto& [key, entry] : sessions_) {
        // Sessions already destroyed but not yet removed fail lock() and are skipped.
        if (auto session = entry.session.lock()) live.push_back(std::move(session));
    }
    return live;
}

bool ConnectionRegistry::WaitEmpty(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    // The predicate covers spurious wakeups. The result is false when sessions remain at the
    // deadline.
    return emptied_.wait_until(lock, deadline, [this] { return sessions_.empty(); });
}

}  // namespace dorva::tracker
