/*
 * Builds the settings from environment variables laid over the compile-time defaults, and derives
 * the update package's address from the server address.
 */
#include "platform/build_settings.h"

#include <QUrl>
#include <cstdlib>

namespace dorva {

namespace {

std::string FromEnvironment(const char* name, const char* builtIn) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so DORVA_SERVER_URL set to nothing keeps the built-in
    // address.
    return value != nullptr && *value != '\0' ? value : builtIn;
}

}  // namespace

BuildSettings BuildSettings::Read() {
    return {FromEnvironment("DORVA_SERVER_URL", DORVA_SERVER_URL_DEFAULT),
            FromEnvironment("DORVA_MAKER_URL", DORVA_MAKER_URL_DEFAULT),
            FromEnvironment("DORVA_UPDATE_PUBKEY", DORVA_UPDATE_PUBKEY_DEFAULT)};
}

std::string BuildSettings::UpdatePackageUrl() const {
    const QUrl server = QUrl::fromEncoded(QByteArray::fromStdString(serverUrl));
    const QUrl host =
        server.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    return host.toEncoded().toStdString() + "/update.exe";
}

}  // namespace dorva
