#include "serverlink/dispatcher.h"

#include <algorithm>

#include "foundations/cipher.h"
#include "foundations/helpers.h"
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
      tmrReconnect_(timers.createTimer()),
      tmrRestart_(timers.createTimer()) {
    tmrReconnect_->setInterval(kReconnectMs);
    tmrReconnect_->onTick = [this] { Reconnect(); };
    tmrRestart_->setInterval(kRestartMs);
}

int SlotOf(std::string_view taskName, std::size_t wordLength) {
    if (taskName.size() < wordLength) return 0;
    return static_cast<int>(std::clamp(ToNumber(taskName.substr(wordLength)), -1.0, 1000.0));
}

std::string Dispatcher::Field(std::string_view key) const {
    return GetTag(reply_, key);
}

long long Dispatcher::CountField(std::string_view key) const {
    // A list can hold no more elements than the reply has bytes; a larger
    // count is a broken reply and must not keep the client busy for hours.
    return WholeNumber(Field(key), 0, static_cast<long long>(reply_.size()));
}

void Dispatcher::Queue(std::string record, const std::string& taskName) {
    queue_.QueueRequest(std::move(record), true, taskName);
}

void Dispatcher::WriteGuestData() {
    settings_.DbWrite("GuestData", MakeTag("GNM", UserName()) + MakeTag("GHS", Field("NHSH")));
}

void Dispatcher::SetAdminMode(bool admin) {
    session_.SetAdminMode(admin);
    ports_.window.SetInvisibleBoxVisible(admin);
}

void Dispatcher::HandleReply(const std::string& /*taskId*/, const std::string& reply) {
    reply_ = reply;
    queue_.SetCurrentReply(reply_);
    const std::string cmd = Field("VTD");
    if (shuttingDown_ && cmd != "ODCHOD") return;

    ports_.connection.SetConnectionLight(kLightDarkGreen);
    measures_.IdleColour = kLightBrightGreen;
    measures_.SuccessScore += 1;

    if (const std::string usc = Field("USC"); !usc.empty()) session_.SetUsc(usc);

    // A number too large for VersionNumber is still newer: it becomes the
    // largest one, so it starts one download and no later one.
    const long long newest = WholeNumber(Field("NVR"), 0);
    if (newest != 0 && newest > versionNumber_) {
        // Raised first, so later replies with the same "NVR" start nothing.
        versionNumber_ = newest;
        ports_.update.StartUpload(true);
    }

    if (Field("BADLOGIN") == "1" && cmd != "ODCHOD" && Field("UNM") == UserName()) {
        ports_.window.ShowError(QStringLiteral(
            "Nastala chyba identifikace uživatele na serveru, program za 10 vteřin restartuje. Programátor "
            "se vám tímto omlouvá za způsobené potíže. Pracuje se na odstranění této chyby."));
        tmrRestart_->setEnabled(true);
        return;
    }

    NewMessages();
    if (cmd == "UPDATED") return;
    if (cmd == "GETULST") UserList();
    if (cmd == "GETUC") ports_.directory.SetServerUserCount(WholeNumber(Field("POCET"), 0));
    if (cmd == "PRICHOD") Entry(cmd);
    if (!Field("OLCK").empty()) PlayersPresent();
    if (const std::string mark = Field("T3CK"); !mark.empty()) {
        session_.SetT3Check(mark);
        session_.SetTop3(Field("T3STR"));
    }
    if (cmd == "GETTOP100") session_.SetTop100(Field("T100STR"));
    if (!Field("GLCK").empty()) OpenGames();
    if (cmd.starts_with("POSTMSG")) PostedMessage(cmd);
    if (cmd == "LOGIN") SignIn();
    if (cmd.starts_with("RFSHGAME") && !GameAnswer(cmd)) return;
    if (cmd == "CGAME") CreatedGame();
    if (cmd == "REGISTRACE") Registration();
    if (cmd == "REFRESH") lobby_.EnableRefresh();
    if (cmd == "ODCHOD") ports_.process.EndProgram();
}

