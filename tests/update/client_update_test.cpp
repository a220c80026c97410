// The download as the client wires it: update mode shows frmUpdate over the
// main window, away mode in the tray allows the restart, and an updater that
// is missing leaves the client running with a message.

#include <gtest/gtest.h>

#include "app/client.h"
#include "tests/support/virtual_client.h"
#include "tests/updater/signing_key.h"

namespace dorva::test {
namespace {

class ClientUpdateTest : public ::testing::Test {
protected:
    ClientUpdateTest() {
        ClientOptions options = VirtualClientOptions(folder, time, transfer, [this] { ended = true; });
        options.updateTransfer = &updateTransfer;
        options.updatePubKey = key.PublicHex();
        client = std::make_unique<Client>(std::move(options));
    }

    ManualScheduler time;
    ScriptedTransfer transfer{time};
    ScriptedTransfer updateTransfer{time};
    TempDir folder;
    SigningKey key;
    bool ended = false;
    std::unique_ptr<Client> client;
};

TEST_F(ClientUpdateTest, UpdateModeShowsTheDownloadAndKeepsRunningWithoutAnUpdater) {
    const std::string package(9000, 'u');
    TransferScript script = TransferScript::Answer(package, 20);
    script.headers =
        "HTTP/1.1 200 OK\r\nContent-Length: 9000\r\nX-Package-Signature: " + key.SignHex(package);
    updateTransfer.Expect(script);

    client->Start({"/n"});
    EXPECT_TRUE(client->UpdateWindow().isVisible());
    EXPECT_TRUE(transfer.Urls().empty());

    time.Advance(200);
    EXPECT_EQ(client->UpdateWindow().Status(),
              QStringLiteral("Stahování dokončeno, je nutné restartovat program..."));
    EXPECT_EQ(updateTransfer.Urls(), std::vector<std::string>{"http://127.0.0.1:9/update.exe"});

    // No updater in the program folder: nothing to hand over to.
    time.Advance(1000);
    EXPECT_FALSE(ended);
    EXPECT_EQ(client->UpdateWindow().Status(),
              QStringLiteral("Instalační program se nespustil, aktualizace nebyla dokončena."));
}

TEST_F(ClientUpdateTest, AwayInTheTrayAllowsTheRestartAndComingBackTakesItAway) {
    client->Start({});
    client->Window().setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(client->Update().RsP());
    client->Window().setWindowState(Qt::WindowNoState);
    EXPECT_FALSE(client->Update().RsP());
}

}  // namespace
}  // namespace dorva::test
