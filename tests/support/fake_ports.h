/*
 * Each fake turns its calls into text entries in a PortLog, converting Windows-1250 data and
 * QString text to UTF-8 so entries compare with plain UTF-8 literals. FakeMainWindow answers for
 * four ports at once, and FakeWindowSlots creates chat fakes on demand while games come only from
 * OpenGame. FakePorts builds the window-side fakes around one log and hands them out as
 * ClientPorts. An AskYesNo question stays pending until the test calls Answer.
 */
#pragma once
// Recording fakes of the server link's ports. Every fake writes what it is
// asked into one shared PortLog ("ShowError:text", "OLAddUser:record:1"), so
// a test sees the order of calls across windows; the state the logic reads
// back (boxes, check marks, open slots) is plain public fields.

#include <QString>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundations/helpers.h"
#include "foundations/windows1250.h"
#include "serverlink/ports/client_ports.h"
#include "serverlink/ports/lobby_timers_port.h"
#include "serverlink/ports/session_port.h"
#include "serverlink/ports/window_text.h"

namespace dorva::test {

// Entries only grow, in call order, until Clear; the queries all match by prefix, so a short
// prefix also takes the longer tags that start with it.
struct PortLog {
    std::vector<std::string> entries;  // UTF-8

    void Add(std::string entry) { entries.push_back(std::move(entry)); }
    // QString text is turned into UTF-8 by toStdString and joined after a colon: ("ShowError", "No
    // link") gives "ShowError:No link".
    void Add(std::string_view what, const QString& text) {
        Add(std::string(what) + ":" + text.toStdString());
    }
    // Windows-1250 data, logged as UTF-8.
    void AddData(std::string_view what, std::string_view data) {
        // Converting here keeps data from the server and text from Qt in one encoding, so both
        // compare with the same UTF-8 literals.
        Add(std::string(what) + ":" + Cp1250ToUtf8(data));
    }
    // The entries that begin with `prefix`, in order.
    std::vector<std::string> Matching(std::string_view prefix) const {
        // Prefix matching means Matching("OLAddUser") also returns the "OLAddUser:done:..."
        // entries; use the longer tag to take only those.
        std::vector<std::string> out;
        for (const auto& entry : entries)
            if (entry.starts_with(prefix)) out.push_back(entry);
        return out;
    }
    int Count(std::string_view prefix) const { return static_cast<int>(Matching(prefix).size()); }
    bool Has(std::string_view prefix) const { return Count(prefix) > 0; }
    // Position of the first entry that begins with `prefix`; -1 when none.
    int IndexOf(std::string_view prefix) const {
        // Comparing two positions checks call order across fakes; -1 sorts below every real
        // position, so pair it with Has when an entry may be missing.
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].starts_with(prefix)) return static_cast<int>(i);
        return -1;
    }
    void Clear() { entries.clear(); }
};

// The main window's four ports in one fake, as frmH has them.
class FakeMainWindow : public BarsPort, public SessionPanelPort, public WindowGeometryPort, public MenusPort {
public:
    explicit FakeMainWindow(PortLog& log) : log(log) {}

