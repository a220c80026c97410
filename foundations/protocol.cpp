/*
 * Builds and parses per-window task names, made of a command word followed by a slot number.
 */
#include "foundations/protocol.h"

namespace dorva {

std::string SlotTaskName(std::string_view word, int slot) {
    return std::string(word) + std::to_string(slot);
}

std::optional<int> SlotOfTask(std::string_view name, std::string_view word) {
    if (!name.starts_with(word)) return std::nullopt;
    const std::string_view digits = name.substr(word.size());
    // At most two digits are allowed, so slots stay within 0 to 99; the word alone gives 0.
    if (digits.size() > 2) return std::nullopt;
    int slot = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        slot = slot * 10 + (c - '0');
    }
    return slot;
}

}  // namespace dorva
