#pragma once
// The user directory: every registered name the client has learned, kept
// across runs in "users.dat", and the list of the send-to dialog frmSend
// that is filled from it. The dialog's widget only shows what this class
// decides; the fill runs in steps on a timer so that a directory of
// thousands of names never blocks the window.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "foundations/db_file.h"
#include "platform/timer.h"
#include "serverlink/ports/user_directory_port.h"
#include "serverlink/task_queue.h"

namespace dorva {

class RequestContext;

// frmSend as the directory drives it.
class SendToView {
public:
    virtual ~SendToView() = default;
    // cmbUser
    virtual void ClearNames() = 0;
    virtual void AddName(const std::string& name) = 0;
    // "Celkem:" lblUC and "Staženo:" lblUDwn.
    virtual void ShowCounts(long long total, long long downloaded) = 0;
    // lblUA "Váš seznam uživatelů není aktuální!"
    virtual void SetWarningVisible(bool visible) = 0;
    // lblDown "Obnovit seznam"
    virtual void SetRefreshEnabled(bool enabled) = 0;
};

class UserDirectory final : public UserDirectoryPort {
public:
    // A directory text that contains this was invalidated on purpose and
    // starts empty.
    static constexpr std::string_view kInvalidMarker = "a_za_zachovani_prizne.";
    // Names put into the box per tick of tmrAL.
    static constexpr int kStepsPerTick = 51;

    enum class Fill { kStart = 0, kFilling = 1, kDone = 2 };

    // `file` is the path of "users.dat"; `session` gives the user's own name.
    UserDirectory(DbStore& store, std::string file, TaskQueue& queue, const RequestContext& session,
                  TimerFactory& timers);

    // The dialog's widget; nullptr detaches it. The widget is told the
    // current counts, warning and link at once; the names come with the
    // next fill.
    void SetView(SendToView* view);

    // UserDirectoryPort
    void LoadUserDirectory() override;
    // After a downloaded list: a failed write keeps the names for this run
    // and the next save (at the latest when the main window closes) tries again.
    void SaveUserDirectory() override;
    void AddKnownUser(const std::string& name) override;
    void SetServerUserCount(long long count) override;
    void SetUsersTotal(long long total) override { usersTotal_ = total; }
    void UpdateList() override;
    void UpdateUC() override;

    // Writes "ALL", "LRU" and "LAU" into "users.dat".
    [[nodiscard]] std::error_code Save();
    // Queues "GETULST" with "LAST" = UsersTotal.
    void ListDownload();

    // The user's actions in the dialog. OpenDialog is the menu item
    // "Poslat někomu zprávu..." before the dialog shows.
    void OpenDialog();
    void RefreshClicked();

    const std::string& KnownUsers() const { return knownUsers_; }
    // The names added in this run, not stored; the players list offers each
    // name only once per run.
    const std::string& OfferedUsers() const { return offeredUsers_; }
    bool Offered(std::string_view name) const;
    long long UsersDownloaded() const { return usersDownloaded_; }
    long long UsersTotal() const { return usersTotal_; }
    long long TotalLabel() const { return total_; }
    long long DownloadedLabel() const { return downloaded_; }
    bool WarningVisible() const { return warning_; }
    bool RefreshEnabled() const { return refreshEnabled_; }
    long long BoxCount() const { return boxCount_; }
    Fill FillState() const { return fillState_; }

private:
    void Tick();
    // One step of the fill; false once the timer has stopped.
    bool Step();
    void SetTotal(long long value);
    void SetDownloaded(long long value);
    void CountCheck();
    void SetWarning(bool visible);
    void SetRefresh(bool enabled);
    // The dialog comes to life on its first use: its counts read 0 and its
    // box fills from the directory.
    void EnsureLoaded();
    void StartFill();
    void AddToBox(const std::string& name);
    bool IsOwnName(std::string_view name) const;

    DbStore& store_;
    std::string file_;
    TaskQueue& queue_;
    const RequestContext& session_;
    std::unique_ptr<Timer> tmrAL_;
    SendToView* view_ = nullptr;

    std::string knownUsers_, offeredUsers_;
    // Upper-case copies, searched for names in any letter case.
    std::string knownUpper_, offeredUpper_;
    long long usersDownloaded_ = 0;
    long long usersTotal_ = 0;

    // The dialog's state.
    bool loaded_ = false;
    long long total_ = 0;       // "Celkem:"
    long long downloaded_ = 0;  // "Staženo:"
    bool warning_ = false;
    bool refreshEnabled_ = true;
    long long boxCount_ = 0;
    Fill fillState_ = Fill::kStart;
    std::string fillRest_;
    std::size_t fillAt_ = 0;
    bool selfSeen_ = false;
};

// The next item of a directory text from `at`: the text up to and including
// the next "<" without its first and last character. `at` moves past the
// item; nothing when no "<" is left. A piece shorter than two characters
// gives an empty name, which callers skip.
std::optional<std::string> NextDirectoryItem(std::string_view text, std::size_t& at);

}  // namespace dorva
