#include "tracker/http/http_reply.h"

#include <boost/beast/http/status.hpp>

namespace dorva::tracker {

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

HttpReply StatusReply(unsigned status) {
    const auto reason = boost::beast::http::obsolete_reason(static_cast<boost::beast::http::status>(status));
    return TextReply(status, "text/plain; charset=utf-8",
                     std::to_string(status) + " " + std::string(reason) + "\n");
}

}  // namespace dorva::tracker