    void ShowError(const QString& text) override { log.Add("ShowError", text); }
    void ShowInfo() override { log.Add("ShowInfo"); }
    void ShowLogin() override { log.Add("ShowLogin"); }
    void HideLogin() override { log.Add("HideLogin"); }
    void ShowRightPanel() override { log.Add("ShowRightPanel"); }
    // The flag is logged as a :1 or :0 suffix, so the two states are separate entries.
    void LoginFormEnabled(bool on) override { log.Add(on ? "LoginFormEnabled:1" : "LoginFormEnabled:0"); }
    void RegFormEnabled(bool on) override { log.Add(on ? "RegFormEnabled:1" : "RegFormEnabled:0"); }
    void RCFormEnabled(bool on) override { log.Add(on ? "RCFormEnabled:1" : "RCFormEnabled:0"); }
    void ShowErrorLabel() override { log.Add("ShowErrorLabel"); }
    void ShowSessionMenus() override { log.Add("ShowSessionMenus"); }
    // Stored, not logged: tests read soundChecked directly.
    void SetSoundChecked(bool checked) override { soundChecked = checked; }
    void SetInvisibleBoxVisible(bool visible) override {
        invisibleVisible = visible;
        // Hiding the box also clears its check, so InvisibleChecked reads false until
        // invisibleChecked is set again.
        if (!visible) invisibleChecked = false;
    }
    bool InvisibleChecked() const override { return invisibleChecked; }
    void SetUserLabel(const std::string& text) override { userLabel = text; }
    void SetSignOutVisible(bool visible) override { signOutVisible = visible; }
    void ShowTop3(const std::string& record) override { log.AddData("ShowTop3", record); }
    void ShowTop100(const std::string& record) override { log.AddData("ShowTop100", record); }
    std::string SignInName() const override { return signInName; }
    void SetSignInName(const std::string& name) override { signInName = name; }
    std::string Password() const override { return password; }
    // Clears the field instead of logging, so a test checks that password is empty.
    void ClearPassword() override { password.clear(); }
    bool AutoSignIn() const override { return autoSignIn; }
    void SetAutoSignIn(bool checked) override { autoSignIn = checked; }
    std::string RegistrationName() const override { return registrationName; }
    void ClearNewGameName() override { log.Add("ClearNewGameName"); }
    bool Away() const override { return away; }
    void SetAway(bool on) override { away = on; }
    void SetCaption(const QString& text) override { caption = text; }
    WindowGeometry Geometry() const override { return geometry; }
    // Only left and top change; the rest of geometry, its state included, stays as it was.
    void MoveTo(long long left, long long top) override {
        geometry.left = left;
        geometry.top = top;
    }
    void SetWindowState(WindowState state) override { geometry.state = state; }
    void ShowWindow() override { log.Add("ShowWindow"); }
    void HideWindow() override { log.Add("HideWindow"); }
    // The entry is logged before onClose runs, so it comes before anything the close sequence
    // logs; with no onClose set, closing only logs.
    void CloseWindow() override {
        log.Add("CloseWindow");
        if (onClose) onClose();
    }
    // The title goes into the tag and the text after it, as "AskYesNo:Quit:Really quit?"; a new
    // question replaces an unanswered one.
    void AskYesNo(const QString& title, const QString& text, std::function<void(bool)> answer) override {
        log.Add("AskYesNo:" + title.toStdString(), text);
        pendingAnswer = std::move(answer);
    }
    void ShowErrorBox(const QString& title, const QString& text) override {
        log.Add("ShowErrorBox:" + title.toStdString(), text);
    }

    // Answers the last question asked.
    void Answer(bool yes) {
        // The callback is taken out and the member emptied before it runs: a moved-from
        // std::function has no set state, a second Answer then does nothing, and a question the
        // callback asks in turn stays pending.
        auto answer = std::move(pendingAnswer);
        pendingAnswer = nullptr;
        if (answer) answer(yes);
    }

    PortLog& log;
    bool soundChecked = false, invisibleVisible = false, invisibleChecked = false, signOutVisible = false;
    bool autoSignIn = false, away = false;
    std::string userLabel, signInName, password, registrationName;  // Windows-1250
    QString caption;
    WindowGeometry geometry;
    std::function<void()> onClose;  // the close sequence, where a test needs it
    // Empty when no question is waiting.
    std::function<void(bool)> pendingAnswer;
};

// Tags carry the slot number, as "Game2.EnableRefresh", so windows in different slots stay apart
// in the shared log.
class FakeGameWindow : public GamePort {
public:
    FakeGameWindow(PortLog& log, int slot) : log(log), slot(slot) {}
    void EnableRefresh() override { log.Add("Game" + std::to_string(slot) + ".EnableRefresh"); }
    void ApplyAnswer(const std::string& reply) override {
        log.AddData("Game" + std::to_string(slot) + ".ApplyAnswer", reply);
    }
    PortLog& log;
    int slot;
};

