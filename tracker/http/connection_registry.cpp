#include "tracker/http/connection_registry.h"

namespace dorva::tracker {

bool ConnectionRegistry::Add(const std::shared_ptr<HttpSession>& session) {
    std::lock_guard lock(mutex_);
    if (closing_ || sessions_.size() >= cap_) return false;
    sessions_.emplace(session.get(), session);
    return true;
}

void ConnectionRegistry::Remove(const HttpSession* session) {
    std::lock_guard lock(mutex_);
    if (sessions_.erase(session) != 0 && sessions_.empty()) emptied_.notify_all();
}

std::vector<std::shared_ptr<HttpSession>> ConnectionRegistry::CloseAll() {
    std::lock_guard lock(mutex_);
    closing_ = true;
    std::vector<std::shared_ptr<HttpSession>> live;
    for (const auto& [key, weak] : sessions_) {
        if (auto session = weak.lock()) live.push_back(std::move(session));
    }
    return live;
}

bool ConnectionRegistry::WaitEmpty(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    return emptied_.wait_until(lock, deadline, [this] { return sessions_.empty(); });
}

}  // namespace dorva::tracker
