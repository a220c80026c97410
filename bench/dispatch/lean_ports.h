/*
 * Supplies an implementation of each client port interface that does nothing, plus a timer factory
 * whose timers only store their settings and a clock that never moves. LeanPorts owns one of each
 * and packs them into a ClientPorts bundle, with the single LeanWindow filling four window slots.
 * The two counting lists record each row into a RowTally, which a benchmark reads to confirm the
 * dispatch reached them.
 */
#pragma once
// Windows that do nothing: a dispatch measured through them costs what the
// dispatcher itself costs. The two lists count their rows so a benchmark can
// tell that the reply really reached them.

#include "platform/timer.h"
#include "serverlink/ports/client_ports.h"

namespace dorva::bench {

// LeanTimer keeps its interval and enabled flag but never fires, so no timer callback runs during
// a benchmark.
class LeanTimer : public Timer {
public:
    void SetInterval(int ms) override { interval_ = ms; }
    int Interval() const override { return interval_; }
    void SetEnabled(bool on) override { enabled_ = on; }
    bool Enabled() const override { return enabled_; }

private:
    int interval_ = 0;
    bool enabled_ = false;
};

class LeanTimers : public TimerFactory {
public:
    std::unique_ptr<Timer> CreateTimer() override { return std::make_unique<LeanTimer>(); }
    SecondsClock::Source ClockSource() const override {
        // Each call returns a default-constructed LocalTime, so time seen through this source
        // never advances.
        return [] { return LocalTime{}; };
    }
};

// One object implements four port interfaces, so Ports passes the same window for each of those
// slots.
class LeanWindow : public BarsPort, public SessionPanelPort, public WindowGeometryPort, public MenusPort {
public:
    void ShowError(const QString&) override {}
    void ShowInfo() override {}
    void ShowLogin() override {}
    void HideLogin() override {}
    void ShowRightPanel() override {}
    void LoginFormEnabled(bool) override {}
    void RegFormEnabled(bool) override {}
    void RCFormEnabled(bool) override {}
    void ShowErrorLabel() override {}
    void ShowSessionMenus() override {}
    void SetSoundChecked(bool) override {}
    void SetInvisibleBoxVisible(bool) override {}
    // The getters here return false or empty strings, so any code reading the sign-in form sees no
    // name, no password and no options ticked.
    bool InvisibleChecked() const override { return false; }
    void SetUserLabel(const std::string&) override {}
    void SetSignOutVisible(bool) override {}
    void ShowTop3(const std::string&) override {}
    void ShowTop100(const std::string&) override {}
    std::string SignInName() const override { return {}; }
    void SetSignInName(const std::string&) override {}
    std::string Password() const override { return {}; }
    void ClearPassword() override {}
    bool AutoSignIn() const override { return false; }
    void SetAutoSignIn(bool) override {}
    std::string RegistrationName() const override { return {}; }
    void ClearNewGameName() override {}
    bool Away() const override { return false; }
    void SetAway(bool) override {}
    void SetCaption(const QString&) override {}
    WindowGeometry Geometry() const override { return {}; }
    void MoveTo(long long, long long) override {}
    void SetWindowState(WindowState) override {}
    void ShowWindow() override {}
    void HideWindow() override {}
    void CloseWindow() override {}
    // The callback is dropped without being called, so no answer ever arrives.
    void AskYesNo(const QString&, const QString&, std::function<void(bool)>) override {}
    void ShowErrorBox(const QString&, const QString&) override {}
};

class LeanConnection : public ConnectionView {
public:
    void SetConnectionLight(Colour) override {}
    void SetAvailability(const QString&) override {}
    void SetServerQuality(const QString&) override {}
    void ShowError(const QString&) override {}
};

class LeanSlots : public WindowSlotsPort {
public:
    // ShowChat and GameCount return 0, and the window lookups return null, so no chat or game
    // window ever exists.
    int ShowChat(const std::string&, bool) override { return 0; }
    void ShowGame(const std::string&) override {}
    int GameCount() const override { return 0; }
    GamePort* GameWindow(int) override { return nullptr; }
    ChatPort* ChatWindow(int) override { return nullptr; }
};

// The rows a list received since it was last cleared, and their bytes.
struct RowTally {
    void Clear() { rows = bytes = 0; }
    // Each record adds one row and its length. Example: records "ab" and "cde" give rows 2 and
    // bytes 5.
    void Add(const std::string& record) {
        rows += 1;
        bytes += static_cast<long long>(record.size());
    }
    long long rows = 0;
    long long bytes = 0;
};

class CountingPlayers : public PlayersListPort {
public:
    // Clearing on OLClear leaves the tally holding only the latest list, which is what makes a
    // rows-equals-players check meaningful after repeated refreshes.
    void OLClear() override { tally.Clear(); }
    void OLAddUser(const std::string& userData, bool) override { tally.Add(userData); }
    std::string OlListText() const override { return {}; }
    RowTally tally;
};

class CountingGames : public GamesListPort {
public:
    void Clear() override { tally.Clear(); }
    void AddGame(const std::string& gameData, bool) override { tally.Add(gameData); }
    void SetCountLabel(const QString&) override {}
    RowTally tally;
};

class LeanDirectory : public UserDirectoryPort {
public:
    void LoadUserDirectory() override {}
    void SaveUserDirectory() override {}
    void AddKnownUser(const std::string&) override {}
    void SetServerUserCount(long long) override {}
    void SetUsersTotal(long long) override {}
    void UpdateList() override {}
    void UpdateUC() override {}
};

class LeanUpdate : public UpdatePort {
public:
    void StartUpload(bool) override {}
    bool StartUpHandOver() override { return false; }
    void CloseUpdateWindow() override {}
    void SetRsP(bool) override {}
};

class LeanTray : public TrayPort {
public:
    void AddTray() override {}
    void ClearTray() override {}
    void SetTitle(const QString&) override {}
    void SetNoteCaption(const QString&) override {}
    void HideNote() override {}
    void SetIcon(TrayPicture) override {}
    void Flash(bool) override {}
    bool Flashing() const override { return false; }
    bool Available() const override { return false; }
};

class LeanProcess : public ProcessPort {
public:
    // Reports success without starting anything.
    bool StartProgram(const std::string&, const std::vector<std::string>&, StartWindow) override {
        return true;
    }
    void EndProgram() override {}
    bool AnotherCopyRunning() override { return false; }
    void HoldInstance() override {}
    void ReleaseInstance() override {}
};

struct LeanPorts {
    // Uses the counting lists owned by this struct.
    ClientPorts Ports() { return Ports(players, games); }
    // Every window lean but the two lists.
    ClientPorts Ports(PlayersListPort& shownPlayers, GamesListPort& shownGames) {
        // The braced list follows ClientPorts' member order: the window fills four slots, then
        // connection and window slots come before the two given lists.
        return {window,       window,     window,    window, connection, windows,
                shownPlayers, shownGames, directory, update, tray,       process};
    }
    LeanWindow window;
    LeanConnection connection;
    LeanSlots windows;
    CountingPlayers players;
    CountingGames games;
    LeanDirectory directory;
    LeanUpdate update;
    LeanTray tray;
    LeanProcess process;
};

}  // namespace dorva::bench