class FakeChatWindow : public ChatPort {
public:
    FakeChatWindow(PortLog& log, int slot, std::string user) : log(log), slot(slot), user(std::move(user)) {}
    void AddMsg(const std::string& from, const std::string& text, std::optional<Colour> colour) override {
        // The throw comes before logging, so a failed message leaves no entry.
        if (failAddMsg) throw std::runtime_error("message view failed");
        // Format "Chat3.AddMsg:from:text", with ":red,green,blue" added only when a colour is
        // given, as ":255,0,0".
        std::string entry = Name() + ".AddMsg:" + Cp1250ToUtf8(from) + ":" + Cp1250ToUtf8(text);
        if (colour) {
            entry += ":" + std::to_string(colour->red) + "," + std::to_string(colour->green) + "," +
                     std::to_string(colour->blue);
        }
        log.Add(std::move(entry));
    }
    void AddToHistory(const std::string& from, const std::string& text, const std::string& date) override {
        log.Add(Name() + ".AddToHistory:" + Cp1250ToUtf8(from) + ":" + Cp1250ToUtf8(text) + ":" +
                Cp1250ToUtf8(date));
    }
    void ClearInput() override { log.Add(Name() + ".ClearInput"); }
    void EnableInput() override { log.Add(Name() + ".EnableInput"); }
    std::string Name() const { return "Chat" + std::to_string(slot); }

    PortLog& log;
    int slot;
    // The name ShowChat compares against to find an open chat for a user.
    std::string user;
    bool failAddMsg = false;  // the view throws, as a broken widget might
};

// Slots as the main window keeps them: games 1..3, chats 1..chatLimit, the
// lowest free slot first.
class FakeWindowSlots : public WindowSlotsPort {
public:
    explicit FakeWindowSlots(PortLog& log) : log(log) {}

    // The request is logged first; an open chat for the user gives its slot, else the lowest free
    // slot up to chatLimit gets a new chat. With chats in 1 and 3, a new user gets 2. The forced
    // flag only changes the tag.
    int ShowChat(const std::string& user, bool forced) override {
        log.AddData(forced ? "ShowChat:forced" : "ShowChat", user);
        // Slots are visited in ascending order, so a user open twice gives the lower slot, and a
        // chat above chatLimit opened by OpenChat is still found.
        for (const auto& [slot, chat] : chats)
            if (chat->user == user) return slot;
        for (int slot = 1; slot <= chatLimit; ++slot) {
            if (chats.contains(slot)) continue;
            chats[slot] = std::make_unique<FakeChatWindow>(log, slot, user);
            return slot;
        }
        // Every slot from 1 to chatLimit is taken; with chatLimit 0 each new user gets 0.
        return 0;
    }
    // Only logs: a game window exists only after OpenGame.
    void ShowGame(const std::string& gameId) override { log.AddData("ShowGame", gameId); }
    int GameCount() const override { return static_cast<int>(games.size()); }
    // A slot without an opened game gives nullptr.
    GamePort* GameWindow(int slot) override {
        auto it = games.find(slot);
        return it == games.end() ? nullptr : it->second.get();
    }
    ChatPort* ChatWindow(int slot) override {
        auto it = chats.find(slot);
        return it == chats.end() ? nullptr : it->second.get();
    }
    // Replaces any game already in the slot and logs nothing; the reference stays valid until the
    // slot is filled again.
    FakeGameWindow& OpenGame(int slot) {
        return *(games[slot] = std::make_unique<FakeGameWindow>(log, slot));
    }
    // Like OpenGame, it logs nothing and replaces the slot's chat, so a test sets up windows
    // without ShowChat entries.
    FakeChatWindow& OpenChat(int slot, std::string user) {
        return *(chats[slot] = std::make_unique<FakeChatWindow>(log, slot, std::move(user)));
    }

    PortLog& log;
    int chatLimit = 20;
    std::map<int, std::unique_ptr<FakeGameWindow>> games;
    std::map<int, std::unique_ptr<FakeChatWindow>> chats;
};

class FakePlayersList : public PlayersListPort {
public:
    explicit FakePlayersList(PortLog& log) : log(log) {}
    void OLClear() override { log.Add("OLClear"); }
    // Logged under "OLAddUser:done" when done is set, so Count("OLAddUser:done") counts only those
    // calls.
    void OLAddUser(const std::string& record, bool done) override {
        log.AddData(done ? "OLAddUser:done" : "OLAddUser", record);
    }
    // Returns whatever the test put in listText; the fake never builds it from OLAddUser calls.
    std::string OlListText() const override { return listText; }
    PortLog& log;
    std::string listText;  // Windows-1250, "Eva, Petr, "
};

