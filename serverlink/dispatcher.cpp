/*
 * Runs every finished task's reply through HandleReply. First come the bookkeeping steps: success
 * count, user score, newest version and failed identification. Then the fixed order of message,
 * list, session and game steps runs, and each step that matches acts. Session steps write the
 * session port, the settings file and the window ports. The entry step always queues an
 * availability check afterwards. tmrReconnect_ runs Reconnect on its tick, and tmrRestart_ gets
 * only its interval here. Once shuttingDown_ is set, only the departure reply is handled.
 */
#include "serverlink/dispatcher.h"

#include "foundations/cipher.h"
#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "serverlink/ports/window_text.h"
#include "serverlink/whole_number.h"

namespace dorva {

Dispatcher::Dispatcher(TaskQueue& queue, ServerMeasures& measures, SessionPort& session,
                       LobbyTimersPort& lobby, ClientPorts ports, DbStore& settings, TimerFactory& timers,
                       QString productSite)
    : queue_(queue),
      measures_(measures),
      session_(session),
      lobby_(lobby),
      ports_(ports),
      settings_(settings),
      productSite_(std::move(productSite)),
      tmrReconnect_(timers.CreateTimer()),
      tmrRestart_(timers.CreateTimer()) {
    tmrReconnect_->SetInterval(kReconnectMs);
    // The interval is set before the tick is wired, so the timer is fully set up before anything
    // enables it.
    tmrReconnect_->onTick = [this] { Reconnect(); };
    tmrRestart_->SetInterval(kRestartMs);
}

void Dispatcher::Queue(std::string record, std::string_view taskName) {
    // Every request the dispatcher makes goes through the task queue with the flag true and
    // taskName as its name.
    queue_.QueueRequest(std::move(record), true, taskName);
}

// The record is the guest name tag followed by the guest key tag, and DbWrite's result is
// discarded.
void Dispatcher::WriteGuestData(const Reply& reply) {
    // Not reported: it is written at every entry, and without it the next
    // start only enters as a new guest, under a new name.
    static_cast<void>(settings_.DbWrite(setting::kGuestData,
                                        MakeTag(setting::kGuestName, UserName()) +
                                            MakeTag(setting::kGuestKey, reply.ReplyField(key::kGuestKey))));
}

void Dispatcher::SetAdminMode(bool admin) {
    session_.SetAdminMode(admin);
    ports_.sessionPanel.SetInvisibleBoxVisible(admin);
}

void Dispatcher::HandleReply(const std::string& /*taskId*/, const std::string& text) {
    const Reply reply(text);
    const std::string& cmd = reply.Command();
    // This check comes before CountSuccess, so replies dropped during shutdown neither change the
    // light nor count as a success.
    if (shuttingDown_ && cmd != cmd::kLeave) return;
    CountSuccess();
    TakeUserScore(reply);
    TakeNewestVersion(reply);
    // A failed identification stops the reply before any message, list or session step; the
    // restart timer takes over.
    if (FailedIdentification(reply)) return;

    // The fixed order: every step that matches acts.
    NewMessages(reply);
    // An "updated" reply ends after its private messages have been handled.
    if (cmd == cmd::kUpdated) return;
    if (cmd == cmd::kUserList) UserList(reply);
    if (cmd == cmd::kUserCount) UserCount(reply);
    if (cmd == cmd::kEntry) Entry(reply);
    // A list step acts when the reply carries the list's new mark; each mark
    // is looked up once, as the lists make the reply long.
    if (const std::string mark = reply.ReplyField(key::kPlayersMark); !mark.empty())
        PlayersPresent(reply, mark);
    if (const std::string mark = reply.ReplyField(key::kTop3Mark); !mark.empty()) Top3(reply, mark);
    if (cmd == cmd::kTop100) Top100(reply);
    if (const std::string mark = reply.ReplyField(key::kGamesMark); !mark.empty()) OpenGames(reply, mark);
    if (const auto slot = SlotOfTask(cmd, cmd::kPostMessage)) PostedMessage(reply, *slot);
    if (cmd == cmd::kLogin) SignIn(reply);
    // For a refresh-game answer whose slot has no window, the remaining steps are skipped.
    if (const auto slot = SlotOfTask(cmd, cmd::kRefreshGame); slot && !GameAnswer(reply, *slot)) return;
    if (cmd == cmd::kCreateGame) CreatedGame(reply);
    if (cmd == cmd::kRegister) Registration(reply);
    if (cmd == cmd::kRefresh) LobbyRefreshed();
    if (cmd == cmd::kLeave) DepartureAnswered();
}

// Every reply that gets this far counts as a success: the light turns dark green now, the idle
// colour becomes bright green, and SuccessScore rises by 1.
void Dispatcher::CountSuccess() {
    ports_.connection.SetConnectionLight(kLightDarkGreen);
    measures_.IdleColour = kLightBrightGreen;
    measures_.SuccessScore += 1;
}

void Dispatcher::TakeUserScore(const Reply& reply) {
    // An empty score field leaves the stored score as it was.
    if (const std::string usc = reply.ReplyField(key::kUserScore); !usc.empty()) session_.SetUsc(usc);
}

void Dispatcher::TakeNewestVersion(const Reply& reply) {
    // A number too large for VersionNumber is still newer: it becomes the
    // largest one, so it starts one download and no later one.
    const long long newest = WholeNumber(reply.ReplyField(key::kNewestVersion), 0);
    // Zero, from a missing or unreadable "NVR", is ignored. With versionNumber_ 200040003, an
    // "NVR" of 200050000 is greater, so it is stored and one upload starts. A repeat of 200050000
    // is not greater and starts nothing.
    if (newest != 0 && newest > versionNumber_) {
        // Raised first, so later replies with the same "NVR" start nothing.
        versionNumber_ = newest;
        ports_.update.StartUpload(true);
    }
}

// All three conditions must hold: the reply carries the bad-login value, it is not the departure
// answer, and its user name equals the current one. A bad login reported for another name is
// ignored.
bool Dispatcher::FailedIdentification(const Reply& reply) {
    if (reply.ReplyField(key::kBadLogin) != value::kBadLogin || reply.Command() == cmd::kLeave ||
        reply.ReplyField(key::kUserName) != UserName())
        return false;
    ports_.bars.ShowError(QStringLiteral(
        "Nastala chyba identifikace uživatele na serveru, program za 10 vteřin restartuje. Programátor "
        "se vám tímto omlouvá za způsobené potíže. Pracuje se na odstranění této chyby."));
    // The 10 s restart is armed, and returning true stops HandleReply.
    tmrRestart_->SetEnabled(true);
    return true;
}

void Dispatcher::DepartureAnswered() {
    ports_.process.EndProgram();
}

// On OK, clearing entryRequest_ stops the reconnection from resending it. The token, name and type
// are stored, and a guest also gets the sign-in box. An outdated version asks the user. Any other
// result is handled as a failure of the reply's command. Every branch ends by queuing the
// availability check and updating the user count.
void Dispatcher::Entry(const Reply& reply) {
    const std::string co = reply.ReplyField(key::kCommand);
    if (co == value::kOk) {
        entryRequest_.clear();
        session_.SetSessionToken(reply.ReplyField(key::kNewSessionToken));
        session_.SetUserName(reply.ReplyField(key::kUserName));
        session_.SetUserType(reply.ReplyField(key::kUserType));
        ports_.menus.ShowSessionMenus();
        SetAdminMode(reply.ReplyField(key::kAdmin) == value::kAdministrator);
        // Reads back the type just stored through the session port, not the reply field.
        if (session_.GetUserType() == value::kGuest) ports_.bars.ShowLogin();
        lobby_.EnableRefresh();
        ports_.bars.ShowInfo();
        ports_.bars.ShowRightPanel();
        // Registered users too: signing out returns to this guest.
        WriteGuestData(reply);
    } else if (co == value::kOutdated) {
        AskOutdatedVersion();
    } else {
        HandleTaskFailure(reply.Command());
    }
    Queue(MakeTag(key::kCommand, cmd::kCheckAvailability), cmd::kCheckAvailability);
    ports_.directory.UpdateUC();
}

void Dispatcher::AskOutdatedVersion() {
    const QString text =
        QStringLiteral(
            "Verze programu, kterou máte, je již zastaralá a nefunguje správně, chcete provést "
            "automatickou aktualizaci? Pokud ani po automatické aktualizaci nebudete mít novou "
            "verzi, stáhněte si ji sami na ") +
        productSite_;
    // Yes starts the updater and ends the program. No stops the lobby timers and the reconnection,
    // starts an upload and leaves a standing error.
    ports_.bars.AskYesNo(QStringLiteral("Verze"), text, [this](bool yes) {
        if (yes) {
            ports_.process.StartProgram("updater", {}, StartWindow::Normal);
            ports_.process.EndProgram();
            // The return keeps the no-branch from also running after EndProgram.
            return;
        }
        ports_.bars.ShowErrorLabel();
        lobby_.StopLobbyTimers();
        tmrReconnect_->SetEnabled(false);
        ports_.update.StartUpload(true);
        ports_.bars.ShowError(
            QStringLiteral("Tato verze programu je již zastaralá. Je nutné provést aktualizaci."));
    });
}

void Dispatcher::SignIn(const Reply& reply) {
    const std::string co = reply.ReplyField(key::kCommand);
    BarsPort& window = ports_.bars;
    SessionPanelPort& panel = ports_.sessionPanel;
    // Only two error types get a message. The sign-in form is re-enabled on both failure paths so
    // the user can try again.
    if (co == value::kError) {
        const std::string type = reply.ReplyField(key::kErrorType);
        if (type == value::kFillName) window.ShowError(QStringLiteral("Vyplňte jméno."));
        if (type == value::kBadPassword) {
            window.ShowError(QStringLiteral(
                "Špatné jméno nebo heslo. Jména ze staré verze dorvalek je nutné zaregistrovat znovu."));
        }
        window.LoginFormEnabled(true);
        return;
    }
    if (co != value::kOk) {
        window.ShowError(QStringLiteral("Neznámá chyba."));
        window.LoginFormEnabled(true);
        return;
    }
    const std::string type = reply.ReplyField(key::kType);
    SetAdminMode(reply.ReplyField(key::kAdmin) == value::kAdministrator);
    session_.SetUserName(reply.ReplyField(key::kName));
    session_.SetUserType(type);
    ports_.directory.UpdateList();
    window.HideLogin();
    if (type == value::kRegisteredUser) {
        // Nothing is stored without automatic sign-in. A true result from DbWriteMany is taken as
        // a failed save and reported.
        if (panel.AutoSignIn() && settings_.DbWriteMany({{setting::kUserName, panel.SignInName()},
                                                         {setting::kPassword, Encipher(panel.Password())}})) {
            window.ShowError(QStringLiteral(
                "Přihlášení se nepodařilo uložit, při příštím spuštění se bude nutné přihlásit znovu."));
        }
    } else {
        // Signed out: back to the stored guest, whose password is forgotten.
        if (settings_.DbWrite(setting::kPassword, "")) {
            window.ShowError(QStringLiteral(
                "Uložené heslo se nepodařilo smazat, program se při příštím spuštění může přihlásit sám."));
        }
        panel.ClearPassword();
        window.ShowLogin();
        WriteGuestData(reply);
        ports_.directory.UpdateUC();
    }
    window.ShowInfo();
    // Both the registered and the signed-out paths end by showing the info panel and asking for an
    // early lobby refresh.
    lobby_.RefreshSoon();
}

void Dispatcher::Registration(const Reply& reply) {
    const std::string co = reply.ReplyField(key::kCommand);
    BarsPort& window = ports_.bars;
    SessionPanelPort& panel = ports_.sessionPanel;
    // Error types other than the three named ones show nothing, but the registration form is still
    // re-enabled.
    if (co == value::kError) {
        const std::string type = reply.ReplyField(key::kErrorType);
        if (type == value::kDatabase)
            window.ShowError(QStringLiteral("Chyba databáze, zkuste, prosím, znovu."));
        if (type == value::kExists) {
            window.ShowError(QStringLiteral("Jméno ") + ToQString(panel.RegistrationName()) +
                             QStringLiteral(" je již bohužel obsazeno, zvolte prosím jiné."));
        }
        if (type == value::kBadFields)
            window.ShowError(QStringLiteral("Chyba komunikace se serverem, zkuste prosím znovu."));
        window.RegFormEnabled(true);
    } else if (co == value::kRegistered) {
        panel.SetSignInName(reply.ReplyField(key::kName));
        lobby_.EnableRefresh();
        window.ShowLogin();
    }
}

}  // namespace dorva
