/*
 * Checks AppendResponseHead, which appends a status line, the reply's headers, its Content-Length
 * and a blank line to a string that already holds earlier text.
 */
#include "tracker/http/http_reply.h"

#include <gtest/gtest.h>

namespace dorva::tracker {
namespace {

TEST(ResponseHead, CarriesTheReplysHeadersAndItsLength) {
    HttpReply reply = TextReply(200, kRecordContentType, "<VTD>REFRESH</VTD>");
    reply.headers.emplace_back("Cache-Control", "no-store");
    std::string head = "left from before|";
    // 18 is the length of "<VTD>REFRESH</VTD>". The Content-Type comes from kRecordContentType,
    // and the head is appended after the text already in `head`.
    AppendResponseHead(head, 11, reply, true);
    EXPECT_EQ(head,
              "left from before|HTTP/1.1 200 OK\r\n"
              "Content-Type: text/plain; charset=windows-1250\r\n"
              "Cache-Control: no-store\r\n"
              "Content-Length: 18\r\n"
              "\r\n");

    HttpReply package;
    package.contentType = "application/octet-stream";
    package.sharedBody = std::make_shared<const std::string>(300, 'p');
    head.clear();
    AppendResponseHead(head, 11, package, true);
    EXPECT_NE(head.find("\r\nContent-Length: 300\r\n"), std::string::npos) << head;
}

TEST(ResponseHead, ConnectionHeaderOnlyWhereTheVersionsDefaultDiffers) {
    struct Case {
        unsigned version;
        bool keepAlive;
        std::string statusLine, connection;
    };
    // HTTP/1.1 keeps connections alive by default and HTTP/1.0 closes them. A Connection header is
    // written only when the wanted behaviour differs from the version's default.
    const Case cases[] = {
        {11, true, "HTTP/1.1 414 URI Too Long\r\n", ""},
        {11, false, "HTTP/1.1 414 URI Too Long\r\n", "Connection: close\r\n"},
        {10, true, "HTTP/1.0 414 URI Too Long\r\n", "Connection: keep-alive\r\n"},
        {10, false, "HTTP/1.0 414 URI Too Long\r\n", ""},
    };
    for (const auto& c : cases) {
        std::string head;
        AppendResponseHead(head, c.version, StatusReply(414), c.keepAlive);
        EXPECT_EQ(head.substr(0, c.statusLine.size()), c.statusLine) << head;
        EXPECT_EQ(head.find("Connection"), c.connection.empty() ? std::string::npos : head.find(c.connection))
            << head;
        EXPECT_EQ(head.substr(head.size() - 4), "\r\n\r\n") << head;
    }
}

}  // namespace
}  // namespace dorva::tracker
