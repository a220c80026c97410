#pragma once
// TagRecord: text made of elements "<KEY>value</KEY>", the one structure of
// requests, replies, data files and lists. Keys compare without regard to
// case (Windows-1250 upper case), values are taken literally, and every
// operation acts on the first element of its key. Other text passes through.

#include <optional>
#include <string>
#include <string_view>

namespace dorva {

// The value of the first element of `key`, as a view into `record`;
// nothing when the opening tag or the closing tag after it is missing.
std::optional<std::string_view> FindTag(std::string_view record, std::string_view key);

// The value of the first element of `key`, or `fallback` when it is absent.
// "<A></A>" yields the empty text, not the fallback.
std::string GetTag(std::string_view record, std::string_view key,
                   std::string_view fallback = {});

// "<" + upper(key) + ">" + value + "</" + upper(key) + ">".
std::string MakeTag(std::string_view key, std::string_view value);

// `record` with its first element of `key` replaced by MakeTag(key, value) in
// place, or with that element appended when there is none.
std::string SetTag(std::string_view record, std::string_view key, std::string_view value);

// `record` without its first element of `key`; unchanged when there is none.
std::string DeleteTag(std::string_view record, std::string_view key);

// In-place forms for callers that walk a long list or build a record step by
// step: the same results without copying the whole record per call.
void SetTagIn(std::string& record, std::string_view key, std::string_view value);
void DeleteTagIn(std::string& record, std::string_view key);

}  // namespace dorva
