/*
 * Builds and wires the whole client. The constructor takes the timers and HTTP transfers from the
 * options or makes Qt's own, creates the main window with its maker menu, and then builds the
 * session, task queue, directory, update download, lobby refresh, dispatcher, executor, lifecycle,
 * sign-in and the game and chat hosts. Each of these gets references to objects built before it.
 * Many hooks are lambdas over this that read members only when called, so they can name objects
 * built later in the constructor. WireWindow then gives the window its close steps and connects
 * its signals. The destructor empties the close steps again.
 */
#include "app/client.h"

#include <QDesktopServices>
#include <system_error>

#include "chat/widgets/frm_chat_pattern.h"
#include "foundations/helpers.h"
#include "foundations/protocol.h"
#include "foundations/release_version.h"
#include "foundations/tag_record.h"
#include "game/widgets/frm_game_pattern.h"
#include "lobby/new_game.h"
#include "makermenu/widgets/qt_maker_settings.h"
#include "makermenu/widgets/zelvar_soft.h"
#include "platform/build_settings.h"
#include "platform/qt_http_transfer.h"
#include "platform/qt_timer.h"
#include "serverlink/ports/window_text.h"

namespace dorva {

namespace {

// Uses the factory from the options when there is one. Otherwise it makes a Qt factory and parks
// it in own, so that it lives as long as the client. own must already be constructed, which the
// header keeps by declaring ownTimers_ before timers_.
TimerFactory& TimersOf(const ClientOptions& options, std::unique_ptr<TimerFactory>& own) {
    if (options.timers != nullptr) return *options.timers;
    own = std::make_unique<QtTimerFactory>();
    return *own;
}

// Makes the same choice for an HTTP transfer. The constructor calls it twice, for the general
// transfer and the update transfer, each with its own owner pointer.
HttpTransfer& TransferOf(HttpTransfer* given, std::unique_ptr<HttpTransfer>& own) {
    if (given != nullptr) return *given;
    own = std::make_unique<QtHttpTransfer>();
    return *own;
}

// The product's site named in the outdated-version question: the server's
// scheme and host.
QString ProductSite(const std::string& serverUrl) {
    BuildSettings settings;
    settings.serverUrl = serverUrl;
    std::string site = settings.UpdatePackageUrl();
    site.erase(site.size() - std::string("/update.exe").size());
    return QString::fromStdString(site);
}

// A close step whose write failed fails: the close sequence records it and
// goes on with the next step.
void Require(std::error_code error) {
    // An empty error code passes. Any set one is thrown as std::system_error carrying that code.
    if (error) throw std::system_error(error);
}

}  // namespace

// The initializers read options_, not the moved-from parameter. Members are built in header order,
// which puts options_ and the own* owners before the references bound to them.
Client::Client(ClientOptions options)
    : options_(std::move(options)),
      timers_(TimersOf(options_, ownTimers_)),
      transfer_(TransferOf(options_.transfer, ownTransfer_)),
      updateTransfer_(TransferOf(options_.updateTransfer, ownUpdateTransfer_)),
      clock_(timers_.ClockSource()),
      settings_(PathJoin(options_.programFolder, "dorva.ddb")),
      sound_(options_.programFolder) {
    // The window comes before PlaceMakerMenu, which puts the menu's control into it.
    window_ = std::make_unique<frmH>(timers_);
    PlaceMakerMenu();
    // When a later copy knocks, the window is shown and alerts.
    process_ = std::make_unique<ProcessControl>(options_.programFolder, options_.endProgram,
                                                [this] { window_->ShowAndAlert(); });
    // The list goes to the window before games_ wraps it together with the window's game count
    // label.
    auto* gameList = new GameList;
    window_->PlaceGameList(gameList);
    games_ = std::make_unique<GamesListWindows>(*gameList, *window_);
    frmH& window = *window_;
    // lobby_ and tray_ are still null at this point. These hooks reach them only when called, and
    // the two tray hooks check tray_ first.
    SlotsHooks slotHooks;
    slotHooks.showError = [this](const QString& text) { window_->ShowError(text); };
    slotHooks.away = [this] { return window_->Away(); };
    slotHooks.chatOpened = [this] { lobby_->ChatWindowOpened(); };
    slotHooks.trayFlash = [this](bool on) {
        if (tray_) tray_->Flash(on);
    };
    slotHooks.trayFlashing = [this] { return tray_ && tray_->Flashing(); };
    // The game and chat window factories dereference gameHost_ and chatHost_ only when a slot
    // window is made, and both are set further down.
    windowSlots_ = std::make_unique<WindowSlotsWidgets>(
        window.Slots(), timers_, std::move(slotHooks),
        [this](int slot, const std::string& gameId) {
            return new frmGamePattern(slot, gameId, *gameHost_, timers_);
        },
        [this](int slot, const std::string& user) { return new frmChatPattern(slot, user, *chatHost_); });

    session_ = std::make_unique<UserData>(window);
    // The first hook says whether a user is signed in, judged by a non-empty user name. The second
    // restores and shows the main window.
    tray_ = std::make_unique<frmTrays>(
        timers_, [this] { return !session_->GetUserName().empty(); },
        [this] {
            window_->SetWindowState(WindowState::Normal);
            window_->ShowWindow();
        });
    queue_ = std::make_unique<TaskQueue>(options_.serverUrl, *session_, clock_);
    directory_ = std::make_unique<UserDirectory>(
        settings_, PathJoin(options_.programFolder, setting::kDirectoryFile), *queue_, *session_, timers_);
    sendDialog_ = std::make_unique<frmSend>(*directory_, *windowSlots_, window_.get());
    new frmIfClosed(window, *sendDialog_);  // a child of the window, which owns it

    updateWindow_ = new frmUpdate(window_.get());
    UpdateHooks updateHooks;
    // lifecycle_ is made later; until then the update mode reads as false.
    updateHooks.updateMode = [this] { return lifecycle_ && lifecycle_->UpdateMode(); };
    updateHooks.versionNumber = [this] { return dispatcher_->VersionNumber(); };
    // frmRestart restarts the client shortly, as after a failed identification.
    updateHooks.restartSoon = [this] {
        // Switching the timer off before setting its interval and on again makes the countdown
        // begin anew even if the timer was already running.
        Timer& restart = dispatcher_->tmrRestart();
        restart.SetEnabled(false);
        restart.SetInterval(500);
        restart.SetEnabled(true);
    };
    updateHooks.showError = [this](const QString& text) { window_->ShowError(text); };
    // This BuildSettings serves only to derive the update package URL from the configured server
    // URL.
    BuildSettings packageHost;
    packageHost.serverUrl = options_.serverUrl;
    update_ = std::make_unique<UpdateDownload>(
        *updateWindow_, updateTransfer_, timers_, *queue_, *session_, *process_, settings_,
        UpdateSetup{options_.programFolder, packageHost.UpdatePackageUrl(), options_.updatePubKey},
        std::move(updateHooks));
    updateWindow_->activated = [this] { update_->WindowActivated(); };

    players_ = new OnlineList(*session_, *directory_);
    window.PutOnlineList(players_);
    // The connection uses the list as its context, so it goes away with the list.
    QObject::connect(players_, &OnlineList::ChatRequested, players_,
                     [this](const std::string& user) { windowSlots_->ShowChat(user, true); });
    // Aggregate initialisation: the order must follow ClientPorts' fields. The main window fills
    // the first five.
    const ClientPorts ports{window,    window,  window,      window,   window, *windowSlots_,
                            *players_, *games_, *directory_, *update_, *tray_, *process_};

    // The build order follows the dependencies: the dispatcher takes the lobby, the executor takes
    // the dispatcher, and the lifecycle takes both.
    lobby_ = std::make_unique<LobbyRefresh>(*queue_, *session_, clock_, timers_, window, window,
                                            *windowSlots_, *players_, *tray_);
    dispatcher_ = std::make_unique<Dispatcher>(*queue_, measures_, *session_, *lobby_, ports, settings_,
                                               timers_, ProductSite(options_.serverUrl));
    executor_ = std::make_unique<TaskExecutor>(*queue_, transfer_, timers_, clock_, measures_, *dispatcher_,
                                               *window_);
    lifecycle_ = std::make_unique<ClientLifecycle>(*queue_, *executor_, *dispatcher_, *session_, *lobby_,
                                                   measures_, ports, settings_);
    // The sign-in hands the password cipher it produces to the lifecycle.
    signIn_ = std::make_unique<SignIn>(
        *queue_, window, window, window, *windowSlots_, settings_,
        [this](std::string cipher) { lifecycle_->SetPasswordCipher(std::move(cipher)); });
    gameHost_ =
        std::make_unique<ClientGameHost>(*session_, *queue_, *windowSlots_, window, sound_, *dispatcher_);
    chatHost_ = std::make_unique<ClientChatHost>(*session_, *queue_, options_.programFolder);
    away_ = std::make_unique<AwayMode>(window, window, *windowSlots_, *tray_, *lobby_, *update_);
    // Back from away: the chat bar is laid out again and its flags flash on.
    away_->sortMsgButtons = [this] {
        windowSlots_->Slots().SortMsgButtons();
        windowSlots_->Slots().ResumeFlashing();
    };
    // Wiring comes last because the close steps and the signal handlers reach nearly every member.
    WireWindow();
}

Client::~Client() {
    // The window's close handler must not reach the logic while it goes.
    window_->SetCloseSteps({});
}

// main checks Process().Ended() right after this, because start-up may end the program before the
// event loop runs.
void Client::Start(const std::vector<std::string>& arguments) {
    lifecycle_->ProgramStart(arguments);
}

// With no settings file, the maker's settings live only in memory.
void Client::PlaceMakerMenu() {
    if (options_.makerSettingsFile.empty())
        makerSettings_ = std::make_unique<MemoryMakerSettings>();
    else
        makerSettings_ =
            std::make_unique<QtMakerSettings>(QString::fromStdString(options_.makerSettingsFile));
    // A transfer from the options wins. Otherwise the client owns one, declared before window_ so
    // that it outlives the control the window holds.
    HttpTransfer* transfer = options_.makerTransfer;
    if (transfer == nullptr) {
        // The maker's host is asked as a browser would not be: no cache and
        // no proxy may answer for it.
        ownMakerTransfer_ =
            std::make_unique<QtHttpTransfer>(HttpRequestOptions{"API-Guide test program", true, true});
        transfer = ownMakerTransfer_.get();
    }
    makerMenu_ = std::make_unique<MakerMenu>(options_.makerUrl, *transfer, timers_, *makerSettings_);
    makerMenu_->SetProgram(kClientProgramId, kVersionMajor, kVersionMinor, kVersionRevision,
                           PathJoin(options_.programFolder, "dorva"));
    ZelvarSoft::OpenUrl open = options_.openUrl;
    // By default, URLs open in the desktop's browser.
    if (!open) open = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    window_->PlaceMakerMenu(new ZelvarSoft(*makerMenu_, std::move(open)));
}

void Client::WireWindow() {
    // The window's close handler calls these hooks. Writes go through Require, so a failed save or
    // clear throws.
    CloseSteps steps;
    steps.saveUserDirectory = [this] { Require(directory_->Save()); };
    steps.closeUpdateWindow = [this] { update_->CloseUpdateWindow(); };
    steps.saveGeometry = [this] { Require(windowSettings_.SaveGeometry(window_->Geometry())); };
    steps.updateMode = [this] { return lifecycle_->UpdateMode(); };
    steps.endProgram = [this] { process_->EndProgram(); };
    steps.resetTaskQueue = [this] { queue_->ResetTaskQueue(); };
    steps.clearWindowHandle = [this] { Require(windowSettings_.ClearWindowHandle()); };
    steps.releaseInstance = [this] { process_->ReleaseInstance(); };
    steps.restartUnderWay = [this] { return lifecycle_->Restart() == 1; };
    steps.departure = [this] { lifecycle_->Departure(); };
    steps.clearTray = [this] { tray_->ClearTray(); };
    window_->SetCloseSteps(std::move(steps));

    // Every connection uses the window as its context, so Qt drops them when the window is
    // destroyed.
    frmH* window = window_.get();
    QObject::connect(window, &frmH::AutoLoginClicked, window,
                     [this](bool checked) { windowSettings_.AutoLogToggled(checked); });
    QObject::connect(window, &frmH::SoundToggled, window,
                     [this](bool on) { windowSettings_.SoundToggled(on); });
    QObject::connect(window, &frmH::Activated, window,
                     [this] { windowSettings_.WindowActivated(window_->NativeHandle()); });
    // A double-click on a game row opens that game's slot window.
    QObject::connect(&games_->List(), &GameList::OnDoubleClick, window,
                     [this](const std::string& gameId) { windowSlots_->ShowGame(gameId); });
    QObject::connect(window, &frmH::SendMessageRequested, window, [this] { sendDialog_->Open(); });
    QObject::connect(window, &frmH::LoginClicked, window, [this] { signIn_->LoginClicked(); });
    QObject::connect(window, &frmH::RegisterClicked, window, [this] { signIn_->RegisterClicked(); });
    QObject::connect(window, &frmH::SignOutClicked, window, [this] { signIn_->SignOutClicked(); });
    QObject::connect(window, &frmH::InvisibleClicked, window, [this](bool) { away_->InvisibleClicked(); });
    // AwayMode hears only whether the window is now minimised.
    QObject::connect(window, &frmH::WindowStateChanged, window, [this](Qt::WindowStates state) {
        away_->WindowStateChanged(state.testFlag(Qt::WindowMinimized));
    });
    // The stats view is shown first; its data comes from the queued Top100 request, which also
    // uses the command as its task name.
    QObject::connect(window, &frmH::Top100Requested, window, [this] {
        window_->ShowStats();
        queue_->QueueRequest(MakeTag(key::kCommand, cmd::kTop100), true, std::string(cmd::kTop100));
    });
    // Whatever CreateGame returns is written back into the new-game field.
    QObject::connect(window, &frmH::CreateGameClicked, window, [this] {
        window_->SetNewGameText(
            ToQString(CreateGame(*queue_, *window_, FromQString(window_->NewGameText()))));
    });
}

}  // namespace dorva
