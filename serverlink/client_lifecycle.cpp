#include "serverlink/client_lifecycle.h"

#include <exception>
#include <limits>
#include <utility>

#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "serverlink/client_version.h"
#include "serverlink/entry_identity.h"
#include "serverlink/whole_number.h"

namespace dorva {

namespace {

// A restart goes on past a window that fails to close: the successor must
// still start and this copy end.
template <typename Step>
void Attempt(Step&& step) {
    try {
        std::forward<Step>(step)();
    } catch (const std::exception&) {
    }
}

}  // namespace

ClientLifecycle::ClientLifecycle(TaskQueue& queue, TaskExecutor& executor, Dispatcher& dispatcher,
                                 SessionPort& session, LobbyTimersPort& lobby, ServerMeasures& measures,
                                 ClientPorts ports, DbStore& settings)
    : queue_(queue),
      executor_(executor),
      dispatcher_(dispatcher),
      session_(session),
      lobby_(lobby),
      measures_(measures),
      ports_(ports),
      settings_(settings) {
    dispatcher_.tmrRestart().onTick = [this] { RestartTick(); };
}

void ClientLifecycle::ProgramStart(const std::vector<std::string>& arguments) {
    WindowGeometryPort& window = ports_.window;
    const WindowGeometry current = window.Geometry();
    // Twips that still make a position in pixels.
    const auto position = [&](std::string_view key, int current) {
        return WholeNumber(settings_.DbRead(key, std::to_string(current)), std::numeric_limits<int>::min(),
                           std::numeric_limits<int>::max());
    };
    window.MoveTo(position(setting::kLeft, current.left), position(setting::kTop, current.top));
    const QString caption = ClientCaption();
    window.SetCaption(caption);
    if (arguments.size() == 1 && arguments.front() == "/n") {
        StartUpdateMode();
        return;
    }
    if (ports_.process.AnotherCopyRunning()) {
        ports_.process.EndProgram();
        return;
    }
    ports_.tray.SetNoteCaption(caption);
    if (ports_.update.StartUpHandOver()) {
        ports_.process.EndProgram();
        return;
    }
    ports_.tray.AddTray();
    measures_.IdleColour = kLightOrange;
    measures_.ServerLag = 2;
    window.ShowWindow();
    ports_.tray.HideNote();

    StoredIdentity stored;
    stored.autoLog = WholeNumber(settings_.DbRead(setting::kAutoLog, "1"));
    ports_.sessionPanel.SetAutoSignIn(stored.autoLog == 1);
    ports_.menus.SetSoundChecked(settings_.DbRead(setting::kSound, setting::kSoundOn) == setting::kSoundOn);
    stored.guestData = settings_.DbRead(setting::kGuestData);
    stored.password = settings_.DbRead(setting::kPassword);
    stored.restartRecord = settings_.DbRead(setting::kRestartRecord);
    stored.storedUserName = settings_.DbRead(setting::kUserName);

    const EntryIdentity identity = ChooseEntryIdentity(stored);
    if (identity.passwordCipher) passwordCipher_ = *identity.passwordCipher;
    if (identity.signInName) ports_.sessionPanel.SetSignInName(*identity.signInName);
    if (identity.windowState) window.SetWindowState(*identity.windowState);
    // A restart record serves one start only. Left in the file, it would
    // sign this user in at every later start, even after signing out.
    if (identity.restartRecordUsed && settings_.DbWrite(setting::kRestartRecord, "")) {
        ports_.bars.ShowError(
            QStringLiteral("Záznam o restartu se nepodařilo smazat, program se při dalším "
                           "spuštění přihlásí znovu stejně."));
    }

    std::string record = MakeTag(key::kCommand, cmd::kEntry);
    record = AddParam(record, key::kVersionMajor, kVersionMajor);
    record = AddParam(record, key::kVersionMinor, kVersionMinor);
    record = AddParam(record, key::kVersionRevision, kVersionRevision);
    record += identity.elements;
    dispatcher_.SetEntryRequest(record);
    // Not signed: there is no session token before the entry.
    queue_.QueueRequest(std::move(record), false, cmd::kEntry);
    restart_ = 0;
    ports_.directory.LoadUserDirectory();
}

void ClientLifecycle::StartUpdateMode() {
    updateMode_ = true;
    ports_.process.HoldInstance();
    ports_.window.ShowWindow();
    lobby_.StopLobbyTimers();
    dispatcher_.tmrReconnect().SetEnabled(false);
    ports_.update.StartUpload(false);
    executor_.SetPaused(true);
}

void ClientLifecycle::SaveRestartState() {
    const WindowGeometry geometry = ports_.window.Geometry();
    std::string record = MakeTag(setting::kLeft, std::to_string(geometry.left));
    record += MakeTag(setting::kTop, std::to_string(geometry.top));
    record += MakeTag(setting::kWidth, std::to_string(geometry.width));
    record += MakeTag(setting::kHeight, std::to_string(geometry.height));
    record += MakeTag(setting::kRestartWindowState, std::to_string(static_cast<int>(geometry.state)));
    record += MakeTag(setting::kRestartLogin, session_.GetUserName());
    record += MakeTag(setting::kRestartPassword, passwordCipher_);
    record += MakeTag(setting::kRestartUserType, session_.GetUserType());
    // Nobody to tell: this copy ends at once. Without the record its
    // successor enters through the stored sign-in or as the stored guest,
    // as any start does.
    static_cast<void>(settings_.DbWrite(setting::kRestartRecord, record));
}

void ClientLifecycle::RestartTick() {
    dispatcher_.tmrRestart().SetEnabled(false);
    SaveRestartState();
    restart_ = 1;
    // Its close handler sees the restart and sends no "ODCHOD".
    Attempt([&] { ports_.window.CloseWindow(); });
    queue_.ResetTaskQueue();
    ports_.tray.ClearTray();
    // Also when the window did not close: the successor must not find this copy.
    ports_.process.ReleaseInstance();
    ports_.process.StartProgram("dorva", {}, StartWindow::Minimised);
    ports_.process.EndProgram();
}

void ClientLifecycle::Departure() {
    dispatcher_.SetShuttingDown();
    // The only task: the close sequence has just emptied the queue. The
    // program ends when it is answered or has failed.
    queue_.QueueRequest(MakeTag(key::kCommand, cmd::kLeave), true, cmd::kLeave);
}

}  // namespace dorva
