#pragma once
// The reply dispatcher and the failure handler. Every finished task comes
// here from the executor. A reply is not switched on its command alone: the
// server piggy-backs news (a newer version, a failed identification, private
// messages, changed lists) on any answer, so every reply walks one fixed
// sequence of checks and each check that matches acts.

#include <QString>
#include <memory>
#include <string>
#include <string_view>

#include "foundations/db_file.h"
#include "platform/timer.h"
#include "serverlink/client_version.h"
#include "serverlink/ports/client_ports.h"
#include "serverlink/ports/lobby_timers_port.h"
#include "serverlink/ports/session_port.h"
#include "serverlink/reply.h"
#include "serverlink/server_measures.h"
#include "serverlink/task_queue.h"
#include "serverlink/task_sink.h"

namespace dorva {

class Dispatcher : public TaskSink {
public:
    static constexpr int kReconnectMs = 13000;
    static constexpr int kRestartMs = 10000;

    // `productSite` is the product's web address named in the outdated-version
    // question. Every reference must outlive the dispatcher.
    Dispatcher(TaskQueue& queue, ServerMeasures& measures, SessionPort& session, LobbyTimersPort& lobby,
               ClientPorts ports, DbStore& settings, TimerFactory& timers, QString productSite);

    void HandleReply(const std::string& taskId, const std::string& reply) override;
    void HandleTaskFailure(const std::string& taskName) override;
    void HandleCertificateRefusal(const std::string& taskName, CertificateProblem problem) override;

    // AdminMode, and the invisibility box "i" shown with it (hidden and
    // unchecked without it).
    void SetAdminMode(bool admin);
    bool AdminMode() const { return session_.AdminMode(); }
    std::string SessionToken() const { return session_.SessionToken(); }

    long long VersionNumber() const { return versionNumber_; }
    // The entry request as start-up built it (without "CHCK"); cleared when
    // the server accepts an entry, resent by the reconnection until then.
    const std::string& EntryRequest() const { return entryRequest_; }
    void SetEntryRequest(std::string record) { entryRequest_ = std::move(record); }
    // From now on only the reply to "ODCHOD" is handled.
    void SetShuttingDown() { shuttingDown_ = true; }
    bool ShuttingDown() const { return shuttingDown_; }
    // ">" + id + "<" for every private message shown in this run.
    const std::string& ShownMessageIds() const { return shownMessageIds_; }

    // One shot after a failed entry: queues the entry request again.
    Timer& tmrReconnect() { return *tmrReconnect_; }
    // frmRestart's timer: 10 s after a failed identification the client
    // restarts. Its tick is the lifecycle's (ClientLifecycle installs it).
    Timer& tmrRestart() { return *tmrRestart_; }

private:
    // `refusal`: the refused certificate's text, told instead of the
    // server's absence; empty for any other failure.
    void TaskFailed(const std::string& taskName, const QString& refusal);

    std::string UserName() const { return session_.GetUserName(); }
    void Queue(std::string record, std::string_view taskName);
    void WriteGuestData(const Reply& reply);

    // The steps of HandleReply before the fixed order.
    void CountSuccess();
    void TakeUserScore(const Reply& reply);
    void TakeNewestVersion(const Reply& reply);
    bool FailedIdentification(const Reply& reply);

    // Session commands.
    void Entry(const Reply& reply);
    void AskOutdatedVersion();
    void SignIn(const Reply& reply);
    void Registration(const Reply& reply);
    void DepartureAnswered();

    // Lists, messages and games.
    void NewMessages(const Reply& reply);
    void UserList(const Reply& reply);
    void UserCount(const Reply& reply);
    // `mark`: the list's new version mark, which the reply carries.
    void PlayersPresent(const Reply& reply, const std::string& mark);
    void Top3(const Reply& reply, const std::string& mark);
    void Top100(const Reply& reply);
    void OpenGames(const Reply& reply, const std::string& mark);
    void PostedMessage(const Reply& reply, int slot);
    // False when no game window is open in the slot: the rest of the reply
    // is not handled.
    bool GameAnswer(const Reply& reply, int slot);
    void CreatedGame(const Reply& reply);
    void LobbyRefreshed();

    void Reconnect();

    TaskQueue& queue_;
    ServerMeasures& measures_;
    SessionPort& session_;
    LobbyTimersPort& lobby_;
    ClientPorts ports_;
    DbStore& settings_;
    QString productSite_;
    std::unique_ptr<Timer> tmrReconnect_;
    std::unique_ptr<Timer> tmrRestart_;

    long long versionNumber_ = MakeVersionNumber(kVersionMajor, kVersionMinor, kVersionRevision);
    std::string entryRequest_;
    bool shuttingDown_ = false;
    std::string shownMessageIds_;
};

}  // namespace dorva
