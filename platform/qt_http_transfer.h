#pragma once
// The program's HttpTransfer over QNetworkAccessManager. The reply object
// buffers what arrives; the owner's timer reads it out piece by piece.

#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <memory>
#include <string>

#include "platform/http_transfer.h"

class QNetworkReply;

namespace dorva {

// How the requests of one transfer go out; the defaults are Qt's.
struct HttpRequestOptions {
    std::string userAgent;     // empty: Qt's own
    bool bypassCache = false;  // no cache, ours or on the way, may answer
    bool noProxy = false;      // straight to the host
};

class QtHttpTransfer : public HttpTransfer {
public:
    explicit QtHttpTransfer(HttpRequestOptions options = {});
    ~QtHttpTransfer() override;
    QtHttpTransfer(const QtHttpTransfer&) = delete;
    QtHttpTransfer& operator=(const QtHttpTransfer&) = delete;

    bool Start(const std::string& url) override;
    bool StillExecuting() const override;
    std::string Headers() const override { return headers_; }
    std::optional<std::string> GetChunk(std::size_t max) override;
    void Cancel() override;
    int State() const override { return state_; }
    CertificateProblem RefusedCertificate() const override {
        return state_ == kTransferFailed ? refusal_ : CertificateProblem::kNone;
    }

private:
    void TakeHeaders();
    void Finished();
    void Log(const QString& line);

    HttpRequestOptions options_;
    QNetworkAccessManager manager_;
    QNetworkReply* reply_ = nullptr;
    // Receives the signals of the current reply only: dropping it cuts them off.
    std::unique_ptr<QObject> listener_;
    std::string headers_;
    bool finished_ = false;
    int state_ = kTransferIdle;
    CertificateProblem refusal_ = CertificateProblem::kNone;
    // A refusal repeats with every retry; the log keeps it once until the
    // next answer or a different failure.
    QString lastLogged_;
};

}  // namespace dorva
