#pragma once
// The server's reply while the dispatcher handles it: a TagRecord whose "VTD"
// echoes the command it answers. It refers to the text it was made from,
// which must outlive it; the dispatcher passes it to each of its steps.

#include <string>
#include <string_view>

namespace dorva {

class Reply {
public:
    explicit Reply(const std::string& text);
    Reply(std::string&&) = delete;  // it would outlive its text

    const std::string& Text() const { return text_; }
    // "VTD": the task name the reply answers.
    const std::string& Command() const { return command_; }

    // The element's value, "" when it is absent.
    std::string ReplyField(std::string_view key) const;

    // The length of a list the reply carries ("CNT", "GCNT", "NMCNT"). No
    // list holds more elements than the reply has bytes: a larger count is a
    // broken reply and must not keep the client busy for hours.
    long long CountField(std::string_view key) const;

private:
    const std::string& text_;
    std::string command_;
};

}  // namespace dorva
