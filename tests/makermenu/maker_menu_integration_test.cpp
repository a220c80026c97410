// The real client's maker menu against the real tracker serving a program
// list, with the built programs' own version stamps.

#include <gtest/gtest.h>

#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <filesystem>

#include "app/client.h"
#include "foundations/version_stamp.h"
#include "foundations/windows1250.h"
#include "makermenu/widgets/zelvar_soft.h"
#include "tests/support/qt_wait.h"
#include "tests/support/real_client.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tracker_process.h"

namespace dorva {
namespace {

// Reads the stamps from the built files. The client's major, minor and revision must be 2, 4, 3,
// and both ids must match.
TEST(BuiltPrograms, CarryTheirVersionStamps) {
    const auto client = ReadFileVersion(DORVA_PROGRAM_PATH);
    ASSERT_TRUE(client.has_value());
    EXPECT_EQ(client->id, "DORVALKY_ONLINE");
    EXPECT_EQ((std::array{client->major, client->minor, client->revision}), (std::array{2, 4, 3}));
    const auto updater = ReadFileVersion(DORVA_UPDATER_PATH);
    ASSERT_TRUE(updater.has_value());
    EXPECT_EQ(updater->id, "DORVALKY_UPDATER");
}

// The tracker serves a CP1250 list with two programs. Dorvalky is listed at 000200050000, above
// the client's 2.4.3, so its entry is expected with the newer-version caption and checked, while
// Počasí is expected plain.
TEST(MakerMenuIntegration, TheClientsMenuListsTheTrackersPrograms) {
    test::TempDir folder;
    test::TempDir site;
    const std::string list = site.File("programs.txt");
    test::TempDir::Write(list,
                         Utf8ToCp1250("<CNT>2</CNT>"
                                      "<P1><N>Dorvalky</N><I>DORVALKY_ONLINE</I><V>000200050000</V></P1>"
                                      "<P2><N>Počasí</N><I>POCASI</I><V>000100000000</V></P2>"));
    test::TrackerProcess tracker({"--programs", list});
    tracker.Start();

    // The client's folder holds the built program, as an installed one does.
    std::filesystem::create_symlink(DORVA_PROGRAM_PATH, folder.File("dorva"));
    ClientOptions options = test::RealClientOptions(tracker, folder);
    // Points the maker host at the tracker, so the program list and the program pages both come
    // from it.
    options.makerUrl = tracker.BaseUrl();
    options.makerSettingsFile = folder.File("ZelvarSoftware.conf");
    std::vector<QUrl> opened;
    // Urls the menu opens are collected here instead of being opened.
    options.openUrl = [&opened](const QUrl& url) { opened.push_back(url); };
    Client client(std::move(options));

    // Published for the maker's other programs.
    QSettings shared(QString::fromStdString(folder.File("ZelvarSoftware.conf")), QSettings::IniFormat);
    EXPECT_EQ(shared.value(QStringLiteral("DORVALKY_ONLINE/PATH")).toString().toStdString(),
              folder.File("dorva"));

    auto* control = client.Window().findChild<ZelvarSoft*>();
    ASSERT_NE(control, nullptr);
    // Showing the menu starts the list load; WaitFor polls for up to 10000 ms until it is loaded.
    control->ShowMenu(QPoint(0, 0));
    ASSERT_TRUE(test::WaitFor([&] { return client.Maker().Loaded(); }, 10000));

    QStringList shown;
    QAction* own = nullptr;
    // Hidden entries and separators are skipped; a checked entry gets " [x]" added to its text.
    for (QAction* action : control->Menu()->actions()) {
        if (!action->isVisible() || action->isSeparator()) continue;
        shown << action->text() + (action->isChecked() ? QStringLiteral(" [x]") : QString());
        if (action->text().startsWith(QStringLiteral("Dorvalky"))) own = action;
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Zelvar Software ®"),
                                  QStringLiteral("Dorvalky (existuje NOVĚJŠÍ VERZE, klikněte sem...) [x]"),
                                  QStringLiteral("Počasí")}));

    ASSERT_NE(own, nullptr);
    // Triggering the entry must open exactly one url. That url must start with the tracker's base
    // (rfind at position 0 is a prefix test), and the tracker must answer that path with 200 and a
    // page naming the program.
    own->trigger();
    ASSERT_EQ(opened.size(), 1u);
    const std::string page = opened[0].toString(QUrl::FullyEncoded).toStdString();
    ASSERT_EQ(page.rfind(tracker.BaseUrl(), 0), 0u) << page;
    const test::HttpResult answer = tracker.Get(page.substr(tracker.BaseUrl().size()));
    EXPECT_EQ(answer.status, 200);
    EXPECT_NE(answer.body.find("Dorvalky"), std::string::npos);
}

// The maker's host sees the user agent of the maker's programs and is asked
// past every cache.
TEST(MakerMenuIntegration, AsksTheHostWithTheUserAgentAndNoCache) {
    // A bare server on a free local port records the raw request. It answers only once the blank
    // line ending the headers has arrived, since the request may come in several reads.
    QTcpServer host;
    ASSERT_TRUE(host.listen(QHostAddress::LocalHost, 0));
    QByteArray request;
    QObject::connect(&host, &QTcpServer::newConnection, &host, [&] {
        QTcpSocket* socket = host.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [&request, socket] {
            request += socket->readAll();
            if (!request.contains("\r\n\r\n")) return;
            // Content-Length 12 is the length of "<CNT>0</CNT>", an empty list.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 12\r\nConnection: close\r\n\r\n<CNT>0</CNT>");
            socket->disconnectFromHost();
        });
    });

    test::TempDir folder;
    ClientOptions options;
    options.programFolder = folder.Path();
    options.serverUrl = "http://127.0.0.1:9/tracker.php";
    options.makerUrl = "http://127.0.0.1:" + std::to_string(host.serverPort());
    Client client(std::move(options));
    auto* control = client.Window().findChild<ZelvarSoft*>();
    ASSERT_NE(control, nullptr);
    control->ShowMenu(QPoint(0, 0));
    ASSERT_TRUE(test::WaitFor([&] { return client.Maker().Loaded(); }, 10000));

    // Lower-cased, so the checks do not depend on the case of header names or of the query.
    const QString head = QString::fromLatin1(request).toLower();
    EXPECT_TRUE(
        head.startsWith(QStringLiteral("get /zelvarsoft.php?a=l&pr=dorvalky_online&ver=000200040003&0.")))
        << head.toStdString();
    EXPECT_TRUE(head.contains(QStringLiteral("\r\nuser-agent: api-guide test program\r\n")))
        << head.toStdString();
    EXPECT_TRUE(head.contains(QStringLiteral("\r\ncache-control: no-cache\r\n")));
    EXPECT_TRUE(head.contains(QStringLiteral("\r\npragma: no-cache\r\n")));
    const QStringList shown = [&] {
        QStringList texts;
        for (QAction* action : control->Menu()->actions())
            if (action->isVisible() && !action->isSeparator()) texts << action->text();
        return texts;
    }();
    // A list with a count of 0 leaves the maker's entry and a single placeholder entry.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Zelvar Software ®"), QStringLiteral("(Žádné programy)")}));
}

}  // namespace
}  // namespace dorva
