// The failure handler: what each failed task releases, and the reconnection
// that resends the entry every 13 s until the server accepts it.

#include <gtest/gtest.h>

#include <set>

#include "serverlink/certificate_refusal.h"
#include "serverlink/task_executor.h"
#include "tests/serverlink/dispatch_fixture.h"
#include "tests/support/scripted_transfer.h"

namespace dorva::test {
namespace {

using TaskFailureTest = DispatchFixture;
using ::testing::ElementsAre;

// Every failed task turns the light red and the idle colour orange, and leaves a failure score and
// error count of 1 on fresh measures. Only PRICHOD sets the lag to 8 instead of 2.8 and starts the
// reconnect timer.
TEST_F(TaskFailureTest, EachFailedTaskReleasesWhatItsSenderHeld) {
    ports.windows.OpenChat(4, "Eva");
    ports.windows.OpenGame(3);
    struct Case {
        std::string task;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {"PRICHOD",
         {"ShowError:Nepodařilo se připojit k serveru, program se za chvíli pokusí připojit znovu..."}},
        {"POSTMSG4", {"Chat4.EnableInput"}},
        {"POSTMSG5", {}},  // closed meanwhile
        {"RFSHGAME3", {"Game3.EnableRefresh"}},
        {"RFSHGAME1", {}},
        {"LOGIN", {"LoginFormEnabled:1", "ShowErrorBox:Chyba:Nepodařilo se připojit k serveru."}},
        {"REGISTRACE",
         {"ShowErrorBox:Chyba:Nepodařilo se připojit k serveru, zkuste prosím znovu.", "RegFormEnabled:1"}},
        {"CGAME", {"ShowError:Nepodařilo se připojit k serveru", "RCFormEnabled:1"}},
        {"ODCHOD", {"EndProgram"}},
        {"REFRESH", {}},
        {"GETOL", {}},
        {"DELMSG", {}},
        {"LEFTGAME2", {}},
    };
    // Every case starts from the same light, the same measures and an empty log, so no expectation
    // depends on the cases before it.
    for (const auto& c : cases) {
        ports.log.Clear();
        ports.connection.light = kLightDarkGreen;
        measures = {};
        measures.IdleColour = kLightBrightGreen;
        dispatcher.HandleTaskFailure(c.task);
        EXPECT_EQ(Log(), c.log) << c.task;
        EXPECT_EQ(ports.connection.light, kLightRed) << c.task;
        EXPECT_EQ(measures.IdleColour, kLightOrange) << c.task;
        EXPECT_EQ(measures.FailureScore, 1) << c.task;
        EXPECT_EQ(measures.ErrorCount, 1) << c.task;
        EXPECT_DOUBLE_EQ(measures.ServerLag, c.task == "PRICHOD" ? 8 : 2.8) << c.task;
        EXPECT_EQ(dispatcher.tmrReconnect().Enabled(), c.task == "PRICHOD") << c.task;
        // The timer is stopped again, so the next case sees it on only if its own failure started
        // it.
        dispatcher.tmrReconnect().SetEnabled(false);
    }
    // None of the failures queues a request; PRICHOD's resend waits for the reconnect timer.
    EXPECT_TRUE(Queued().empty());
}

TEST_F(TaskFailureTest, ARefusedCertificateIsToldWhereTheServersAbsenceWouldBe) {
    ports.windows.OpenChat(4, "Eva");
    ports.windows.OpenGame(3);
    const std::string expired = "Certifikátu serveru vypršela platnost, spojení bylo odmítnuto.";
    struct Case {
        std::string task;
        std::vector<std::string> log;
    };
    // What each failure releases stays; the words change, and failures that
    // are otherwise silent speak.
    const std::vector<Case> cases = {
        {"PRICHOD", {"ShowError:" + expired}},
        {"POSTMSG4", {"Chat4.EnableInput", "ShowError:" + expired}},
        {"RFSHGAME3", {"Game3.EnableRefresh", "ShowError:" + expired}},
        {"LOGIN", {"LoginFormEnabled:1", "ShowErrorBox:Chyba:" + expired}},
        {"REGISTRACE", {"ShowErrorBox:Chyba:" + expired, "RegFormEnabled:1"}},
        {"CGAME", {"ShowError:" + expired, "RCFormEnabled:1"}},
        {"ODCHOD", {"EndProgram"}},
        {"REFRESH", {"ShowError:" + expired}},
    };
    for (const auto& c : cases) {
        ports.log.Clear();
        measures = {};
        dispatcher.HandleCertificateRefusal(c.task, CertificateProblem::kExpired);
        EXPECT_EQ(Log(), c.log) << c.task;
        EXPECT_EQ(ports.connection.light, kLightRed) << c.task;
        EXPECT_EQ(measures.FailureScore, 1) << c.task;
        // The entry is still tried again: the operator may mend the certificate.
        EXPECT_EQ(dispatcher.tmrReconnect().Enabled(), c.task == "PRICHOD") << c.task;
        dispatcher.tmrReconnect().SetEnabled(false);
    }
}

// All six problems give distinct texts beginning with Certifikát, and kNone gives an empty text.
TEST_F(TaskFailureTest, EachCertificateProblemHasItsOwnWords) {
    const std::vector<CertificateProblem> problems = {
        CertificateProblem::kSelfSigned,  CertificateProblem::kUntrusted, CertificateProblem::kExpired,
        CertificateProblem::kNotYetValid, CertificateProblem::kWrongHost, CertificateProblem::kInvalid};
    std::set<QString> texts;
    for (const CertificateProblem problem : problems) {
        const QString text = CertificateRefusalText(problem);
        EXPECT_TRUE(text.startsWith(QStringLiteral("Certifikát"))) << text.toStdString();
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), problems.size());
    EXPECT_TRUE(CertificateRefusalText(CertificateProblem::kNone).isEmpty());
}

// The whole chain: queue → executor → scripted transfer → dispatcher.
class ReconnectTest : public DispatchFixture {
protected:
    // The real dispatcher is the executor's sink and the fixture's connection port is its view, so
    // replies and failures go through the dispatcher's handlers.
    ScriptedTransfer transfer{time};
    TaskExecutor executor{queue, transfer, time, clock, measures, dispatcher, ports.connection};
};

TEST_F(ReconnectTest, AnUnreachableServerIsAskedAgain13SecondsAfterEachFailure) {
    // Twelve refusals are scripted, more than the starts that follow, so every start finds one.
    for (int i = 0; i < 12; ++i) transfer.Expect(TransferScript::Refused(0));
    const std::string entry = MakeTag("CO", "PRICHOD") + MakeTag("V1", "2");
    dispatcher.SetEntryRequest(entry);
    queue.QueueRequest(entry, false, "PRICHOD");

    time.Advance(100);
    // Two attempts, then the failure (twice: the dropped item counts again).
    EXPECT_EQ(transfer.Urls().size(), 2u);
    // The failure is reported on the second attempt and again when the dropped item comes up, so
    // the message appears twice and the quality word has already reached hrozná.
    EXPECT_EQ(ports.log.Count("ShowError:Nepodařilo se připojit k serveru, program se"), 2);
    EXPECT_EQ(ports.connection.quality, QStringLiteral("hrozná"));

    time.Advance(12'800);
    // At 12.9 s nothing has been resent. By 13.1 s the entry has gone out again, with its own two
    // attempts.
    EXPECT_EQ(transfer.Urls().size(), 2u);
    time.Advance(200);
    ASSERT_EQ(transfer.Urls().size(), 4u);
    // The resend is the stored entry with only the check marks appended, as for a request without
    // login data; empty checks are three spaces.
    EXPECT_EQ(RequestRecord(transfer.Urls()[2]), entry + MakeTag("CHCK", "   "));
    time.Advance(13'100);
    // Thirteen seconds after the second failure, the cycle repeats.
    EXPECT_EQ(transfer.Urls().size(), 6u);
}

TEST_F(ReconnectTest, AcceptedEntryEndsTheCycle) {
    transfer.Expect(TransferScript::Refused(0));
    transfer.Expect(TransferScript::Refused(0));
    transfer.Expect(TransferScript::Answer(MakeTag("VTD", "PRICHOD") + MakeTag("CO", "OK") +
                                           MakeTag("UNM", "Host_1") + MakeTag("UTP", "HOST")));
    dispatcher.SetEntryRequest(MakeTag("CO", "PRICHOD"));
    queue.QueueRequest(MakeTag("CO", "PRICHOD"), false, "PRICHOD");
    // The third start, the resend after 13 s, is accepted. The user name comes from the reply, the
    // stored entry is cleared, the timer stops and the light turns bright green.
    time.Advance(14'000);
    EXPECT_EQ(session.userName, "Host_1");
    EXPECT_TRUE(dispatcher.EntryRequest().empty());
    EXPECT_FALSE(dispatcher.tmrReconnect().Enabled());
    EXPECT_EQ(ports.connection.light, kLightBrightGreen);
}

TEST_F(ReconnectTest, AnEntryRefusedForItsCertificateSaysSoEveryTimeAndIsAskedAgain) {
    for (int i = 0; i < 4; ++i)
        transfer.Expect(TransferScript::CertificateRefused(CertificateProblem::kSelfSigned));
    const std::string entry = MakeTag("CO", "PRICHOD");
    dispatcher.SetEntryRequest(entry);
    queue.QueueRequest(entry, false, "PRICHOD");
    time.Advance(13'500);
    // There are two attempts at once and two after 13 s. Each is refused for a self-signed
    // certificate and each is shown with that text, never with the plain connection text.
    EXPECT_EQ(transfer.Urls().size(), 4u);
    EXPECT_EQ(
        ports.log.Count("ShowError:" + CertificateRefusalText(CertificateProblem::kSelfSigned).toStdString()),
        4);
    EXPECT_EQ(ports.log.Count("ShowError:Nepodařilo se připojit"), 0);
}

TEST_F(ReconnectTest, AFailedDepartureEndsTheProgram) {
    transfer.Expect(TransferScript::Refused(0));
    transfer.Expect(TransferScript::Refused(0));
    // With shutting down set, the departure's failure ends the process; the failure may be
    // reported more than once.
    dispatcher.SetShuttingDown();
    queue.QueueRequest(MakeTag("CO", "ODCHOD"), true, "ODCHOD");
    time.Advance(100);
    EXPECT_GE(ports.process.ends, 1);
}

}  // namespace
}  // namespace dorva::test
