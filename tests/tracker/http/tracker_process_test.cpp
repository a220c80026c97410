// The `tracker` program itself: start-up line, bad input, signed package,
// program list, its log and its stop.

#include "tests/support/tracker_process.h"

#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "foundations/files.h"
#include "foundations/tag_record.h"

namespace dorva::test {
namespace {

const std::string kBadRequest = "<CO>ERROR</CO><TYP>BADREQUEST</TYP>";

std::string RecordTarget(const std::string& record) {
    return "/tracker.php?REQUEST=" + PercentEncode(record);
}

// Runs the tracker program to its end; its exit code.
int RunTracker(const std::string& arguments) {
    const int status = std::system((TrackerProgramPath() + " " + arguments + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Finished {
    int code = -1;
    std::string output;
    std::string errors;
};

// Runs the tracker program to its end with `input` on its standard input; a
// program still running after 20 s is killed.
Finished RunTrackerWith(const std::string& arguments, const std::string& input, const std::string& folder) {
    TempDir::Write(folder + "/input", input);
    const std::string command = "timeout -s KILL 20 " + TrackerProgramPath() + " " + arguments + " <" +
                                folder + "/input >" + folder + "/output 2>" + folder + "/errors";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, TempDir::Read(folder + "/output"),
            TempDir::Read(folder + "/errors")};
}

std::vector<unsigned char> FromHex(const std::string& hex) {
    std::vector<unsigned char> bytes(hex.size() / 2);
    std::size_t length = 0;
    if (sodium_hex2bin(bytes.data(), bytes.size(), hex.data(), hex.size(), "\n", &length, nullptr) != 0)
        return {};
    bytes.resize(length);
    return bytes;
}

TEST(TrackerProgram, EveryBadInputIsAnsweredAndTheServerGoesOn) {
    TrackerProcess tracker;
    tracker.Start();
    std::string elements;
    for (int i = 0; i < 100'000; ++i) elements += "<A>1</A>";
    struct Case {
        std::string name;
        std::string target;
        int status;
        std::string body;
    };
    const Case cases[] = {
        {"no REQUEST", "/tracker.php?X=1", 200, kBadRequest},
        {"bad percent code", "/tracker.php?REQUEST=%G1", 200, kBadRequest},
        {"no CO", RecordTarget("<UNM>pepa</UNM>"), 200, kBadRequest},
        {"binary bytes", RecordTarget(std::string("\0\x01\xFF<\x80>\r\n", 8)), 200, kBadRequest},
        {"URL over 8 KiB", RecordTarget(std::string(8200, 'x')), 414, ""},
        {"100000 elements", RecordTarget(elements), 414, ""},
        {"unknown path", "/index.php", 404, ""},
        {"no package", "/update.exe", 404, ""},
    };
    for (const auto& c : cases) {
        const HttpResult result = tracker.Get(c.target);
        EXPECT_EQ(result.status, c.status) << c.name;
        if (!c.body.empty()) {
            EXPECT_EQ(result.body, c.body) << c.name;
        }
        if (c.status == 200) {
            EXPECT_EQ(result.Header("Content-Type"), "text/plain; charset=windows-1250");
        }
        EXPECT_EQ(tracker.Get("/health").body, "OK") << "after " << c.name;
    }
    // A well-formed request of an unknown session is answered, with the echo
    // that lets the client match the reply to its task.
    const std::string reply =
        tracker.Get(RecordTarget("<CO>REFRESH</CO><CHCK>   </CHCK><CST>nosuch</CST><UNM>eva</UNM>")).body;
    EXPECT_NE(reply.find("<VTD>REFRESH</VTD>"), std::string::npos) << reply;
    EXPECT_NE(reply.find("<BADLOGIN>1</BADLOGIN>"), std::string::npos) << reply;
    EXPECT_EQ(tracker.Stop(), 0);
}

TEST(TrackerProgram, LogNamesEveryRequestButNeverItsRecord) {
    TrackerProcess tracker;
    tracker.Start();
    const std::string password = "Tajne.Heslo-42";
    tracker.Get(RecordTarget("<CO>PRICHOD</CO><V1>2</V1><UNM>pepa</UNM><UPW>" + password + "</UPW>"));
    tracker.Get("/tracker.php?REQUEST=%3CCO%3ELOGIN%3C%2FCO%3E%3CPASSWORD%3E" + password);
    tracker.Get("/health");
    EXPECT_EQ(tracker.Stop(), 0);  // SIGTERM ends it cleanly

    const std::string log = tracker.Log();
    EXPECT_NE(log.find(" GET /tracker.php 200 "), std::string::npos) << log;
    EXPECT_NE(log.find(" GET /health 200 "), std::string::npos) << log;
    EXPECT_EQ(log.find("Heslo"), std::string::npos) << log;
    EXPECT_EQ(log.find("REQUEST"), std::string::npos) << log;
    EXPECT_EQ(log.find("PRICHOD"), std::string::npos) << log;
}

TEST(TrackerProgram, StartsAgainOnTheSameDatabaseAfterStopOrKill) {
    TrackerProcess tracker;
    tracker.Start();
    EXPECT_EQ(tracker.Kill(), 128 + SIGKILL);
    tracker.Start();
    EXPECT_EQ(tracker.Get("/health").body, "OK");
    EXPECT_EQ(tracker.Stop(), 0);
    tracker.Start();
    EXPECT_EQ(tracker.Get("/health").body, "OK");
}

TEST(TrackerProgram, ComputerPlayersWaitInTheirGamesWhenAsked) {
    TrackerProcess tracker({"--bots", "2", "--bot-name", "Robot", "--bot-games", "2"});
    tracker.Start();
    const std::string entry = tracker.Get(RecordTarget("<CO>PRICHOD</CO><CHCK>   </CHCK>")).body;
    const std::string signature =
        MakeTag("CST", GetTag(entry, "CSTR")) + MakeTag("UNM", GetTag(entry, "UNM"));
    std::string games;
    for (int i = 0; i < 100 && GetTag(games, "GCNT") != "2"; ++i) {
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        games = tracker.Get(RecordTarget("<CO>GETGL</CO>" + signature)).body;
    }
    EXPECT_EQ(GetTag(GetTag(games, "G1"), "NM"), "Robot 1");
    EXPECT_EQ(GetTag(GetTag(games, "G1"), "KR"), "Robot 1");
    EXPECT_EQ(GetTag(GetTag(games, "G2"), "NM"), "Robot 2");
    const std::string players = tracker.Get(RecordTarget("<CO>GETOL</CO>" + signature)).body;
    EXPECT_EQ(GetTag(GetTag(players, "U1"), "N"), "Robot 1");
    EXPECT_EQ(GetTag(GetTag(players, "U2"), "N"), "Robot 2");
    EXPECT_EQ(tracker.Stop(), 0);
}

TEST(TrackerProgram, ServesThePackageWithASignatureThatVerifies) {
    ASSERT_GE(sodium_init(), 0);
    TrackerProcess tracker;
    const std::string key = tracker.Folder() + "/release.key";
    const std::string package = tracker.Folder() + "/update.exe";
    std::string bytes(300'000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
    TempDir::Write(package, bytes);

    ASSERT_EQ(RunTracker("keygen " + key), 0);
    struct stat info {};
    ASSERT_EQ(::stat(key.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string secret = TempDir::Read(key);
    EXPECT_EQ(RunTracker("keygen " + key), 1);  // a release key is never overwritten
    EXPECT_EQ(TempDir::Read(key), secret);
    ASSERT_EQ(RunTracker("sign " + key + " " + package), 0);

    tracker.Arguments() = {"--package", package};
    tracker.Start();
    const HttpResult result = tracker.Get("/update.exe");
    ASSERT_EQ(result.status, 200);
    EXPECT_EQ(result.body, bytes);
    EXPECT_EQ(result.Header("Content-Length"), std::to_string(bytes.size()));
    const auto signature = FromHex(result.Header("X-Package-Signature"));
    const auto publicKey = FromHex(TempDir::Read(key + ".pub"));
    ASSERT_EQ(signature.size(), crypto_sign_BYTES);
    ASSERT_EQ(publicKey.size(), crypto_sign_PUBLICKEYBYTES);
    EXPECT_EQ(crypto_sign_verify_detached(signature.data(),
                                          reinterpret_cast<const unsigned char*>(result.body.data()),
                                          result.body.size(), publicKey.data()),
              0);
    bytes[1000] ^= 1;
    EXPECT_NE(
        crypto_sign_verify_detached(signature.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                    bytes.size(), publicKey.data()),
        0);
}

TEST(TrackerProgram, ProgramListFromItsFileOrEmpty) {
    TrackerProcess bare;
    bare.Start();
    EXPECT_EQ(bare.Get("/zelvarsoft.php?A=L&PR=DORVALKY_ONLINE&VER=000200040003&0.25").body, "<CNT>0</CNT>");

    TrackerProcess listed;
    const std::string list = "<CNT>1</CNT><P1><N>Hra</N><I>HRA</I><V>000200050000</V></P1>";
    TempDir::Write(listed.Folder() + "/programs.txt", list);
    listed.Arguments() = {"--programs", listed.Folder() + "/programs.txt"};
    listed.Start();
    EXPECT_EQ(listed.Get("/zelvarsoft.php?A=L&PR=DORVALKY_ONLINE&VER=000200040003&0.25").body, list);
    const HttpResult page = listed.Get("/zelvarsoft.php?A=P&P=HRA&V=000200050000");
    EXPECT_EQ(page.Header("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(page.body.find("<h1>Hra</h1>"), std::string::npos);
}

TEST(TrackerProgram, DatabaseThatCannotBeWrittenStopsItWithAMessage) {
    TrackerProcess tracker;
    tracker.Start();
    EXPECT_EQ(tracker.Stop(), 0);
    // Byte 18 of the header is the file format's write version: above 2,
    // SQLite only reads the file, for root too.
    std::string bytes = TempDir::Read(tracker.DatabasePath());
    ASSERT_GT(bytes.size(), 100u);
    bytes[18] = 3;
    TempDir::Write(tracker.DatabasePath(), bytes);

    const Finished run =
        RunTrackerWith("--listen 127.0.0.1:0 --db " + tracker.DatabasePath(), "", tracker.Folder());
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.errors.find("cannot be written"), std::string::npos) << run.errors;
    EXPECT_EQ(run.output.find("listening"), std::string::npos) << run.output;
}

TEST(TrackerProgram, FreshDatabaseIsTheOwnersOnly) {
    TrackerProcess tracker;
    tracker.Start();
    for (const std::string suffix : {"", "-wal", "-shm"}) {
        const std::string file = tracker.DatabasePath() + suffix;
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0) << file;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
    }
}

TEST(TrackerProgram, AdministratorsAreAddedOnlyFromTheCommandLine) {
    TrackerProcess tracker({"--admins", "boss,eva"});
    const std::string db = " --db " + tracker.DatabasePath();
    const Finished added = RunTrackerWith("add-user boss" + db, "Tajne heslo\n", tracker.Folder());
    EXPECT_EQ(added.code, 0) << added.errors;
    EXPECT_NE(added.output.find("boss"), std::string::npos) << added.output;

    struct Case {
        std::string arguments, input;
        int code;
    };
    const Case refused[] = {
        {"add-user BOSS" + db, "x\n", 1},         // taken, whatever the case
        {"add-user guest_7" + db, "x\n", 1},      // the server's own names
        {"add-user 'jan novak'" + db, "x\n", 1},  // not a name a user can have
        {"add-user jan" + db, "\n", 1},           // empty password
        {"add-user jan" + db, "", 1},             // no password at all
        {"add-user jan" + db, std::string(33, 'p') + "\n", 1},
        {"add-user" + db, "x\n", 2},
        {"add-user jan --frobnicate" + db, "x\n", 2},
    };
    for (const auto& c : refused) {
        const Finished run = RunTrackerWith(c.arguments, c.input, tracker.Folder());
        EXPECT_EQ(run.code, c.code) << c.arguments;
        EXPECT_FALSE(run.errors.empty()) << c.arguments;
    }

    tracker.Start();
    const std::string entry =
        tracker.Get(RecordTarget("<CO>PRICHOD</CO><UNM>boss</UNM><UPW>Tajne heslo</UPW><CHCK>   </CHCK>"))
            .body;
    EXPECT_EQ(GetTag(entry, "UTP"), "REG") << entry;
    EXPECT_EQ(GetTag(entry, "Adminn"), "2") << entry;
    EXPECT_EQ(tracker.Stop(), 0);
    const std::string log = tracker.Log();
    EXPECT_NE(log.find("administrator eva is not registered"), std::string::npos) << log;
    EXPECT_EQ(log.find("administrator boss"), std::string::npos) << log;
}

TEST(TrackerProgram, BadCommandLinesAndMissingFilesStopItAtOnce) {
    EXPECT_EQ(RunTracker("--listen nowhere"), 2);
    EXPECT_EQ(RunTracker("--frobnicate"), 2);
    EXPECT_EQ(RunTracker("--listen 127.0.0.1:0 --package /nonexistent/update.exe"), 1);
    EXPECT_EQ(RunTracker("--listen 127.0.0.1:0 --programs /nonexistent/list.txt"), 1);
    EXPECT_EQ(RunTracker("--listen 203.0.113.1:0"), 1);  // an address this machine does not have
}

}  // namespace
}  // namespace dorva::test
