#include "platform/qt_http_transfer.h"

#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QtDebug>

#include "platform/certificate_refusal_log.h"

namespace dorva {

namespace {

bool IsFollowedRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Where a refused connection went, for the log: never the query, which
// carries the request record.
QString HostAndPort(const QUrl& url) {
    const int defaultPort = url.scheme() == QLatin1String("https") ? 443 : 80;
    return url.host() + QLatin1Char(':') + QString::number(url.port(defaultPort));
}

}  // namespace

QtHttpTransfer::QtHttpTransfer(HttpRequestOptions options) : options_(std::move(options)) {
    if (options_.noProxy) manager_.setProxy(QNetworkProxy::NoProxy);
}

QtHttpTransfer::~QtHttpTransfer() {
    Cancel();
}

bool QtHttpTransfer::Start(const std::string& url) {
    Cancel();
    const QUrl address = QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode);
    const QString scheme = address.scheme();
    if (!address.isValid() || address.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        state_ = kTransferFailed;
        return false;
    }
    state_ = kTransferRequesting;
    QNetworkRequest request(address);
    if (!options_.userAgent.empty())
        request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromStdString(options_.userAgent));
    if (options_.bypassCache) {
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setRawHeader("Cache-Control", "no-cache");
        request.setRawHeader("Pragma", "no-cache");
    }
    reply_ = manager_.get(request);
    listener_ = std::make_unique<QObject>();
    QObject::connect(reply_, &QNetworkReply::metaDataChanged, listener_.get(), [this] {
        const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Qt follows these itself; their headers are not the answer.
        if (status.isValid() && !IsFollowedRedirect(status.toInt())) TakeHeaders();
    });
    // The errors are never ignored: the connection is closed and the request
    // fails, and the reason is kept for the user and the log.
    QObject::connect(reply_, &QNetworkReply::sslErrors, listener_.get(),
                     [this](const QList<QSslError>& errors) {
                         refusal_ = ClassifyCertificateErrors(errors);
                         Log(CertificateRefusalLogLine(HostAndPort(reply_->url()), errors));
                     });
    QObject::connect(reply_, &QNetworkReply::finished, listener_.get(), [this] { Finished(); });
    return true;
}

void QtHttpTransfer::TakeHeaders() {
    if (state_ != kTransferRequesting) return;
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray reason = reply_->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    const bool http2 = reply_->attribute(QNetworkRequest::Http2WasUsedAttribute).toBool();
    headers_ = (http2 ? "HTTP/2 " : "HTTP/1.1 ") + std::to_string(status);
    if (!reason.isEmpty()) headers_ += " " + reason.toStdString();
    for (const auto& [name, value] : reply_->rawHeaderPairs()) {
        headers_ += "\r\n" + name.toStdString() + ": " + value.toStdString();
    }
    state_ = kTransferResponse;
    lastLogged_.clear();
}

void QtHttpTransfer::Finished() {
    finished_ = true;
    // Any HTTP status is an answer; only a request that got none has failed.
    if (reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        TakeHeaders();
    else if (state_ == kTransferRequesting)
        state_ = kTransferFailed;
    // A handshake that failed for another reason than the certificate
    // (no common protocol, plain HTTP on the port) is logged too.
    if (state_ == kTransferFailed && refusal_ == CertificateProblem::kNone &&
        reply_->error() == QNetworkReply::SslHandshakeFailedError)
        Log(QStringLiteral("TLS: handshake with %1 failed: %2")
                .arg(HostAndPort(reply_->url()), reply_->errorString()));
}

void QtHttpTransfer::Log(const QString& line) {
    if (line == lastLogged_) return;
    lastLogged_ = line;
    qWarning().noquote() << line;
}

bool QtHttpTransfer::StillExecuting() const {
    // The answer is whole only when the reply has finished; until then the
    // body may still stall.
    return state_ == kTransferRequesting || (state_ == kTransferResponse && !finished_);
}

std::optional<std::string> QtHttpTransfer::GetChunk(std::size_t max) {
    if (state_ != kTransferResponse) return std::string();
    if (reply_->bytesAvailable() > 0) {
        if (max == 0) return std::nullopt;
        return reply_->read(static_cast<qint64>(max)).toStdString();
    }
    if (!finished_) return std::nullopt;
    state_ = kTransferClosed;
    return std::string();
}

void QtHttpTransfer::Cancel() {
    listener_.reset();
    if (reply_ != nullptr) {
        reply_->abort();
        reply_->deleteLater();
        reply_ = nullptr;
    }
    headers_.clear();
    finished_ = false;
    state_ = kTransferIdle;
    refusal_ = CertificateProblem::kNone;
}

}  // namespace dorva
