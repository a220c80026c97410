/*
 * Runs one UpdateDownload against fakes: a manual scheduler for virtual time, a scripted transfer,
 * a view that records what it is told, a session and process that write to one PortLog, a settings
 * store in a temporary program folder and a fresh signing key. Members are initialised in
 * declaration order, so download, declared last, is built after everything it is given. Tests set
 * updateMode, the transfer scripts or session fields, advance time, then read restarts, errors,
 * the log, the record and the view.
 */
#pragma once
// One update download over fakes: virtual time, a scripted transfer, a
// recording window, a temporary program folder and a fresh signing key.

#include <QString>
#include <string>
#include <vector>

#include "foundations/db_file.h"
#include "foundations/protocol.h"
#include "tests/support/fake_ports.h"
#include "tests/support/manual_scheduler.h"
#include "tests/support/scripted_transfer.h"
#include "tests/support/temp_dir.h"
#include "tests/updater/signing_key.h"
#include "update/update_download.h"

namespace dorva::test {

// Keeps every status in order; Status gives the last one, or "..." before any has been set.
class RecordingUpdateView : public UpdateView {
public:
    void ShowUpdateWindow(bool shown) override { this->shown = shown; }
    void SetStatus(const QString& text) override { statuses.push_back(text); }
    void SetFill(int percent) override { fill = percent; }
    QString Status() const { return statuses.empty() ? QStringLiteral("...") : statuses.back(); }

    bool shown = false;
    std::vector<QString> statuses;
    int fill = 0;
};

struct UpdateRig {
    // Setup and Hooks run while download is being initialised, after the members they read already
    // exist.
    UpdateRig() : download(view, transfer, time, queue, session, process, settings, Setup(), Hooks()) {}

    UpdateSetup Setup() const { return {folder.Path(), "http://127.0.0.1:8080/update.exe", key.PublicHex()}; }
    UpdateHooks Hooks() {
        UpdateHooks hooks;
        // The lambdas read the rig's fields at each call, so a test may change updateMode or read
        // restarts and errors after construction.
        hooks.updateMode = [this] { return updateMode; };
        hooks.versionNumber = [] { return 200040004LL; };
        hooks.restartSoon = [this] { ++restarts; };
        hooks.showError = [this](const QString& text) { errors.push_back(text); };
        return hooks;
    }

    // The server's headers for a package: its length (when given) and its
    // signature (when given).
    static std::string PackageHeaders(const std::string* length, const std::string* signature) {
        std::string headers = "HTTP/1.1 200 OK";
        // Leaving out the length gives an answer with no Content-Length at all.
        if (length) headers += "\r\nContent-Length: " + *length;
        if (signature) headers += "\r\nX-Package-Signature: " + *signature;
        return headers;
    }
    // The whole package in the answer, headers after 50 ms.
    TransferScript Package(const std::string& body) const {
        const std::string length = std::to_string(body.size());
        // Signed with this rig's key, which is also the one the download checks against through
        // Setup.
        const std::string signature = key.SignHex(body);
        TransferScript script = TransferScript::Answer(body, 50);
        script.headers = PackageHeaders(&length, &signature);
        return script;
    }

    std::string Record(std::string_view keyName) {
        // Reads from the record file, not from dorva.ddb; an empty string when the key or the
        // record is missing.
        return settings.DbRead(keyName, "", folder.File(std::string(handover::kRecord)));
    }

    ManualScheduler time;
    // The queue's clock follows the manual scheduler, so its time moves only when a test advances
    // it.
    SecondsClock clock{time.ClockSource()};
    TempDir folder;
    DbStore settings{folder.File("dorva.ddb")};
    PortLog log;
    FakeSession session{log};
    FakeProcess process{log};
    TaskQueue queue{"http://127.0.0.1:8080/tracker.php", session, clock};
    ScriptedTransfer transfer{time};
    SigningKey key;
    RecordingUpdateView view;
    bool updateMode = false;
    int restarts = 0;
    std::vector<QString> errors;
    UpdateDownload download;
};

}  // namespace dorva::test