class FakeGamesList : public GamesListPort {
public:
    explicit FakeGamesList(PortLog& log) : log(log) {}
    void Clear() override { log.Add("GamesClear"); }
    void AddGame(const std::string& record, bool done) override {
        log.AddData(done ? "AddGame:done" : "AddGame", record);
    }
    // Logged under the tag lblGCnt.
    void SetCountLabel(const QString& text) override { log.Add("lblGCnt", text); }
    PortLog& log;
};

class FakeUserDirectory : public UserDirectoryPort {
public:
    explicit FakeUserDirectory(PortLog& log) : log(log) {}
    void LoadUserDirectory() override { log.Add("LoadUserDirectory"); }
    void SaveUserDirectory() override { log.Add("SaveUserDirectory"); }
    void AddKnownUser(const std::string& name) override { log.AddData("AddKnownUser", name); }
    // Logged as "lblUC:" plus the count, as "lblUC:12".
    void SetServerUserCount(long long count) override { log.Add("lblUC:" + std::to_string(count)); }
    void SetUsersTotal(long long total) override { log.Add("UsersTotal:" + std::to_string(total)); }
    void UpdateList() override { log.Add("UpdateList"); }
    void UpdateUC() override { log.Add("UpdateUC"); }
    PortLog& log;
};

class FakeUpdate : public UpdatePort {
public:
    explicit FakeUpdate(PortLog& log) : log(log) {}
    void StartUpload(bool silent) override { log.Add(silent ? "StartUpload:silent" : "StartUpload:visible"); }
    // Logs each call and returns handsOver, which is false unless the test sets it.
    bool StartUpHandOver() override {
        log.Add("StartUpHandOver");
        return handsOver;
    }
    void CloseUpdateWindow() override { log.Add("CloseUpdateWindow"); }
    void SetRsP(bool allowed) override { log.Add(allowed ? "RsP:1" : "RsP:0"); }
    PortLog& log;
    bool handsOver = false;
};

class FakeTray : public TrayPort {
public:
    explicit FakeTray(PortLog& log) : log(log) {}
    void AddTray() override { log.Add("AddTray"); }
    void ClearTray() override { log.Add("ClearTray"); }
    void SetTitle(const QString& text) override { log.Add("SetTitle", text); }
    void SetNoteCaption(const QString& text) override { log.Add("SetNoteCaption", text); }
    void HideNote() override { log.Add("HideNote"); }
    // Every picture other than kAway logs as normal.
    void SetIcon(TrayPicture picture) override {
        log.Add(picture == TrayPicture::kAway ? "SetIcon:away" : "SetIcon:normal");
    }
    void Flash(bool on) override {
        // Logged even when the state does not change; flashing keeps the last value for Flashing.
        log.Add(on ? "Flash:on" : "Flash:off");
        flashing = on;
    }
    bool Flashing() const override { return flashing; }
    bool Available() const override { return available; }
    PortLog& log;
    bool available = true;
    bool flashing = false;
};

class FakeProcess : public ProcessPort {
public:
    explicit FakeProcess(PortLog& log) : log(log) {}
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                      StartWindow window) override {
        // Entry format: program, each argument after a space, then the window mode, as
        // "StartProgram:upd --quiet:hidden"; the call is logged even when startSucceeds is false.
        std::string entry = "StartProgram:" + program;
        for (const auto& argument : arguments) entry += " " + argument;
        // Any window value other than Normal and Minimised is logged as hidden.
        entry += window == StartWindow::Normal      ? ":normal"
                 : window == StartWindow::Minimised ? ":minimised"
                                                    : ":hidden";
        log.Add(std::move(entry));
        return startSucceeds;
    }
    void EndProgram() override {
        log.Add("EndProgram");
        ++ends;
    }
    bool AnotherCopyRunning() override { return anotherCopy; }
    void HoldInstance() override { log.Add("HoldInstance"); }
    void ReleaseInstance() override { log.Add("ReleaseInstance"); }
    PortLog& log;
    bool anotherCopy = false;
    bool startSucceeds = true;
    int ends = 0;
};

