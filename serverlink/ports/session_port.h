#pragma once
// The session data as the dispatcher stores into it and the queue signs
// with. Declared here and kept in the lobby (UserData), so the server link
// never links the lobby.

#include <string>

#include "serverlink/request_context.h"

namespace dorva {

class SessionPort : public RequestContext {
public:
    // Stores the name; the user label shows name + " (" + USC + ")".
    virtual void SetUserName(const std::string& name) = 0;
    // Stores the type; the sign-out button is visible exactly for "REG".
    virtual void SetUserType(const std::string& type) = 0;
    virtual std::string GetUserType() const = 0;
    // Stores ToNumber(value) and updates the user label.
    virtual void SetUsc(const std::string& value) = 0;
    // Stores the count and derives the lobby's normal refresh interval.
    virtual void SetPlayerCount(long long count) = 0;
    virtual void SetTop3(const std::string& record) = 0;
    virtual void SetTop100(const std::string& record) = 0;

    // Set at every accepted entry and sign-in ("Adminn" = "2").
    virtual void SetAdminMode(bool admin) = 0;
    virtual bool AdminMode() const = 0;

    // What signs requests and what "CHCK" sends back.
    virtual void SetSessionToken(const std::string& token) = 0;
    virtual void SetOlCheck(const std::string& mark) = 0;
    virtual void SetGlCheck(const std::string& mark) = 0;
    virtual void SetT3Check(const std::string& mark) = 0;
};

}  // namespace dorva
