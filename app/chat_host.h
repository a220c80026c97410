#pragma once
// What every private chat window needs of the client: the signed-in user,
// where that user's files live, and the task queue.

#include "chat/chat_conversation.h"

namespace dorva {

class TaskQueue;
class UserData;

class ClientChatHost final : public ChatHost {
public:
    // Every reference must outlive the host.
    ClientChatHost(const UserData& session, TaskQueue& queue, std::string programFolder)
        : session_(session), queue_(queue), programFolder_(std::move(programFolder)) {}

    std::string UserName() const override;
    std::string UserDataFolder() const override;
    void QueueRequest(const std::string& record, const std::string& taskName) override;

private:
    const UserData& session_;
    TaskQueue& queue_;
    std::string programFolder_;
};

}  // namespace dorva
