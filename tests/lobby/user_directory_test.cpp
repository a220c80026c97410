// The user directory and the send-to dialog's list: letter case, the
// invalidation marker, the user's own name, the count check and the fill of
// 51 steps per tick on virtual time.

#include "lobby/user_directory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundations/helpers.h"
#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "tests/support/manual_scheduler.h"
#include "tests/support/queued_requests.h"
#include "tests/support/temp_dir.h"
#include "tests/support/user_directory_fixture.h"

namespace dorva::test {
namespace {

using ::testing::ElementsAre;

// Keeps what the directory shows in the send-to dialog. A count of -1 means ShowCounts never ran.
class RecordingSendTo : public SendToView {
public:
    void ClearNames() override { names.clear(); }
    void AddName(const std::string& name) override { names.push_back(name); }
    void ShowCounts(long long t, long long d) override {
        total = t;
        downloaded = d;
    }
    void SetWarningVisible(bool visible) override { warning = visible; }
    void SetRefreshEnabled(bool enabled) override { refresh = enabled; }

    std::vector<std::string> names;
    long long total = -1, downloaded = -1;
    bool warning = false, refresh = false;
};

// Gives ">hrac1<>hrac2<...", the directory text with each name between '>' and '<'.
std::string Names(int count, const std::string& prefix = "hrac") {
    std::string text;
    for (int i = 1; i <= count; ++i) text += ">" + prefix + std::to_string(i) + "<";
    return text;
}

class UserDirectoryTest : public ::testing::Test, protected UserDirectoryFixture {
protected:
    // The view is attached from the start, so loads and fills draw into it.
    UserDirectoryTest() { directory.SetView(&view); }

    // users.dat as an earlier run left it.
    void Stored(const std::string& all, const std::string& downloaded = "0", const std::string& total = "0") {
        // Writes the three keys to the file; DbWriteMany returns false on success.
        ASSERT_FALSE(store.DbWriteMany({{setting::kKnownUsers, all},
                                        {setting::kUsersDownloaded, downloaded},
                                        {setting::kUsersTotal, total}},
                                       file));
    }
    // Lets the fill run to its end.
    void Filled() { time.Advance(1000); }

