/*
 * Downloads an update package over HTTP, driven by tmrUpd. Each tick runs the step for phase_:
 * RequestPhase starts a transfer; WaitPhase reads the headers, judges the signature's form and
 * opens the download file; ReceivePhase writes one chunk per tick until the announced length is
 * reached; Complete checks the whole file's signature and writes the length and signature record.
 * FinishedPhase then hands over to tmrRestart, and RestartTick either starts the updater or asks
 * for a restart. phase_ starts at 4, so ticks do nothing until StartUpload sets it to 0. Retry
 * goes back to phase 0 with the timer still running; Refuse stops the timer, deletes the download
 * and ends at phase 4.
 */
#include "update/update_download.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "foundations/files.h"
#include "foundations/helpers.h"
#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "update/start_up_hand_over.h"
#include "updater/package_check.h"

namespace dorva {

namespace {

// Each tick takes at most one chunk of 6000 bytes. A visible download, ticking every 10 ms, can
// reach about 600,000 bytes per second; a silent one, ticking every second, about 6,000.
constexpr int kVisibleTickMs = 10;
constexpr int kSilentTickMs = 1000;
constexpr int kVisibleRestartMs = 1000;
constexpr int kSilentRestartMs = 30000;

const QString kRetryText = QStringLiteral("Chyba připojení, nový pokus...");

// The leading decimal digits of a header value; 0 when there are none.
std::int64_t LeadingNumber(std::string_view text) {
    std::int64_t value = 0;
    // from_chars stops at the first non-digit, so "1234;x" gives 1234. Empty text, a leading
    // non-digit or a value too large for int64 sets an error, and zero or negative values also
    // give 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && value > 0 ? value : 0;
}

}  // namespace

UpdateDownload::UpdateDownload(UpdateView& view, HttpTransfer& transfer, TimerFactory& timers,
                               TaskQueue& queue, const RequestContext& session, ProcessPort& process,
                               DbStore& store, UpdateSetup setup, UpdateHooks hooks)
    : view_(view),
      transfer_(transfer),
      queue_(queue),
      session_(session),
      process_(process),
      store_(store),
      setup_(std::move(setup)),
      hooks_(std::move(hooks)),
      tmrUpd_(timers.CreateTimer()),
      tmrRestart_(timers.CreateTimer()) {
    // The timers are owned through unique_ptr members, so these callbacks capturing this cannot
    // outlive the object.
    tmrUpd_->onTick = [this] { UpdTick(); };
    tmrRestart_->onTick = [this] { RestartTick(); };
}

UpdateDownload::~UpdateDownload() = default;

std::string UpdateDownload::File(std::string_view name) const {
    return PathJoin(setup_.programFolder, name);
}

void UpdateDownload::StartUpload(bool silent) {
    view_.ShowUpdateWindow(false);
    // The timer is stopped before its interval changes and started again after. tmrRestart only
    // gets its interval here; FinishedPhase enables it.
    tmrUpd_->SetEnabled(false);
    if (!silent) view_.ShowUpdateWindow(true);
    tmrUpd_->SetInterval(silent ? kSilentTickMs : kVisibleTickMs);
    tmrUpd_->SetEnabled(true);
    tmrRestart_->SetInterval(silent ? kSilentRestartMs : kVisibleRestartMs);
    silent_ = silent;
    // Phase 0 makes the next tick start a fresh request, even if a download was already running.
    phase_ = 0;
    view_.SetFill(0);
}

void UpdateDownload::WindowActivated() {
    if (silent_) view_.ShowUpdateWindow(false);
}

void UpdateDownload::CloseUpdateWindow() {
    // The partial download file stays on disk and phase_ is unchanged.
    tmrUpd_->SetEnabled(false);
    tmrRestart_->SetEnabled(false);
    transfer_.Cancel();
    CloseFile();
    view_.ShowUpdateWindow(false);
}

bool UpdateDownload::StartUpHandOver() {
    return RunStartUpHandOver(
        {setup_.programFolder, setup_.publicKeyHex, store_, process_, hooks_.showError});
}

void UpdateDownload::UpdTick() {
    switch (phase_) {
        case 0:
            RequestPhase();
            break;
        case 1:
            WaitPhase();
            break;
        case 2:
            ReceivePhase();
            break;
        case 3:
            FinishedPhase();
            break;
        default:
            break;
    }
}

void UpdateDownload::RequestPhase() {
    view_.SetStatus(QStringLiteral("Inicializace..."));
    // Drops any earlier transfer so only one is ever running.
    transfer_.Cancel();
    // A request that cannot even start shows as a failed one at the next tick.
    static_cast<void>(transfer_.Start(setup_.packageUrl));
    NoteState();
    phase_ = 1;
}

void UpdateDownload::WaitPhase() {
    NoteState();
    const bool running = transfer_.StillExecuting();
    // The headers are read only once the transfer has stopped running and its last state was a
    // response.
    if (!running && lastState_ == kTransferResponse) {
        const std::string headers = transfer_.Headers();
        expected_ = LeadingNumber(HeaderValue(headers, "Content-length"));
        signature_ = HeaderValue(headers, "X-Package-Signature");
        // Only the form is judged here (the bytes are not in yet): a package
        // without a usable signature is never taken, however often it comes.
        const SignatureCheck form = CheckSignature({}, signature_, setup_.publicKeyHex);
        if (form == SignatureCheck::kNoKey || form == SignatureCheck::kMalformedKey ||
            form == SignatureCheck::kNoCrypto) {
            Refuse(QStringLiteral("Aktualizaci nelze ověřit, nebyla stažena."));
            return;
        }
        if (form == SignatureCheck::kMalformedSignature) {
            Refuse(QStringLiteral("Server neposlal podepsanou aktualizaci, nebyla stažena."));
            return;
        }
        phase_ = 2;
        view_.SetStatus(QStringLiteral("Server odpověděl, začíná stahování..."));
        received_ = 0;
        // A file that cannot be made fails the first write, and the download
        // starts again.
        CloseFile();
        // trunc throws away a partial file from an earlier attempt, so each attempt writes from
        // byte 0.
        file_.open(File(handover::kDownload), std::ios::binary | std::ios::trunc);
        return;
    }
    if (running || lastState_ == kTransferResponse) {
        view_.SetStatus(QStringLiteral("Čekání na odezvu serveru..."));
        return;
    }
    // Stopped without a response counts as failed: the next tick sends a new request.
    view_.SetStatus(kRetryText);
    phase_ = 0;
}

void UpdateDownload::ReceivePhase() {
    // This shows progress before this tick's chunk: 30000 of 120000 bytes shows 25. The
    // multiplication is done in int64 so it cannot overflow.
    const int percent = expected_ != 0 ? static_cast<int>(received_ * 100 / expected_) : 0;
    view_.SetStatus(QStringLiteral("Stahuje se: ") + QString::number(percent) + QStringLiteral("%"));
    view_.SetFill(percent);
    const std::optional<std::string> chunk = transfer_.GetChunk(kChunkBytes);
    NoteState();
    // A missing or empty chunk writes nothing, but the size and closed checks below still run.
    if (chunk && !chunk->empty()) {
        file_.write(chunk->data(), static_cast<std::streamsize>(chunk->size()));
        file_.flush();
        // A failed write or flush, including on a file that never opened, starts the download
        // again.
        if (!file_) {
            Retry();
            return;
        }
        received_ += static_cast<std::int64_t>(chunk->size());
    }
    // More than the server announced is not the package it signed for.
    if (expected_ != 0 && received_ > expected_) {
        Refuse(QStringLiteral("Stažená aktualizace je větší, než server ohlásil, nebyla nainstalována."));
        return;
    }
    // An announced size of 0 (no Content-length) is never complete.
    if (expected_ != 0 && received_ == expected_) {
        Complete();
        return;
    }
    // lastState_ was taken after GetChunk, so this sees a close that came with the last chunk.
    if (lastState_ == kTransferClosed) {
        // Closed short of the size: a new attempt.
        CloseFile();
        phase_ = 0;
    }
}

void UpdateDownload::Complete() {
    // Closing flushes everything to disk before the signature check reads the file back.
    CloseFile();
    const std::string download = File(handover::kDownload);
    const SignatureCheck check = CheckFileSignature(download, signature_, setup_.publicKeyHex);
    // An unreadable file may be a passing failure, so it is retried; any other result that is not
    // valid deletes the download for good.
    if (check == SignatureCheck::kUnreadable) {
        Retry();
        return;
    }
    if (check != SignatureCheck::kValid) {
        Refuse(QStringLiteral("Podpis stažené aktualizace nesouhlasí, nebyla nainstalována."));
        return;
    }
    const std::string length = std::to_string(expected_);
    // A true return is treated as a failed write.
    if (store_.DbWriteMany({{handover::kLength, length}, {handover::kSignature, signature_}},
                           File(handover::kRecord))) {
        // Without its record the package would never be handed over.
        Retry();
        return;
    }
    view_.SetStatus(QStringLiteral("Stahování dokončeno, je nutné restartovat program..."));
    view_.SetFill(100);
    phase_ = 3;
}

void UpdateDownload::FinishedPhase() {
    tmrUpd_->SetEnabled(false);
    // The notice is queued only for a silent download with a user signed in.
    if (silent_ && !session_.GetUserName().empty()) {
        std::string record = MakeTag(key::kCommand, cmd::kUpdated);
        record = AddParam(record, key::kLocalVersion, hooks_.versionNumber());
        queue_.QueueRequest(std::move(record), true, cmd::kUpdated);
    }
    tmrRestart_->SetEnabled(true);
    phase_ = 4;
}

void UpdateDownload::RestartTick() {
    const bool updateMode = hooks_.updateMode();
    // In update mode rsp_ is set for good. Otherwise each tick returns here until SetRsP(true).
    if (updateMode) rsp_ = true;
    if (!rsp_) return;
    tmrRestart_->SetEnabled(false);
    if (updateMode) {
        // If the updater starts, this process ends. If not, tmrRestart is already off and no
        // further attempt is made.
        if (process_.StartProgram(std::string(handover::kUpdaterProgram),
                                  {std::string(handover::kModeArgument)}, StartWindow::Hidden)) {
            process_.EndProgram();
            return;
        }
        view_.SetStatus(QStringLiteral("Instalační program se nespustil, aktualizace nebyla dokončena."));
        return;
    }
    hooks_.restartSoon();
}

void UpdateDownload::Retry() {
    // tmrUpd stays enabled, so the next tick starts a new request.
    view_.SetStatus(kRetryText);
    CloseFile();
    phase_ = 0;
}

void UpdateDownload::Refuse(const QString& text) {
    tmrUpd_->SetEnabled(false);
    transfer_.Cancel();
    CloseFile();
    std::error_code ignored;
    // The error_code overload makes a missing file no error.
    std::filesystem::remove(File(handover::kDownload), ignored);
    view_.SetStatus(text);
    view_.SetFill(0);
    if (silent_ && hooks_.showError) hooks_.showError(text);
    // With phase 4 and the timer off, nothing happens until the next StartUpload.
    phase_ = 4;
}

void UpdateDownload::CloseFile() {
    if (file_.is_open()) file_.close();
    // Resets error flags that a failed write left, so the stream can be used again.
    file_.clear();
}

}  // namespace dorva
