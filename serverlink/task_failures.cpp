// The failure handler: a task ended without a usable reply. Whatever its
// sender put on hold while waiting is released, and a failed entry is tried
// again 13 s later, for as long as the server does not accept it.

#include "foundations/protocol.h"
#include "serverlink/dispatcher.h"

namespace dorva {

void Dispatcher::HandleTaskFailure(const std::string& taskName) {
    measures_.FailureScore += 1;
    measures_.ErrorCount += 1;
    measures_.ServerLag += 0.8;
    ports_.connection.SetConnectionLight(kLightRed);
    measures_.IdleColour = kLightOrange;

    BarsPort& window = ports_.bars;
    if (taskName == cmd::kEntry) {
        tmrReconnect_->SetEnabled(true);
        window.ShowError(QStringLiteral(
            "Nepodařilo se připojit k serveru, program se za chvíli pokusí připojit znovu..."));
        measures_.ServerLag = 8;
    } else if (const auto chatSlot = SlotOfTask(taskName, cmd::kPostMessage)) {
        // The typed text stays, ready to be sent again.
        if (ChatPort* chat = ports_.windows.ChatWindow(*chatSlot)) chat->EnableInput();
    } else if (const auto gameSlot = SlotOfTask(taskName, cmd::kRefreshGame)) {
        if (GamePort* game = ports_.windows.GameWindow(*gameSlot)) game->EnableRefresh();
    } else if (taskName == cmd::kLogin) {
        window.LoginFormEnabled(true);
        window.ShowErrorBox(QStringLiteral("Chyba"), QStringLiteral("Nepodařilo se připojit k serveru."));
    } else if (taskName == cmd::kRegister) {
        window.ShowErrorBox(QStringLiteral("Chyba"),
                            QStringLiteral("Nepodařilo se připojit k serveru, zkuste prosím znovu."));
        window.RegFormEnabled(true);
    } else if (taskName == cmd::kCreateGame) {
        window.ShowError(QStringLiteral("Nepodařilo se připojit k serveru"));
        window.RCFormEnabled(true);
    } else if (taskName == cmd::kLeave) {
        ports_.process.EndProgram();
    }
}

void Dispatcher::Reconnect() {
    tmrReconnect_->SetEnabled(false);
    queue_.QueueRequest(entryRequest_, false, cmd::kEntry);
}

}  // namespace dorva
