#include "lobby/user_data.h"

#include <algorithm>

#include "foundations/files.h"
#include "foundations/helpers.h"
#include "foundations/protocol.h"
#include "serverlink/whole_number.h"

namespace dorva {

long long NormalRefreshInterval(long long players) {
    if (players == 1) return 20000;
    return std::max(15000 - 1000 * players, 6000LL);
}

void UserData::SetUserName(const std::string& name) {
    userName_ = name;
    ShowUserLabel();
}

void UserData::SetUserType(const std::string& type) {
    userType_ = type;
    panel_.SetSignOutVisible(type == value::kRegisteredUser);
}

void UserData::SetUsc(const std::string& value) {
    usc_ = WholeNumber(value);
    ShowUserLabel();
}

void UserData::SetPlayerCount(long long count) {
    playerCount_ = count;
    refreshTag_ = std::to_string(NormalRefreshInterval(count));
}

void UserData::SetTop3(const std::string& record) {
    top3_ = record;
    panel_.ShowTop3(record);
}

void UserData::SetTop100(const std::string& record) {
    top100_ = record;
    panel_.ShowTop100(record);
}

void UserData::ShowUserLabel() {
    panel_.SetUserLabel(userName_ + " (" + (usc_ ? std::to_string(*usc_) : std::string()) + ")");
}

std::string UserData::UserDataFolder(const std::string& programFolder) const {
    // Safety measure: the name comes from the server. A name that could
    // leave the data folder ("..", ".", a slash, a backslash, a NUL) is
    // percent-encoded first; every other name is used as it stands, so
    // existing folders keep their names.
    std::string name = userName_;
    if (name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos) {
        name = UrlEncode(name);
        for (std::size_t at = name.find('\0'); at != std::string::npos; at = name.find('\0'))
            name.replace(at, 1, "%00");
    }
    return PathJoin(programFolder, "data/" + name);
}

}  // namespace dorva
