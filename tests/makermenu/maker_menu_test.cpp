// The maker's programs menu on virtual time with a scripted transfer and
// stand-in program files.

#include "makermenu/maker_menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundations/windows1250.h"
#include "tests/makermenu/stamped_program.h"
#include "tests/support/manual_scheduler.h"
#include "tests/support/scripted_transfer.h"
#include "tests/support/temp_dir.h"

namespace dorva {
namespace {

using test::ManualScheduler;
using test::ScriptedTransfer;
using test::TempDir;
using test::TransferScript;
using ::testing::MatchesRegex;

// A one-program list whose version, 000200050000, is above the fixture's 2.4.3.
const std::string kHra = "<CNT>1</CNT><P1><N>Hra</N><I>HRA</I><V>000200050000</V></P1>";

class MakerMenuTest : public ::testing::Test {
protected:
    // The lower-case id is published upper-cased (see the DORVALKY_ONLINE read below), and
    // onLoaded is counted so a test can see how many loads finished.
    MakerMenuTest() {
        menu.SetProgram("dorvalky_online", 2, 4, 3, "/opt/dorva/dorva");
        menu.onLoaded = [this] { ++loads; };
    }

    // A click, and time for the list to arrive.
    void Load(std::string reply) {
        // The answer comes 20 ms after the request; 1000 ms covers the load timer and the reply.
        transfer.Expect(TransferScript::Answer(std::move(reply), 20));
        menu.Click();
        sched.Advance(1000);
    }

    // Captions come in CP1250 and are turned into UTF-8 so they compare with literals.
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (const auto& item : menu.Items()) captions.push_back(Cp1250ToUtf8(MakerMenu::Caption(item)));
        return captions;
    }

    ManualScheduler sched;
    ScriptedTransfer transfer{sched};
    MemoryMakerSettings settings;
    // Declared after transfer, sched and settings, which it takes at construction.
    MakerMenu menu{"http://maker.test", transfer, sched, settings};
    TempDir dir;
    int loads = 0;
};

// The path is written when SetProgram runs in the fixture. GetRegOf ignores the case of sections
// and keys and returns the default when nothing is stored. A menu with no program set writes
// nothing.
TEST_F(MakerMenuTest, PublishesTheProgramsPathUnderItsIdentifier) {
    EXPECT_EQ(settings.Read("DORVALKY_ONLINE", "PATH", "-"), "/opt/dorva/dorva");
    // Keys and sections without regard to case, as the other programs read them.
    EXPECT_EQ(menu.GetRegOf("Dorvalky_Online", "Path", "-"), "/opt/dorva/dorva");
    EXPECT_EQ(menu.GetRegOf("HRA", "Path", "none"), "none");

    MemoryMakerSettings other;
    MakerMenu unnamed{"http://maker.test", transfer, sched, other};
    unnamed.SetReg("PATH", "/x");
    EXPECT_EQ(other.Read("", "PATH", "-"), "-");
}

TEST_F(MakerMenuTest, LoadsTheListOnceWithTheProgramAndItsVersion) {
    // A click only arms the load timer; the request goes out once 10 ms have passed.
    menu.Click();
    EXPECT_TRUE(transfer.Urls().empty()) << "the load timer runs first";
    transfer.Expect(TransferScript::Answer(kHra, 20));
    sched.Advance(10);
    ASSERT_EQ(transfer.Urls().size(), 1u);
    EXPECT_THAT(
        transfer.Urls()[0],
        MatchesRegex(
            R"(http://maker\.test/zelvarsoft\.php\?A=L&PR=DORVALKY_ONLINE&VER=000200040003&0\.[0-9]{7})"));
    EXPECT_FALSE(menu.Loaded());
    sched.Advance(100);
    EXPECT_TRUE(menu.Loaded());
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Captions(), std::vector<std::string>{"Hra"});
    // Every read of the reply asks for at most 100 bytes.
    for (const std::size_t max : transfer.ChunkRequests()) EXPECT_EQ(max, 100u);

    // A second click shows the same menu without a new request.
    menu.Click();
    sched.Advance(1000);
    EXPECT_EQ(transfer.Urls().size(), 1u);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Captions(), std::vector<std::string>{"Hra"});
}

