// The rankings and the server part of the main window offscreen: the best
// three in the status bar, the top-100 list with its gap and its loading
// text, the panel's layout and closing, and the server labels.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <string>

#include "foundations/tag_record.h"
#include "lobby/widgets/frm_h.h"
#include "serverlink/ports/window_text.h"
#include "tests/support/frm_h_probe.h"
#include "tests/support/manual_scheduler.h"

namespace dorva {
namespace {

std::string Place(int n, const std::string& name, int won, int played) {
    return MakeTag(std::to_string(n) + "p", MakeTag("UN", name) + MakeTag("UE", std::to_string(1000 + n)) +
                                                MakeTag("VHR", std::to_string(won)) +
                                                MakeTag("OHR", std::to_string(played)));
}

std::string Places(int first, int last) {
    std::string record;
    for (int n = first; n <= last; ++n) record += Place(n, "hrac" + std::to_string(n), 1, 2);
    return record;
}

class RankingsPanelTest : public ::testing::Test {
protected:
    RankingsPanelTest() { window.resize(frmH::kDesignWidth, frmH::kDesignHeight); }

    void OpenPanel() {
        window.ShowStats();
        while (probe.StatsSlide().AnimationTimer().Enabled()) sched.Advance(50);
    }

    test::ManualScheduler sched;
    frmH window{sched};
    frmHProbe probe{window};
    const frmHProbe::Controls& c = probe.Widgets();
};

TEST_F(RankingsPanelTest, TopHundredFillsUpToTheFirstGapAndKeepsItsListBetweenOpenings) {
    ASSERT_EQ(c.lstStats->count(), 1);
    EXPECT_EQ(c.lstStats->item(0)->text(), QStringLiteral("Načítám 100 nejlepších hráčů..."));
    OpenPanel();

    window.ShowTop100(Places(1, 37));
    ASSERT_EQ(c.lstStats->count(), 37);
    EXPECT_EQ(c.lstStats->item(0)->text(), QStringLiteral("001. hrac1::1001::50% (1/2)"));
    EXPECT_EQ(c.lstStats->item(36)->text(), QStringLiteral("037. hrac37::1037::50% (1/2)"));

    window.ShowTop100(Places(1, 4) + Places(6, 40));
    EXPECT_EQ(c.lstStats->count(), 4);
    // Only a hundred places, however many come.
    window.ShowTop100(Places(1, 120));
    EXPECT_EQ(c.lstStats->count(), 100);
    // An empty place ends the list as a missing one does.
    window.ShowTop100(Places(1, 2) + MakeTag("3p", "") + Places(4, 5));
    EXPECT_EQ(c.lstStats->count(), 2);

    // "Zavřít" hides the panel; opening it again shows the last list.
    emit c.lblStatsClose->Clicked();
    EXPECT_TRUE(c.pctStats->isHidden());
    EXPECT_FALSE(probe.StatsSlide().AnimationTimer().Enabled());
    window.ShowStats();
    EXPECT_EQ(c.lstStats->count(), 2);
    EXPECT_EQ(c.pctStats->Size(), 0);
}

TEST_F(RankingsPanelTest, TheNoteSitsEightPixelsUnderTheListAndAboveTheBottom) {
    window.show();
    OpenPanel();
    QLabel* note = nullptr;
    for (QLabel* label : c.pctStats->Content()->findChildren<QLabel*>())
        if (label->text().startsWith(QStringLiteral("Do statistik"))) note = label;
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("Do statistik se dostane každý, kdo odehraje více než 5 her. "
                                           "Dvojklikem na uživatele mu pošlete zprávu."));
    const QRect list = c.lstStats->geometry();
    EXPECT_EQ(note->geometry().top(), list.bottom() + 1 + 8);
    EXPECT_EQ(c.pctStats->Content()->height() - (note->geometry().bottom() + 1), 8);
}

// At the window's design size with the sign-in bar, the lobby panel, the
// status bar and the top 100 all open and grown, nothing is pushed out of the
// window: the status bar stays inside it and each of the best three is a
// whole line of text.
TEST_F(RankingsPanelTest, TheOpenTopHundredLeavesTheStatusBarAndTheBestThreeWhole) {
    window.ShowTop3(Place(1, "Eva", 1, 2) + Place(2, "Jan", 2, 3) + Place(3, "Petr", 3, 7));
    window.show();
    window.ShowSessionMenus();
    window.ShowInfo();
    window.ShowRightPanel();
    window.ShowLogin();
    OpenPanel();
    while (probe.Sliding()) sched.Advance(50);
    window.ShowTop100(Places(1, 100));
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(window.size(), QSize(frmH::kDesignWidth, frmH::kDesignHeight));

    const QRect inWindow(QPoint(0, 0), window.size());
    const QRect statusBar(c.pctInfo->mapTo(&window, QPoint(0, 0)), c.pctInfo->size());
    EXPECT_EQ(statusBar.height(), c.pctInfo->FullSize());
    EXPECT_TRUE(inWindow.contains(statusBar))
        << "status bar at y " << statusBar.top() << ".." << statusBar.bottom() << " in a window of height "
        << window.height();
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const QLabel& place = *c.lblPlace[i];
        const QRect line(place.mapTo(c.pctInfo, QPoint(0, 0)), place.size());
        EXPECT_GE(line.height(), place.fontMetrics().height());
        EXPECT_TRUE(QRect(QPoint(0, 0), c.pctInfo->size()).contains(line))
            << "line at y " << line.top() << ".." << line.bottom() << " in a bar of height "
            << c.pctInfo->height();
    }
}

TEST_F(RankingsPanelTest, TopThreeLeavesEmptyValuesInAMissingPlace) {
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(c.lblPlace[i]->text(), QStringLiteral("(zjišťuji...)"));
    window.ShowTop3(Place(1, "Eva", 1, 2) + Place(2, "Jan", 2, 3));
    EXPECT_EQ(c.lblPlace[1]->text(), QStringLiteral("Eva::1001::50% (1/2)"));
    EXPECT_TRUE(c.lblPlace[2]->text() == QStringLiteral("Jan::1002::66.6% (2/3)") ||
                c.lblPlace[2]->text() == QStringLiteral("Jan::1002::66,6% (2/3)"))
        << c.lblPlace[2]->text().toStdString();
    EXPECT_EQ(c.lblPlace[3]->text(), QStringLiteral("::::0% (0/0)"));
}

TEST_F(RankingsPanelTest, ServerLabelsShowWhatTheExecutorWrites) {
    EXPECT_EQ(c.lblSrvD->text(), QStringLiteral("0%"));
    EXPECT_EQ(c.lblSrvO->text(), QStringLiteral("normální"));
    window.SetAvailability(QStringLiteral("97%"));
    window.SetServerQuality(QStringLiteral("špatná"));
    window.SetConnectionLight(Colour{255, 0, 0});
    EXPECT_EQ(c.lblSrvD->text(), QStringLiteral("97%"));
    EXPECT_EQ(c.lblSrvO->text(), QStringLiteral("špatná"));
    EXPECT_EQ(c.shSm->Colour(), QColor(255, 0, 0));
}

}  // namespace
}  // namespace dorva
