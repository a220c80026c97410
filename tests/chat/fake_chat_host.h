#pragma once
// A chat window's client for tests: user "jan", a data folder of the test's
// own, and the requests it queued.

#include <string>
#include <utility>
#include <vector>

#include "chat/chat_conversation.h"

namespace dorva::test {

class FakeChatHost final : public ChatHost {
public:
    explicit FakeChatHost(std::string folder) : folder_(std::move(folder)) {}
    std::string UserName() const override { return "jan"; }
    std::string UserDataFolder() const override { return folder_; }
    void QueueRequest(const std::string& record, const std::string& taskName) override {
        queued.emplace_back(record, taskName);
    }
    // Record and task name of each request.
    std::vector<std::pair<std::string, std::string>> queued;

private:
    std::string folder_;
};

}  // namespace dorva::test
