#pragma once
// The maker's shared settings in a QSettings file of the user's: application
// "ZelvarSoftware", one group per program identifier.

#include <QSettings>
#include <QString>

#include "makermenu/maker_settings.h"

namespace dorva {

class QtMakerSettings : public MakerSettings {
public:
    // The file every program of the maker uses for this user.
    static QString UserFile();

    explicit QtMakerSettings(const QString& file);

    std::string Read(std::string_view section, std::string_view key,
                     std::string_view fallback) const override;
    void Write(std::string_view section, std::string_view key, const std::string& value) override;

private:
    mutable QSettings settings_;
};

}  // namespace dorva
