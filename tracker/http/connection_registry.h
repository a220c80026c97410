#pragma once
// The live connections: the cap on their number, and the list that a stop
// walks to close them.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace dorva::tracker {

class HttpSession;

class ConnectionRegistry {
public:
    explicit ConnectionRegistry(std::size_t cap) : cap_(cap) {}

    // False when the cap is reached or the server is stopping: the caller
    // then drops the connection.
    bool Add(const std::shared_ptr<HttpSession>& session);
    void Remove(const HttpSession* session);

    // Refuses every later Add and returns the connections still alive.
    std::vector<std::shared_ptr<HttpSession>> CloseAll();

    // True when the last connection went before the deadline.
    bool WaitEmpty(std::chrono::steady_clock::time_point deadline);

private:
    const std::size_t cap_;
    std::mutex mutex_;
    std::condition_variable emptied_;
    std::unordered_map<const HttpSession*, std::weak_ptr<HttpSession>> sessions_;
    bool closing_ = false;
};

}  // namespace dorva::tracker
