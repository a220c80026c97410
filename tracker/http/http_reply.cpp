/*
 * Builds replies and writes their status line and headers as HTTP text. TextReply and StatusReply
 * fill an HttpReply. AppendResponseHead serializes one once the connection has chosen version and
 * keep-alive, taking the length from Body() so a shared body counts like an owned one.
 */
#include "tracker/http/http_reply.h"

#include <boost/beast/http/status.hpp>

namespace dorva::tracker {

// First exact, case-sensitive match. A missing header gives an empty view, the same as an empty
// value.
std::string_view HttpReply::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (key == name) return value;
    }
    return {};
}

HttpReply TextReply(unsigned status, std::string_view contentType, std::string body) {
    HttpReply reply;
    reply.status = status;
    reply.contentType = contentType;
    reply.body = std::move(body);
    return reply;
}

void AppendResponseHead(std::string& out, unsigned version, const HttpReply& reply, bool keepAlive) {
    const auto header = [&out](std::string_view name, std::string_view value) {
        out.append(name).append(": ").append(value).append("\r\n");
    };
    // Every version other than 10 is written as HTTP/1.1.
    out.append(version == 10 ? "HTTP/1.0 " : "HTTP/1.1 ");
    out.append(std::to_string(reply.status)).append(" ");
    const auto reason =
        boost::beast::http::obsolete_reason(static_cast<boost::beast::http::status>(reply.status));
    out.append(reason.data(), reason.size());
    out.append("\r\n");
    header("Content-Type", reply.contentType);
    for (const auto& [name, value] : reply.headers) header(name, value);
    header("Content-Length", std::to_string(reply.Body().size()));
    // Connection is written only against the default: HTTP/1.0 closes unless told keep-alive, and
    // HTTP/1.1 stays open unless told close.
    if (version == 10 && keepAlive) header("Connection", "keep-alive");
    if (version != 10 && !keepAlive) header("Connection", "close");
    out.append("\r\n");
}

// For 404 the body is "404 Not Found" and a newline.
HttpReply StatusReply(unsigned status) {
    const auto reason = boost::beast::http::obsolete_reason(static_cast<boost::beast::http::status>(status));
    return TextReply(status, "text/plain; charset=utf-8",
                     std::to_string(status) + " " + std::string(reason) + "\n");
}

}  // namespace dorva::tracker
