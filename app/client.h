#pragma once
// The client's object graph: one Client owns the settings store, the session
// data, the task queue and its executor, the dispatcher, the lobby refresh
// loop, the start-up and shut-down logic and the windows, and hands each the
// references it needs. Nothing is global, so two clients can live in one
// test process (each in its own program folder).

#include <QUrl>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/chat_host.h"
#include "app/game_host.h"
#include "app/games_list_port.h"
#include "app/process_control.h"
#include "foundations/clock.h"
#include "foundations/db_file.h"
#include "lobby/away_mode.h"
#include "lobby/lobby_refresh.h"
#include "lobby/main_window_settings.h"
#include "lobby/sign_in.h"
#include "lobby/user_data.h"
#include "lobby/user_directory.h"
#include "lobby/widgets/frm_h.h"
#include "lobby/widgets/frm_send.h"
#include "lobby/widgets/online_list.h"
#include "lobby/widgets/window_slots_widgets.h"
#include "makermenu/maker_menu.h"
#include "notify/widgets/frm_trays.h"
#include "platform/http_transfer.h"
#include "platform/sound_player.h"
#include "platform/timer.h"
#include "serverlink/client_lifecycle.h"
#include "serverlink/dispatcher.h"
#include "serverlink/server_measures.h"
#include "serverlink/task_executor.h"
#include "serverlink/task_queue.h"
#include "update/update_download.h"
#include "update/widgets/frm_update.h"

namespace dorva {

struct ClientOptions {
    // The executable's folder: "dorva.ddb" and every other file live there.
    std::string programFolder;
    // The tracker script ("http://host:port/tracker.php").
    std::string serverUrl;
    // Ends the program once the current handler has returned.
    std::function<void()> endProgram;
    // Verifies update packages (hex Ed25519 public key).
    std::string updatePubKey;
    // Tests hand in virtual time or scripted transfers; empty: Qt's. The
    // update download has a transfer of its own.
    TimerFactory* timers = nullptr;
    HttpTransfer* transfer = nullptr;
    // The maker's web host, for the maker's programs menu.
    std::string makerUrl;
    // The settings file the maker's programs share; empty: the client
    // publishes its path nowhere (tests).
    std::string makerSettingsFile;
    // Tests hand in the menu's transfer and a browser; empty: Qt's.
    HttpTransfer* makerTransfer = nullptr;
    std::function<void(const QUrl&)> openUrl;
    // Tests hand in the update download's transfer; empty: Qt's.
    HttpTransfer* updateTransfer = nullptr;
};

class Client {
public:
    explicit Client(ClientOptions options);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Program_Start with the command line's arguments (without the program).
    void Start(const std::vector<std::string>& arguments);

    frmH& Window() { return *window_; }
    DbStore& Settings() { return settings_; }
    UserData& Session() { return *session_; }
    TaskQueue& Queue() { return *queue_; }
    Dispatcher& ReplyDispatcher() { return *dispatcher_; }
    LobbyRefresh& Lobby() { return *lobby_; }
    WindowSlotsWidgets& WindowSlots() { return *windowSlots_; }
    AwayMode& Away() { return *away_; }
    frmTrays& Tray() { return *tray_; }
    const TaskExecutor& Executor() const { return *executor_; }
    ClientLifecycle& Lifecycle() { return *lifecycle_; }
    const ProcessControl& Process() const { return *process_; }
    UpdateDownload& Update() { return *update_; }
    frmUpdate& UpdateWindow() { return *updateWindow_; }
    UserDirectory& Directory() { return *directory_; }
    frmSend& SendDialog() { return *sendDialog_; }
    MakerMenu& Maker() { return *makerMenu_; }

private:
    void PlaceMakerMenu();
    void WireWindow();

    ClientOptions options_;
    std::unique_ptr<TimerFactory> ownTimers_;
    std::unique_ptr<HttpTransfer> ownTransfer_;
    std::unique_ptr<HttpTransfer> ownUpdateTransfer_;
    TimerFactory& timers_;
    HttpTransfer& transfer_;
    HttpTransfer& updateTransfer_;
    SecondsClock clock_;
    DbStore settings_;
    SoundPlayer sound_;
    MainWindowSettings windowSettings_{settings_};
    ServerMeasures measures_;
    // Before the window, which holds the menu's control.
    std::unique_ptr<HttpTransfer> ownMakerTransfer_;
    std::unique_ptr<MakerSettings> makerSettings_;
    std::unique_ptr<MakerMenu> makerMenu_;

    std::unique_ptr<frmH> window_;
    std::unique_ptr<ProcessControl> process_;
    std::unique_ptr<WindowSlotsWidgets> windowSlots_;
    OnlineList* players_ = nullptr;  // owned by the window
    std::unique_ptr<GamesListWindows> games_;
    frmUpdate* updateWindow_ = nullptr;  // owned by the window
    std::unique_ptr<UpdateDownload> update_;
    std::unique_ptr<frmTrays> tray_;

    std::unique_ptr<UserData> session_;
    std::unique_ptr<TaskQueue> queue_;
    std::unique_ptr<LobbyRefresh> lobby_;
    std::unique_ptr<SignIn> signIn_;
    std::unique_ptr<AwayMode> away_;
    std::unique_ptr<Dispatcher> dispatcher_;
    std::unique_ptr<TaskExecutor> executor_;
    std::unique_ptr<ClientLifecycle> lifecycle_;
    // Last, so they go first: the dialog detaches from the directory.
    std::unique_ptr<UserDirectory> directory_;
    std::unique_ptr<frmSend> sendDialog_;
    std::unique_ptr<ClientGameHost> gameHost_;
    std::unique_ptr<ClientChatHost> chatHost_;
};

}  // namespace dorva
