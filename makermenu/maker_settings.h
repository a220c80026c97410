#pragma once
// The settings area the maker's programs share, per user: a section per
// program identifier, keys without regard to case. Each program publishes
// its own path there and finds the others' paths.

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace dorva {

class MakerSettings {
public:
    virtual ~MakerSettings() = default;
    virtual std::string Read(std::string_view section, std::string_view key,
                             std::string_view fallback) const = 0;
    virtual void Write(std::string_view section, std::string_view key, const std::string& value) = 0;
};

// Settings that live only as long as the program: for a client that must
// not publish itself (tests), and in the tests of the menu.
class MemoryMakerSettings : public MakerSettings {
public:
    std::string Read(std::string_view section, std::string_view key,
                     std::string_view fallback) const override;
    void Write(std::string_view section, std::string_view key, const std::string& value) override;

private:
    std::map<std::pair<std::string, std::string>, std::string> values_;
};

// The form both stores use for sections and keys: upper-case, and nothing
// for a name that could reach another section ("/" and "\" nest groups).
std::string MakerSettingsName(std::string_view name);

}  // namespace dorva
