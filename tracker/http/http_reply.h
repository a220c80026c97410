#pragma once
// What the server sends back for one request, apart from the framing that
// the connection adds (version, keep-alive, Content-Length).

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dorva::tracker {

inline constexpr std::string_view kRecordContentType = "text/plain; charset=windows-1250";
inline constexpr std::string_view kHtmlContentType = "text/html; charset=utf-8";

struct HttpReply {
    unsigned status = 200;
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Large bodies that never change while the server runs (the update
    // package) are shared by every reply instead of copied into each.
    std::shared_ptr<const std::string> sharedBody;

    std::string_view Body() const { return sharedBody ? std::string_view(*sharedBody) : body; }
    std::string_view Header(std::string_view name) const;
};

HttpReply TextReply(unsigned status, std::string_view contentType, std::string body);

// Appends the status line and headers of `reply` as HTTP/1.`version % 10`
// sends them: Content-Type, the reply's own headers, Content-Length, and a
// Connection header where the version's default differs from `keepAlive`.
void AppendResponseHead(std::string& out, unsigned version, const HttpReply& reply, bool keepAlive);

// A short plain-text answer for the HTTP-level errors (404, 414, ...).
HttpReply StatusReply(unsigned status);

}  // namespace dorva::tracker
