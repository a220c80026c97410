#pragma once
// The live connections: the caps on their number, overall and per client
// address, and the list that a stop walks to close them.

#include <array>
#include <boost/asio/ip/address.hpp>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dorva::tracker {

class HttpSession;

// What the per-address cap counts by: an IPv4 address, or the /64 network
// of an IPv6 address (one host is routinely given a whole /64, so counting
// single IPv6 addresses would be no cap at all). IPv4 clients of a dual-stack
// listener (::ffff:a.b.c.d) count as their IPv4 address.
using AddressKey = std::array<unsigned char, 16>;
AddressKey AddressKeyOf(const boost::asio::ip::address& address);

class ConnectionRegistry {
public:
    enum class Admission { kAdmitted, kServerFull, kAddressFull, kClosing };
    // Names the refusal in the log ("connection cap", "address connection cap").
    static std::string_view RefusalKind(Admission admission);

    ConnectionRegistry(std::size_t cap, std::size_t perAddressCap)
        : cap_(cap), perAddressCap_(perAddressCap) {}

    // What Add would answer now, without adding: lets the caller refuse a
    // connection before spending anything on it.
    Admission Admits(const AddressKey& address);
    // Anything but kAdmitted: the caller drops the connection.
    Admission Add(const std::shared_ptr<HttpSession>& session, const AddressKey& address);
    // Harmless for a session that was never admitted.
    void Remove(const HttpSession* session);

    // Refuses every later Add and returns the connections still alive.
    std::vector<std::shared_ptr<HttpSession>> CloseAll();

    // True when the last connection went before the deadline.
    bool WaitEmpty(std::chrono::steady_clock::time_point deadline);

private:
    struct KeyHash {
        std::size_t operator()(const AddressKey& key) const noexcept;
    };
    struct Entry {
        std::weak_ptr<HttpSession> session;
        AddressKey address;
    };

    const std::size_t cap_;
    const std::size_t perAddressCap_;
    std::mutex mutex_;
    std::condition_variable emptied_;
    std::unordered_map<const HttpSession*, Entry> sessions_;
    std::unordered_map<AddressKey, std::size_t, KeyHash> perAddress_;
    bool closing_ = false;
};

}  // namespace dorva::tracker
