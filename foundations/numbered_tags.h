#pragma once
// NumberedTags: a list carried in one record as the elements KEY1, KEY2, ...
// Looking each up with FindTag scans the record from its start every time,
// so a list of n elements would cost n scans of the whole record. This finds
// every element's opening tag in one pass and reads each element from there,
// with exactly FindTag's answers, odd records included: the first element of
// each key, keys without regard to case, elements out of order, missing or
// unclosed.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dorva {

class NumberedTags {
public:
    // Indexes KEY1 to KEYcount; `record` must outlive this object.
    NumberedTags(std::string_view record, std::string_view key, std::size_t count);

    // FindTag(record, key + n in decimal), for any n; 1 to count cost only
    // the reading of their own element.
    std::optional<std::string_view> Find(std::size_t n) const;

private:
    std::string_view record_;
    std::string key_;
    // [n - 1]: where the first opening tag of KEYn starts; npos when none.
    std::vector<std::size_t> opens_;
};

}  // namespace dorva
