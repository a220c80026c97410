/*
 * Answers chat windows from the signed-in session, the program folder and the task queue, which
 * takes every request with its flag set to true.
 */
#include "app/chat_host.h"

#include "lobby/user_data.h"
#include "serverlink/task_queue.h"

namespace dorva {

std::string ClientChatHost::UserName() const {
    return session_.GetUserName();
}

std::string ClientChatHost::UserDataFolder() const {
    return session_.UserDataFolder(programFolder_);
}

void ClientChatHost::QueueRequest(const std::string& record, const std::string& taskName) {
    queue_.QueueRequest(record, true, taskName);
}

}  // namespace dorva