TEST_F(MakerMenuTest, ChecksInstalledProgramsAndNotesNewerVersions) {
    struct Case {
        const char* what;
        // Versions compare major first, then minor, then revision. For example, 2.4.9 is older
        // than the published 2.5.0 because 4 < 5, and 3.0.0 is not older even though 0 < 5.
        int major, minor, revision;  // of the installed file; -1: no file at the path
        bool published;
        bool newer;
    };
    const Case cases[] = {
        {"older installed", 2, 4, 0, true, true},
        {"same installed", 2, 5, 0, true, false},
        {"older minor, larger revision", 2, 4, 9, true, true},
        {"newer revision", 2, 5, 1, true, false},
        {"newer major, smaller minor", 3, 0, 0, true, false},
        {"older major, larger minor", 1, 9, 9, true, true},
        {"no version in the file", 0, 0, 0, true, false},
        {"file gone", -1, 0, 0, true, false},
        {"not published", 2, 4, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds its own scheduler, transfer, settings and menu, so no list loaded
        // earlier is reused.
        ManualScheduler time;
        ScriptedTransfer http{time};
        MemoryMakerSettings shared;
        MakerMenu fresh{"http://maker.test", http, time, shared};
        std::string path = dir.File("missing");
        if (c.major >= 0) path = test::WriteStampedProgram(dir, "hra", c.major, c.minor, c.revision);
        if (c.published) shared.Write("HRA", "PATH", path);

        http.Expect(TransferScript::Answer(kHra));
        fresh.Click();
        time.Advance(100);
        ASSERT_EQ(fresh.Items().size(), 1u);
        // installed follows only whether a path is published, even when no file exists there.
        EXPECT_EQ(fresh.Items()[0].installed, c.published);
        EXPECT_EQ(Cp1250ToUtf8(MakerMenu::Caption(fresh.Items()[0])),
                  c.newer ? "Hra (existuje NOVĚJŠÍ VERZE, klikněte sem...)" : "Hra");
        // The program page uses the id and the version from the list, not from the installed file.
        EXPECT_EQ(fresh.ProgramPage(0), "http://maker.test/zelvarsoft.php?A=P&P=HRA&V=000200050000");
    }
    EXPECT_EQ(menu.MakerPage(), "http://maker.test/zelvarsoft.php?A=U");
}

TEST_F(MakerMenuTest, AFailingHostLeavesTheMenuEmptyForTheRun) {
    // Each failure must still end as loaded, with no items.
    const std::pair<const char*, TransferScript> failures[] = {
        {"empty reply", TransferScript::Answer("")},
        {"no list", TransferScript::Answer("<html>Not found</html>")},
        {"cannot start", TransferScript::StartFails()},
        {"refused", TransferScript::Refused(50)},
        {"never answers", TransferScript::NoAnswer()},
    };
    for (const auto& [what, script] : failures) {
        SCOPED_TRACE(what);
        ManualScheduler time;
        ScriptedTransfer http{time};
        MemoryMakerSettings shared;
        MakerMenu fresh{"http://maker.test", http, time, shared};
        http.Expect(script);
        fresh.Click();
        // Waits past the load timeout so that the case with no answer also ends.
        time.Advance(MakerMenu::kLoadTimeoutSeconds * 1000 + 100);
        EXPECT_TRUE(fresh.Loaded());
        EXPECT_TRUE(fresh.Items().empty());
        fresh.Click();
        // A later click, even a minute on, sends no new request; the first attempt counts for the
        // whole run.
        time.Advance(60'000);
        EXPECT_EQ(http.Urls().size(), 1u) << "not fetched again";
    }
}

TEST_F(MakerMenuTest, ReadsAListThatComesInPieces) {
    TransferScript script = TransferScript::Headers(10);
    // The list comes in three pieces: its first 7 bytes at 20 ms, the next 30 at 200 ms and the
    // rest at 900 ms.
    script.pieces = {{20, kHra.substr(0, 7)}, {200, kHra.substr(7, 30)}, {900, kHra.substr(37)}};
    script.answeredAfter = 900;
    transfer.Expect(script);
    menu.Click();
    sched.Advance(500);
    // At 500 ms only part of the list has arrived, so nothing is shown yet.
    EXPECT_FALSE(menu.Loaded());
    sched.Advance(500);
    EXPECT_EQ(Captions(), std::vector<std::string>{"Hra"});
}

TEST_F(MakerMenuTest, DrawsWhatItCanOfABadList) {
    Load(
        Utf8ToCp1250("<CNT>4</CNT>"
                     "<P1><N>Bez verze</N><I>BV</I></P1>"
                     "<P3><I>JEN_ID</I><V>000100000000</V></P3>"
                     "<P4><N>Divný & znak</N><I>A&amp;B=C#D</I><V>x<y</V></P4>"));
    // The count says 4 but P2 is missing, so only three items are shown. An item with no N is
    // captioned by its id, and an item with no V is still kept.
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Bez verze", "JEN_ID", "Divný & znak"}));
    // Whatever the list holds stays inside the query of the maker's page.
    EXPECT_EQ(menu.ProgramPage(2), "http://maker.test/zelvarsoft.php?A=P&P=A%26amp%3BB%3DC%23D&V=x%3Cy");
    EXPECT_EQ(menu.ProgramPage(0), "http://maker.test/zelvarsoft.php?A=P&P=BV&V=");
    // An index past the end gives an empty page.
    EXPECT_EQ(menu.ProgramPage(3), "");
}

// HRA is published with an installed file, yet ids with ".." or path separators are not looked up,
// so both entries count as not installed.
TEST_F(MakerMenuTest, NamesThatWouldReachAnotherSectionCountAsNotInstalled) {
    settings.Write("HRA", "PATH", test::WriteStampedProgram(dir, "hra", 1, 0, 0));
    Load(
        "<CNT>2</CNT><P1><N>A</N><I>HRA/..</I><V>000200000000</V></P1>"
        "<P2><N>B</N><I>..\\HRA</I><V>000200000000</V></P2>");
    ASSERT_EQ(menu.Items().size(), 2u);
    EXPECT_FALSE(menu.Items()[0].installed);
    EXPECT_FALSE(menu.Items()[1].installed);
}

TEST_F(MakerMenuTest, CountsThatAreNoCountListNothing) {
    // A count that is not a positive number, or is 0, gives an empty but loaded list, even though
    // a P1 follows.
    for (const char* count : {"abc", "-5", "", "0"}) {
        SCOPED_TRACE(count);
        ManualScheduler time;
        ScriptedTransfer http{time};
        MakerMenu fresh{"http://maker.test", http, time, settings};
        http.Expect(TransferScript::Answer(std::string("<CNT>") + count + "</CNT><P1><N>A</N><I>A</I></P1>"));
        fresh.Click();
        time.Advance(100);
        EXPECT_TRUE(fresh.Loaded());
        EXPECT_TRUE(fresh.Items().empty());
    }
}

// A count of two billion with 300 entries is cut to kMaxPrograms, and the last item kept is
// Program 100.
TEST_F(MakerMenuTest, AHugeListIsCut) {
    std::string reply = "<CNT>2000000000</CNT>";
    for (int i = 1; i <= 300; ++i) {
        const std::string n = std::to_string(i);
        reply += "<P" + n + "><N>Program " + n + "</N><I>P" + n + "</I><V>000100000000</V></P" + n + ">";
    }
    Load(reply);
    ASSERT_EQ(menu.Items().size(), static_cast<std::size_t>(MakerMenu::kMaxPrograms));
    EXPECT_EQ(Cp1250ToUtf8(menu.Items().back().name), "Program 100");

    // An endless answer is read only so far.
    ManualScheduler time;
    ScriptedTransfer http{time};
    MakerMenu fresh{"http://maker.test", http, time, settings};
    TransferScript endless = TransferScript::Headers(0);
    // Each piece arrives one ms after the previous one, and there are enough 1000-byte pieces to
    // pass kMaxReply.
    endless.pieces = {{0, kHra}};
    for (std::size_t sent = 0; sent <= MakerMenu::kMaxReply; sent += 1000) {
        endless.pieces.emplace_back(static_cast<std::int64_t>(endless.pieces.size()), std::string(1000, 'x'));
    }
    http.Expect(endless);
    fresh.Click();
    time.Advance(static_cast<std::int64_t>(endless.pieces.size()) + 100);
    EXPECT_TRUE(fresh.Loaded());
    // The transfer is cancelled once the limit is reached, and the list is parsed from what was
    // read so far: the one program.
    EXPECT_EQ(http.Cancels(), 1);
    ASSERT_EQ(fresh.Items().size(), 1u);
}

// Hosts that are not web addresses, or that have no host name, give no maker page and no program
// pages.
TEST_F(MakerMenuTest, OpensNothingButWebPages) {
    for (const char* host : {"file:///etc", "javascript:alert(1)//", "", "http://"}) {
        SCOPED_TRACE(host);
        ManualScheduler time;
        ScriptedTransfer http{time};
        MakerMenu fresh{host, http, time, settings};
        http.Expect(TransferScript::Answer(kHra));
        fresh.Click();
        time.Advance(100);
        EXPECT_EQ(fresh.MakerPage(), "");
        EXPECT_EQ(fresh.ProgramPage(0), "");
    }
    // The scheme is accepted in upper case, and the trailing slash is not doubled in the page url.
    MakerMenu secure{"HTTPS://maker.test/", transfer, sched, settings};
    EXPECT_EQ(secure.MakerPage(), "HTTPS://maker.test/zelvarsoft.php?A=U");
}

}  // namespace
}  // namespace dorva
