#pragma once
// The user directory ("users.dat") and the send-to dialog frmSend.

#include <string>

namespace dorva {

class UserDirectoryPort {
public:
    virtual ~UserDirectoryPort() = default;
    virtual void LoadUserDirectory() = 0;
    virtual void SaveUserDirectory() = 0;
    // Adds a name unless it is known in any letter case.
    virtual void AddKnownUser(const std::string& name) = 0;
    // "Celkem:" (lblUC): the server's user count.
    virtual void SetServerUserCount(long long count) = 0;
    // UsersTotal, sent as "LAST" by the next list download.
    virtual void SetUsersTotal(long long total) = 0;
    // Refills the dialog's box from the directory.
    virtual void UpdateList() = 0;
    // Asks the server for its user count (queues "GETUC").
    virtual void UpdateUC() = 0;
};

}  // namespace dorva
