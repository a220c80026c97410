#pragma once
// What the task queue needs of the session to build a request: the token and
// the name that sign it, and the three list marks that "CHCK" sends back so
// that the server only resends a list that changed.

#include <string>

namespace dorva {

class RequestContext {
public:
    virtual ~RequestContext() = default;
    virtual std::string SessionToken() const = 0;  // the "CSTR" of the last accepted entry
    virtual std::string GetUserName() const = 0;   // empty until the server accepts the client
    virtual std::string OlCheck() const = 0;       // last "OLCK" received
    virtual std::string GlCheck() const = 0;       // last "GLCK" received
    virtual std::string T3Check() const = 0;       // last "T3CK" received
};

// The plain form: values set by whoever receives them.
struct SessionValues final : RequestContext {
    std::string sessionToken, userName, olCheck, glCheck, t3Check;

    std::string SessionToken() const override { return sessionToken; }
    std::string GetUserName() const override { return userName; }
    std::string OlCheck() const override { return olCheck; }
    std::string GlCheck() const override { return glCheck; }
    std::string T3Check() const override { return t3Check; }
};

}  // namespace dorva
