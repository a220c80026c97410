// The failure handler: a task ended without a usable reply. Whatever its
// sender put on hold while waiting is released, and a failed entry is tried
// again 13 s later, for as long as the server does not accept it. When the
// server's certificate was refused, the user is told that instead of the
// server being out of reach: the server answers, but is not to be trusted.

#include "foundations/protocol.h"
#include "serverlink/certificate_refusal.h"
#include "serverlink/dispatcher.h"

namespace dorva {

void Dispatcher::HandleTaskFailure(const std::string& taskName) {
    TaskFailed(taskName, {});
}

void Dispatcher::HandleCertificateRefusal(const std::string& taskName, CertificateProblem problem) {
    TaskFailed(taskName, CertificateRefusalText(problem));
}

void Dispatcher::TaskFailed(const std::string& taskName, const QString& refusal) {
    measures_.FailureScore += 1;
    measures_.ErrorCount += 1;
    measures_.ServerLag += 0.8;
    ports_.connection.SetConnectionLight(kLightRed);
    measures_.IdleColour = kLightOrange;

    const bool refused = !refusal.isEmpty();
    // The text a failure shows, unless the certificate was refused.
    const auto told = [&](const QString& unreachable) { return refused ? refusal : unreachable; };
    BarsPort& window = ports_.bars;
    bool silent = false;  // the failure has no message of its own
    if (taskName == cmd::kEntry) {
        tmrReconnect_->SetEnabled(true);
        window.ShowError(told(QStringLiteral(
            "Nepodařilo se připojit k serveru, program se za chvíli pokusí připojit znovu...")));
        measures_.ServerLag = 8;
    } else if (const auto chatSlot = SlotOfTask(taskName, cmd::kPostMessage)) {
        // The typed text stays, ready to be sent again.
        if (ChatPort* chat = ports_.windows.ChatWindow(*chatSlot)) chat->EnableInput();
        silent = true;
    } else if (const auto gameSlot = SlotOfTask(taskName, cmd::kRefreshGame)) {
        if (GamePort* game = ports_.windows.GameWindow(*gameSlot)) game->EnableRefresh();
        silent = true;
    } else if (taskName == cmd::kLogin) {
        window.LoginFormEnabled(true);
        window.ShowErrorBox(QStringLiteral("Chyba"),
                            told(QStringLiteral("Nepodařilo se připojit k serveru.")));
    } else if (taskName == cmd::kRegister) {
        window.ShowErrorBox(QStringLiteral("Chyba"),
                            told(QStringLiteral("Nepodařilo se připojit k serveru, zkuste prosím znovu.")));
        window.RegFormEnabled(true);
    } else if (taskName == cmd::kCreateGame) {
        window.ShowError(told(QStringLiteral("Nepodařilo se připojit k serveru")));
        window.RCFormEnabled(true);
    } else if (taskName == cmd::kLeave) {
        ports_.process.EndProgram();
    } else {
        silent = true;
    }
    // A refused certificate is told even where a failure is otherwise
    // silent: nothing gets through until it is mended.
    if (refused && silent) window.ShowError(refusal);
}

void Dispatcher::Reconnect() {
    tmrReconnect_->SetEnabled(false);
    queue_.QueueRequest(entryRequest_, false, cmd::kEntry);
}

}  // namespace dorva