    RecordingSendTo view;
};

// A name already known in any letter case is dropped, so the first spelling stays. Offered matches
// whole names whatever the case, so "Ev" is not offered. UsersDownloaded counts the two names
// added.
TEST_F(UserDirectoryTest, ANameKnownInAnotherCaseKeepsItsFirstSpelling) {
    directory.AddKnownUser("Eva");
    directory.AddKnownUser("EVA");
    directory.AddKnownUser("eva");
    // Accented letters of the code page fold too: "Šárka" and "ŠÁRKA".
    directory.AddKnownUser("\x8A\xE1rka");
    directory.AddKnownUser("\x8A\xC1RKA");
    directory.AddKnownUser("\x9A\xE1rka");
    EXPECT_EQ(directory.KnownUsers(), ">Eva<>\x8A\xE1rka<");
    EXPECT_EQ(directory.OfferedUsers(), ">Eva<>\x8A\xE1rka<");
    EXPECT_TRUE(directory.Offered("\x9A\xC1RKA"));
    EXPECT_FALSE(directory.Offered("Ev"));
    EXPECT_EQ(directory.UsersDownloaded(), 2);
}

TEST_F(UserDirectoryTest, ANewNameRaisesDownloadedAlthoughNothingWasDownloaded) {
    Stored(">Jan<>Petra<", "2", "2");
    directory.LoadUserDirectory();
    Filled();
    // Loading showed the stored count of 2, and AddKnownUser raises it to 3.
    EXPECT_EQ(view.downloaded, 2);
    directory.AddKnownUser("Ota");
    EXPECT_EQ(directory.UsersDownloaded(), 3);
    EXPECT_EQ(view.downloaded, 3);
    EXPECT_THAT(view.names, ElementsAre("Jan", "Petra", "Ota"));
    // Only this run's names are offered; the stored ones are known.
    EXPECT_EQ(directory.OfferedUsers(), ">Ota<");
}

// Empty names and names holding '<' or '>' are skipped, since they would break the ">name<" text.
// '%' is kept.
TEST_F(UserDirectoryTest, NamesThatWouldBreakTheDirectoryTextAreNotStored) {
    for (const std::string name : {"", "a<b", "<", ">x", "x>"}) directory.AddKnownUser(name);
    directory.AddKnownUser("100%");
    EXPECT_EQ(directory.KnownUsers(), ">100%<");
}

// Load reads the list and both counts. Save writes the list with Ota appended and the raised count
// of 8, and returns false on success.
TEST_F(UserDirectoryTest, LoadReadsTheThreeKeysAndSaveWritesThem) {
    Stored(">Jan<>Petra<", "7", "120");
    directory.LoadUserDirectory();
    EXPECT_EQ(directory.KnownUsers(), ">Jan<>Petra<");
    EXPECT_EQ(directory.UsersDownloaded(), 7);
    EXPECT_EQ(directory.UsersTotal(), 120);

    directory.AddKnownUser("Ota");
    directory.SetUsersTotal(130);
    ASSERT_FALSE(directory.Save());
    EXPECT_EQ(store.DbRead(setting::kKnownUsers, {}, file), ">Jan<>Petra<>Ota<");
    EXPECT_EQ(store.DbRead(setting::kUsersDownloaded, {}, file), "8");
    EXPECT_EQ(store.DbRead(setting::kUsersTotal, {}, file), "130");
}

// With no stored keys the list is empty and both counts are 0.
TEST_F(UserDirectoryTest, MissingFileStartsEmpty) {
    directory.LoadUserDirectory();
    EXPECT_EQ(directory.KnownUsers(), "");
    EXPECT_EQ(directory.UsersDownloaded(), 0);
    EXPECT_EQ(directory.UsersTotal(), 0);
}

// The marker anywhere in the stored list makes the load discard the list and both counts. The file
// keeps its old values until a Save writes the empty list and the zeros.
TEST_F(UserDirectoryTest, TheMarkerDiscardsTheDirectoryAndTheNextSaveWritesItEmpty) {
    Stored(">Jan<a_za_zachovani_prizne.>Petra<", "7", "120");
    directory.LoadUserDirectory();
    EXPECT_EQ(directory.KnownUsers(), "");
    EXPECT_EQ(directory.UsersDownloaded(), 0);
    EXPECT_EQ(directory.UsersTotal(), 0);
    // Jan is not known any more, so he is added again.
    directory.AddKnownUser("Jan");
    EXPECT_EQ(directory.KnownUsers(), ">Jan<");
    // Until the save the file keeps what it had.
    EXPECT_EQ(store.DbRead(setting::kUsersTotal, {}, file), "120");

    UserDirectory fresh{store, file, queue, session, time};
    Stored(">x<A_ZA_ZACHOVANI_PRIZNE.", "3", "3");  // the marker compares exactly
    fresh.LoadUserDirectory();
    EXPECT_EQ(fresh.KnownUsers(), ">x<A_ZA_ZACHOVANI_PRIZNE.");

    Stored("a_za_zachovani_prizne.", "3", "3");
    UserDirectory marked{store, file, queue, session, time};
    marked.LoadUserDirectory();
    ASSERT_FALSE(marked.Save());
    EXPECT_EQ(store.DbRead(setting::kKnownUsers, {}, file), "");
    EXPECT_EQ(store.DbRead(setting::kUsersDownloaded, {}, file), "0");
    EXPECT_EQ(store.DbRead(setting::kUsersTotal, {}, file), "0");
}

// The own name is matched whatever the letter case, so "eVA" stays out of the box but is counted,
// giving 3. After the user becomes Ota, "OTA" is counted, reaching 4, but never shown. The refill
// then shows eVA, and the count stays 4 because those names were already counted.
TEST_F(UserDirectoryTest, OwnNameNeverInTheBoxButCountedWhenMetDuringTheFill) {
    session.userName = "Eva";
    Stored(">Jan<>eVA<>Petra<", "3", "3");
    directory.LoadUserDirectory();
    Filled();
    EXPECT_THAT(view.names, ElementsAre("Jan", "Petra"));
    EXPECT_EQ(directory.BoxCount(), 2);
    EXPECT_EQ(view.downloaded, 3);
    // A name added while signed in under it stays out of the box too.
    session.userName = "Ota";
    directory.AddKnownUser("OTA");
    EXPECT_THAT(view.names, ElementsAre("Jan", "Petra"));
    EXPECT_EQ(view.downloaded, 4);
    // A refill no longer meets Eva as the own name, yet she has been seen.
    directory.UpdateList();
    Filled();
    EXPECT_THAT(view.names, ElementsAre("Jan", "eVA", "Petra"));
    EXPECT_EQ(view.downloaded, 4);
}

// Each tick runs 51 steps. Tick 1 is the start step and 50 names. Tick 2 adds 51 names, 101 in
// all. Tick 3 adds the last 19 names, the end of the text and the done step.
TEST_F(UserDirectoryTest, TheFillPutsFiftyOneStepsIntoEachTick) {
    Stored(Names(120), "120", "120");
    directory.LoadUserDirectory();
    EXPECT_TRUE(view.names.empty());
    // First tick: the start step and 50 names.
    time.Advance(1);
    EXPECT_EQ(view.names.size(), 50U);
    EXPECT_EQ(directory.FillState(), UserDirectory::Fill::kFilling);
    EXPECT_FALSE(view.refresh);
    time.Advance(1);
    EXPECT_EQ(view.names.size(), 101U);
    // Third tick: the last 19 names, the end of the text and the done step.
    time.Advance(1);
    EXPECT_EQ(view.names.size(), 120U);
    EXPECT_EQ(directory.FillState(), UserDirectory::Fill::kDone);
    EXPECT_EQ(view.names.front(), "hrac1");
    EXPECT_EQ(view.names.back(), "hrac120");
    EXPECT_EQ(view.downloaded, 120);
    // Stopped: a later name is added once, by AddKnownUser alone.
    directory.AddKnownUser("Ota");
    time.Advance(100);
    EXPECT_EQ(view.names.size(), 121U);
}

// Two ticks into 200 names, Ota is added and UpdateList restarts the fill. The box ends with 201
// names, and the sorted copy has no two equal neighbours, so no name was shown twice.
TEST_F(UserDirectoryTest, UpdateListDuringAFillStartsAgainWithoutDoubles) {
    Stored(Names(200), "200", "200");
    directory.LoadUserDirectory();
    time.Advance(2);
    directory.AddKnownUser("Ota");
    directory.UpdateList();
    Filled();
    EXPECT_EQ(view.names.size(), 201U);
    std::vector<std::string> sorted = view.names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

// A server count above the known names shows the warning and enables refresh; an equal count turns
// both off. A lower count leaves the total label at the known 100.
TEST_F(UserDirectoryTest, CountCheckWarnsWhileShortAndFollowsTheKnownNumberWhenAhead) {
    Stored(Names(100), "100", "100");
    directory.LoadUserDirectory();
    Filled();
    EXPECT_FALSE(view.warning);
    EXPECT_FALSE(view.refresh);

    directory.SetServerUserCount(120);
    EXPECT_TRUE(view.warning);
    EXPECT_TRUE(view.refresh);
    EXPECT_EQ(view.total, 120);

    directory.SetServerUserCount(100);
    EXPECT_FALSE(view.warning);
    EXPECT_FALSE(view.refresh);

    // More names known than the server counts: "Celkem:" shows the known number.
    directory.SetServerUserCount(90);
    EXPECT_EQ(view.total, 100);
    EXPECT_EQ(directory.TotalLabel(), 100);
    EXPECT_FALSE(view.warning);
    EXPECT_FALSE(view.refresh);
}

// The count arrives before the fill ends, yet no warning appears, during the fill or after it,
// once all 120 names are counted.
TEST_F(UserDirectoryTest, NoWarningWhileTheBoxIsStillFilling) {
    Stored(Names(120), "120", "120");
    directory.LoadUserDirectory();
    directory.SetServerUserCount(120);
    time.Advance(1);
    ASSERT_EQ(directory.FillState(), UserDirectory::Fill::kFilling);
    EXPECT_FALSE(view.warning);
    Filled();
    EXPECT_FALSE(view.warning);
    EXPECT_EQ(view.downloaded, 120);
}

// OpenDialog queues GETUC. RefreshClicked disables refresh and queues GETULST with LAST set to the
// stored total, 57.
TEST_F(UserDirectoryTest, RequestsOfTheDialog) {
    Stored(">Jan<", "1", "57");
    directory.LoadUserDirectory();
    Filled();
    directory.OpenDialog();
    directory.SetServerUserCount(60);
    ASSERT_TRUE(view.refresh);
    directory.RefreshClicked();
    EXPECT_FALSE(view.refresh);
    const auto requests = QueuedRequests(queue);
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[0].name, "GETUC");
    EXPECT_EQ(GetTag(requests[0].record, "CO"), "GETUC");
    EXPECT_EQ(requests[1].name, "GETULST");
    EXPECT_EQ(GetTag(requests[1].record, "CO"), "GETULST");
    EXPECT_EQ(GetTag(requests[1].record, "LAST"), "57");
}

// Without a view the load draws nothing, and SetView shows the counts at once. OpenDialog finds
// the box empty, so it starts a fill and queues GETUC.
TEST_F(UserDirectoryTest, OpeningWithAnEmptyBoxRefillsIt) {
    directory.SetView(nullptr);
    Stored(">Jan<>Petra<", "2", "2");
    directory.LoadUserDirectory();
    directory.SetView(&view);
    EXPECT_EQ(view.downloaded, 2);
    directory.OpenDialog();
    Filled();
    EXPECT_THAT(view.names, ElementsAre("Jan", "Petra"));
    EXPECT_THAT(QueuedNames(queue), ElementsAre("GETUC"));
}

TEST_F(UserDirectoryTest, DirectoryItemsOfABrokenText) {
    // The loop ends when NextDirectoryItem returns no item, and the expected items pin how stray
    // brackets split.
    const std::string text = "<>a<>>b<<x";
    std::size_t at = 0;
    std::vector<std::string> items;
    while (const auto item = NextDirectoryItem(text, at)) items.push_back(*item);
    // "<" alone is skipped as an empty name; "x" has no end and is left.
    EXPECT_THAT(items, ElementsAre("", "a", ">b", ""));
}

}  // namespace
}  // namespace dorva::test