void Dispatcher::Entry(const std::string& cmd) {
    const std::string co = Field("CO");
    if (co == "OK") {
        entryRequest_.clear();
        session_.SetSessionToken(Field("CSTR"));
        session_.SetUserName(Field("UNM"));
        session_.SetUserType(Field("UTP"));
        ports_.window.ShowSessionMenus();
        SetAdminMode(Field("Adminn") == "2");
        if (session_.GetUserType() == "HOST") ports_.window.ShowLogin();
        lobby_.EnableRefresh();
        ports_.window.ShowInfo();
        ports_.window.ShowRightPanel();
        // Registered users too: signing out returns to this guest.
        WriteGuestData();
    } else if (co == "VERSION") {
        AskOutdatedVersion();
    } else {
        HandleTaskFailure(cmd);
    }
    Queue(MakeTag("CO", "CHECKAV"), "CHECKAV");
    ports_.directory.UpdateUC();
}

void Dispatcher::AskOutdatedVersion() {
    const QString text =
        QStringLiteral(
            "Verze programu, kterou máte, je již zastaralá a nefunguje správně, chcete provést "
            "automatickou aktualizaci? Pokud ani po automatické aktualizaci nebudete mít novou "
            "verzi, stáhněte si ji sami na ") +
        productSite_;
    ports_.window.AskYesNo(QStringLiteral("Verze"), text, [this](bool yes) {
        if (yes) {
            ports_.process.StartProgram("updater", {}, StartWindow::Normal);
            ports_.process.EndProgram();
            return;
        }
        ports_.window.ShowErrorLabel();
        lobby_.StopLobbyTimers();
        tmrReconnect_->setEnabled(false);
        ports_.update.StartUpload(true);
        ports_.window.ShowError(
            QStringLiteral("Tato verze programu je již zastaralá. Je nutné provést aktualizaci."));
    });
}

void Dispatcher::SignIn() {
    const std::string co = Field("CO");
    MainWindowPort& window = ports_.window;
    if (co == "ERROR") {
        const std::string type = Field("TYP");
        if (type == "FILLNAME") window.ShowError(QStringLiteral("Vyplňte jméno."));
        if (type == "BADPW") {
            window.ShowError(QStringLiteral(
                "Špatné jméno nebo heslo. Jména ze staré verze dorvalek je nutné zaregistrovat znovu."));
        }
        window.LoginFormEnabled(true);
        return;
    }
    if (co != "OK") {
        window.ShowError(QStringLiteral("Neznámá chyba."));
        window.LoginFormEnabled(true);
        return;
    }
    const std::string type = Field("TYPE");
    SetAdminMode(Field("Adminn") == "2");
    session_.SetUserName(Field("NAME"));
    session_.SetUserType(type);
    ports_.directory.UpdateList();
    window.HideLogin();
    if (type == "REG") {
        if (window.AutoSignIn()) {
            settings_.DbWrite("USERNAME", window.SignInName());
            settings_.DbWrite("PASSWORD", Encipher(window.Password()));
        }
    } else {
        // Signed out: back to the stored guest, whose password is forgotten.
        settings_.DbWrite("PASSWORD", "");
        window.ClearPassword();
        window.ShowLogin();
        WriteGuestData();
        ports_.directory.UpdateUC();
    }
    window.ShowInfo();
    lobby_.RefreshSoon();
}

void Dispatcher::Registration() {
    const std::string co = Field("CO");
    MainWindowPort& window = ports_.window;
    if (co == "ERROR") {
        const std::string type = Field("TYP");
        if (type == "DB") window.ShowError(QStringLiteral("Chyba databáze, zkuste, prosím, znovu."));
        if (type == "EXISTS") {
            window.ShowError(QStringLiteral("Jméno ") + ToQString(window.RegistrationName()) +
                             QStringLiteral(" je již bohužel obsazeno, zvolte prosím jiné."));
        }
        if (type == "EPW")
            window.ShowError(QStringLiteral("Chyba komunikace se serverem, zkuste prosím znovu."));
        window.RegFormEnabled(true);
    } else if (co == "REGOK") {
        window.SetSignInName(Field("NAME"));
        lobby_.EnableRefresh();
        window.ShowLogin();
    }
}

}  // namespace dorva
