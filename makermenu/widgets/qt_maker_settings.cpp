#include "makermenu/widgets/qt_maker_settings.h"

#include "serverlink/ports/window_text.h"

namespace dorva {

namespace {

// Groups and keys are compared with regard to case in the file: both are
// written upper-case, as the other programs read them.
QString SettingsKey(std::string_view section, std::string_view key) {
    return ToQString(MakerSettingsName(section)) + QLatin1Char('/') + ToQString(MakerSettingsName(key));
}

}  // namespace

QString QtMakerSettings::UserFile() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ZelvarSoftware")).fileName();
}

QtMakerSettings::QtMakerSettings(const QString& file) : settings_(file, QSettings::IniFormat) {}

std::string QtMakerSettings::Read(std::string_view section, std::string_view key,
                                  std::string_view fallback) const {
    // Another program may have written the file since.
    settings_.sync();
    const QVariant value = settings_.value(SettingsKey(section, key));
    // Paths are the platform's file names: UTF-8.
    return value.isValid() ? value.toString().toStdString() : std::string(fallback);
}

void QtMakerSettings::Write(std::string_view section, std::string_view key, const std::string& value) {
    settings_.setValue(SettingsKey(section, key), QString::fromStdString(value));
    settings_.sync();
}

}  // namespace dorva
