#pragma once
// frmUpdate's logic: the download of a new version in phases 0 to 4 on the
// timer tmrUpd, the restart that follows on tmrRestart once RsP allows it,
// and the start-up hand-over. No widgets: the window is an UpdateView.
//
// Phases: 0 start a request, 1 wait for the reply, 2 receive it into
// "update.tmp", 3 complete ("update.dat" written), 4 nothing more to do.
// The package must come with its signature in "X-Package-Signature"; it is
// stored as "SIG" beside "LENGTH" and checked before anything runs it.

#include <QString>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "foundations/db_file.h"
#include "platform/http_transfer.h"
#include "platform/timer.h"
#include "serverlink/ports/process_port.h"
#include "serverlink/ports/update_port.h"
#include "serverlink/request_context.h"
#include "serverlink/task_queue.h"
#include "update/update_view.h"

namespace dorva {

struct UpdateSetup {
    std::string programFolder;  // where "update.tmp" and "update.dat" live
    std::string packageUrl;     // the server's "/update.exe"
    std::string publicKeyHex;   // DORVA_UPDATE_PUBKEY
};

// What the download needs of the rest of the client, which is built after it.
struct UpdateHooks {
    std::function<bool()> updateMode;
    std::function<long long()> versionNumber;
    // frmRestart's tmrRestart, set to restart the client shortly.
    std::function<void()> restartSoon;
    // The main window's error bar, for what a silent download has to say.
    std::function<void(const QString&)> showError;
};

class UpdateDownload final : public UpdatePort {
public:
    static constexpr std::size_t kChunkBytes = 6000;

    UpdateDownload(UpdateView& view, HttpTransfer& transfer, TimerFactory& timers, TaskQueue& queue,
                   const RequestContext& session, ProcessPort& process, DbStore& store, UpdateSetup setup,
                   UpdateHooks hooks);
    ~UpdateDownload() override;

    void StartUpload(bool silent) override;
    bool StartUpHandOver() override;
    void CloseUpdateWindow() override;
    void SetRsP(bool allowed) override { rsp_ = allowed; }

    // The window was activated: a silent download hides it again.
    void WindowActivated();

    int Phase() const { return phase_; }
    bool RsP() const { return rsp_; }
    bool Silent() const { return silent_; }
    Timer& tmrUpd() { return *tmrUpd_; }
    Timer& tmrRestart() { return *tmrRestart_; }

private:
    void UpdTick();
    void RequestPhase();
    void WaitPhase();
    void ReceivePhase();
    void Complete();
    void FinishedPhase();
    void RestartTick();
    // Back to phase 0 after a failure that a new attempt may mend.
    void Retry();
    // Ends the download for good: what came cannot be trusted.
    void Refuse(const QString& text);
    void CloseFile();
    void NoteState() { lastState_ = transfer_.State(); }
    std::string File(std::string_view name) const;

    UpdateView& view_;
    HttpTransfer& transfer_;
    TaskQueue& queue_;
    const RequestContext& session_;
    ProcessPort& process_;
    DbStore& store_;
    UpdateSetup setup_;
    UpdateHooks hooks_;
    std::unique_ptr<Timer> tmrUpd_;
    std::unique_ptr<Timer> tmrRestart_;

    int phase_ = 4;
    bool silent_ = false;
    bool rsp_ = false;
    std::int64_t expected_ = 0;
    std::int64_t received_ = 0;
    std::string signature_;
    int lastState_ = kTransferIdle;
    std::ofstream file_;
};

}  // namespace dorva
