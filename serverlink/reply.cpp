/*
 * Looks up a reply's elements with GetTag and reads the echoed command once, at construction.
 */
#include "serverlink/reply.h"

#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "serverlink/whole_number.h"

namespace dorva {

Reply::Reply(const std::string& text) : text_(text), command_(GetTag(text, key::kEcho)) {}

std::string Reply::ReplyField(std::string_view key) const {
    return GetTag(text_, key);
}

long long Reply::CountField(std::string_view key) const {
    // WholeNumber gets the bounds 0 and the reply's byte length, e.g. 0 to 40 for a 40-byte reply.
    return WholeNumber(ReplyField(key), 0, static_cast<long long>(text_.size()));
}

}  // namespace dorva
