/*
 * Checks that BuildSettings::Read lets DORVA_SERVER_URL and DORVA_UPDATE_PUBKEY from the
 * environment replace the built-in values, that an empty variable keeps the built-in one, and how
 * the update package URL is derived from the server URL.
 */
#include "platform/build_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace dorva {
namespace {

TEST(BuildSettingsTest, AnEnvironmentVariableReplacesTheBuiltInValueUnlessEmpty) {
    ::unsetenv("DORVA_SERVER_URL");
    const std::string builtIn = BuildSettings::Read().serverUrl;
    EXPECT_FALSE(builtIn.empty());

    ::setenv("DORVA_SERVER_URL", "http://127.0.0.1:4711/tracker.php", 1);
    ::setenv("DORVA_UPDATE_PUBKEY", "00ff", 1);
    const BuildSettings overridden = BuildSettings::Read();
    EXPECT_EQ(overridden.serverUrl, "http://127.0.0.1:4711/tracker.php");
    EXPECT_EQ(overridden.updatePubKey, "00ff");

    ::setenv("DORVA_SERVER_URL", "", 1);
    EXPECT_EQ(BuildSettings::Read().serverUrl, builtIn);
    ::unsetenv("DORVA_SERVER_URL");
    ::unsetenv("DORVA_UPDATE_PUBKEY");
}

TEST(BuildSettingsTest, TheUpdatePackageLiesAtTheRootOfTheServersHost) {
    BuildSettings settings;
    // The path and query are dropped while the scheme, host and port are kept, so this URL leads
    // to update.exe at the root of games.example:8080.
    settings.serverUrl = "http://games.example:8080/hry/tracker.php?x=1";
    EXPECT_EQ(settings.UpdatePackageUrl(), "http://games.example:8080/update.exe");
}

}  // namespace
}  // namespace dorva