// Light, availability and quality are only stored; ShowError uses the same "ShowError" tag as
// FakeMainWindow, so Count("ShowError") counts both.
class FakeConnection : public ConnectionView {
public:
    explicit FakeConnection(PortLog& log) : log(log) {}
    void SetConnectionLight(Colour colour) override { light = colour; }
    void SetAvailability(const QString& text) override { availability = text; }
    void SetServerQuality(const QString& word) override { quality = word; }
    void ShowError(const QString& text) override { log.Add("ShowError", text); }
    PortLog& log;
    Colour light;
    QString availability, quality;
};

// The lobby timers as the dispatcher moves them (the real ones: LobbyRefresh).
class FakeLobbyTimers : public LobbyTimersPort {
public:
    explicit FakeLobbyTimers(PortLog& log) : log(log) {}
    // Tags name the refresh timer's actions, as "tmrRf.Enable", and the list arrivals as "OlP" and
    // "GlP".
    void EnableRefresh() override { log.Add("tmrRf.Enable"); }
    void RefreshSoon() override { log.Add("tmrRf.Soon"); }
    void StopLobbyTimers() override { log.Add("StopLobbyTimers"); }
    void PlayersListArrived() override { log.Add("OlP"); }
    void GamesListArrived() override { log.Add("GlP"); }
    void UpdateTT() override { log.Add("UpdateTT"); }
    PortLog& log;
};

// Plain session data (the real one: the lobby's UserData).
class FakeSession : public SessionPort {
public:
    // Names, type, token and check marks are stored for reading back; the user count, top lists
    // and player count are only logged.
    explicit FakeSession(PortLog& log) : log(log) {}
    void SetUserName(const std::string& name) override { userName = name; }
    std::string GetUserName() const override { return userName; }
    void SetUserType(const std::string& type) override { userType = type; }
    std::string GetUserType() const override { return userType; }
    // The value is Windows-1250 and logged as UTF-8.
    void SetUsc(const std::string& value) override { log.AddData("SetUsc", value); }
    void SetPlayerCount(long long count) override { log.Add("SetPlayerCount:" + std::to_string(count)); }
    void SetTop3(const std::string& record) override { log.AddData("SetTop3", record); }
    void SetTop100(const std::string& record) override { log.AddData("SetTop100", record); }
    void SetAdminMode(bool admin) override { adminMode = admin; }
    bool AdminMode() const override { return adminMode; }
    void SetSessionToken(const std::string& token) override { sessionToken = token; }
    std::string SessionToken() const override { return sessionToken; }
    void SetOlCheck(const std::string& mark) override { olCheck = mark; }
    std::string OlCheck() const override { return olCheck; }
    void SetGlCheck(const std::string& mark) override { glCheck = mark; }
    std::string GlCheck() const override { return glCheck; }
    void SetT3Check(const std::string& mark) override { t3Check = mark; }
    std::string T3Check() const override { return t3Check; }

    PortLog& log;
    std::string userName, userType, sessionToken, olCheck, glCheck, t3Check;
    bool adminMode = false;
};

// Every window-side fake, sharing one log.
struct FakePorts {
    // Declared first so it is built before the fakes below, which keep a reference to it; members
    // are built in declaration order.
    PortLog log;
    FakeMainWindow window{log};
    FakeConnection connection{log};
    FakeWindowSlots windows{log};
    FakePlayersList players{log};
    FakeGamesList games{log};
    FakeUserDirectory directory{log};
    FakeUpdate update{log};
    FakeTray tray{log};
    FakeProcess process{log};

    // FakeMainWindow fills the first four places, one per port it implements, in the order
    // ClientPorts lists them; FakeLobbyTimers and FakeSession are not part of this set.
    ClientPorts Ports() {
        return {window,  window, window,    window, connection, windows,
                players, games,  directory, update, tray,       process};
    }
};

}  // namespace dorva::test
