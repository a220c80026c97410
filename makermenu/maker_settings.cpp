/*
 * Normalises section and key names and keeps settings in memory under the normalised pair, so
 * names that differ only in case share one entry.
 */
#include "makermenu/maker_settings.h"

#include "foundations/windows1250.h"

namespace dorva {

std::string MakerSettingsName(std::string_view name) {
    // Either slash yields an empty name, which callers take as a refused name.
    if (name.find_first_of("/\\") != std::string_view::npos) return {};
    return UpperCp1250(name);
}

std::string MemoryMakerSettings::Read(std::string_view section, std::string_view key,
                                      std::string_view fallback) const {
    const auto found = values_.find({MakerSettingsName(section), MakerSettingsName(key)});
    return found == values_.end() ? std::string(fallback) : found->second;
}

void MemoryMakerSettings::Write(std::string_view section, std::string_view key, const std::string& value) {
    values_[{MakerSettingsName(section), MakerSettingsName(key)}] = value;
}

}  // namespace dorva
