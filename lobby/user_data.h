#pragma once
// User_data: what the client knows of the signed-in user and the lobby for
// this run. The dispatcher stores into it from the replies; the task queue
// signs requests with it; setting a value updates the labels that show it.
// Nothing here is stored on disk.

#include <optional>
#include <string>

#include "serverlink/ports/session_panel_port.h"
#include "serverlink/ports/session_port.h"

namespace dorva {

class UserData : public SessionPort {
public:
    explicit UserData(SessionPanelPort& panel) : panel_(panel) {}

    // An empty name: the server has not accepted the client yet.
    void SetUserName(const std::string& name) override;
    std::string GetUserName() const override { return userName_; }
    void SetUserType(const std::string& type) override;
    std::string GetUserType() const override { return userType_; }
    void SetUsc(const std::string& value) override;
    std::optional<long long> GetUsc() const { return usc_; }
    // Also the lobby's normal refresh interval, RefreshTag().
    void SetPlayerCount(long long count) override;
    long long GetPlayerCount() const { return playerCount_; }
    void SetTop3(const std::string& record) override;
    const std::string& GetTop3() const { return top3_; }
    void SetTop100(const std::string& record) override;
    const std::string& GetTop100() const { return top100_; }

    void SetAdminMode(bool admin) override { adminMode_ = admin; }
    bool AdminMode() const override { return adminMode_; }

    void SetSessionToken(const std::string& token) override { sessionToken_ = token; }
    std::string SessionToken() const override { return sessionToken_; }
    void SetOlCheck(const std::string& mark) override { olCheck_ = mark; }
    std::string OlCheck() const override { return olCheck_; }
    void SetGlCheck(const std::string& mark) override { glCheck_ = mark; }
    std::string GlCheck() const override { return glCheck_; }
    void SetT3Check(const std::string& mark) override { t3Check_ = mark; }
    std::string T3Check() const override { return t3Check_; }

    // The lobby's normal refresh interval in milliseconds as decimal text
    // (the tag of tmrRf); "10000" until the first players list.
    const std::string& RefreshTag() const { return refreshTag_; }
    void SetRefreshTag(std::string tag) { refreshTag_ = std::move(tag); }

    // The root of what the client keeps per user: programFolder/data/name.
    std::string UserDataFolder(const std::string& programFolder) const;

private:
    void ShowUserLabel();

    SessionPanelPort& panel_;
    std::string userName_, userType_;
    std::optional<long long> usc_;
    long long playerCount_ = 0;
    std::string top3_, top100_;
    bool adminMode_ = false;
    std::string sessionToken_, olCheck_, glCheck_, t3Check_;
    std::string refreshTag_ = "10000";
};

// The interval rule: 20 s alone, else 15 s less 1 s per player, at least 6 s.
long long NormalRefreshInterval(long long players);

}  // namespace dorva
