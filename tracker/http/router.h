#pragma once
// The server's core: which answer a parsed request gets. No sockets here, so
// every route is testable as a plain call.

#include <cstddef>
#include <functional>
#include <string_view>

#include "tracker/http/http_reply.h"
#include "tracker/http/site_content.h"
#include "tracker/protocol/request_handler.h"

namespace dorva::tracker {

class Router {
public:
    // Longer request targets get HTTP 414.
    static constexpr std::size_t kMaxTargetLength = 8192;

    struct Routed {
        HttpReply reply;
        // Set instead of `reply` for records whose handling is slow: the
        // caller runs it away from the threads that answer polls.
        std::function<HttpReply()> slowWork;
    };

    Router(RequestHandler& handler, SiteContent site);

    Routed Route(std::string_view method, std::string_view target, const RequestContext& context) const;

private:
    Routed RouteRecord(std::string_view query, const RequestContext& context) const;
    HttpReply PackageReply() const;

    RequestHandler& handler_;
    SiteContent site_;
};

}  // namespace dorva::tracker
