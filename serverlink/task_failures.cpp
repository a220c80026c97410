// The failure handler: a task ended without a usable reply. Whatever its
// sender put on hold while waiting is released, and a failed entry is tried
// again 13 s later, for as long as the server does not accept it.

#include "serverlink/dispatcher.h"

namespace dorva {

void Dispatcher::HandleTaskFailure(const std::string& taskName) {
    measures_.FailureScore += 1;
    measures_.ErrorCount += 1;
    measures_.ServerLag += 0.8;
    ports_.connection.SetConnectionLight(kLightRed);
    measures_.IdleColour = kLightOrange;

    BarsPort& window = ports_.bars;
    if (taskName == "PRICHOD") {
        tmrReconnect_->setEnabled(true);
        window.ShowError(QStringLiteral(
            "Nepodařilo se připojit k serveru, program se za chvíli pokusí připojit znovu..."));
        measures_.ServerLag = 8;
    } else if (taskName.starts_with("POSTMSG")) {
        // The typed text stays, ready to be sent again.
        if (ChatPort* chat = ports_.windows.ChatWindow(SlotOf(taskName, 7))) chat->EnableInput();
    } else if (taskName.starts_with("RFSHGAME")) {
        if (GamePort* game = ports_.windows.GameWindow(SlotOf(taskName, 8))) game->EnableRefresh();
    } else if (taskName == "LOGIN") {
        window.LoginFormEnabled(true);
        window.ShowErrorBox(QStringLiteral("Chyba"), QStringLiteral("Nepodařilo se připojit k serveru."));
    } else if (taskName == "REGISTRACE") {
        window.ShowErrorBox(QStringLiteral("Chyba"),
                            QStringLiteral("Nepodařilo se připojit k serveru, zkuste prosím znovu."));
        window.RegFormEnabled(true);
    } else if (taskName == "CGAME") {
        window.ShowError(QStringLiteral("Nepodařilo se připojit k serveru"));
        window.RCFormEnabled(true);
    } else if (taskName == "ODCHOD") {
        ports_.process.EndProgram();
    }
}

void Dispatcher::Reconnect() {
    tmrReconnect_->setEnabled(false);
    queue_.QueueRequest(entryRequest_, false, "PRICHOD");
}

}  // namespace dorva
