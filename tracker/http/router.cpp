/*
 * Maps a method and target to a reply. The target's size and the method are checked first, then
 * the path picks the handler. Records whose handling is slow come back as deferred work rather
 * than a reply, and a shared Place object holds their queue place and gives it back exactly once,
 * whether the work runs or is discarded.
 */
#include "tracker/http/router.h"

#include <memory>
#include <string>
#include <utility>

#include "foundations/files.h"
#include "tracker/http/archive_pages.h"
#include "tracker/http/maker_pages.h"
#include "tracker/http/target.h"

namespace dorva::tracker {
namespace {

HttpReply RecordReply(std::string record) {
    HttpReply reply = TextReply(200, kRecordContentType, std::move(record));
    reply.headers.emplace_back("Cache-Control", "no-store");
    return reply;
}

}  // namespace

Router::Router(RequestHandler& handler, SiteContent site) : handler_(handler), site_(std::move(site)) {}

Router::Routed Router::Route(std::string_view method, std::string_view target,
                             const RequestContext& context) const {
    // The length check comes before the method check, so an overlong target gets 414 whatever its
    // method.
    if (target.size() > kMaxTargetLength) return {StatusReply(414), {}};
    if (method != "GET") {
        HttpReply reply = StatusReply(405);
        reply.headers.emplace_back("Allow", "GET");
        return {std::move(reply), {}};
    }
    const Target parts = SplitTarget(target);
    if (parts.path == "/tracker.php") return RouteRecord(parts.query, context);
    if (parts.path == "/health") return {TextReply(200, "text/plain; charset=utf-8", "OK"), {}};
    if (parts.path == "/update.exe") return {PackageReply(), {}};
    if (parts.path == "/zelvarsoft.php") return {MakerReply(parts.query, site_.programs), {}};
    // Matches "/games" and paths under "/games/", but not "/gamesx"; when no archive is
    // configured, these fall through to 404.
    if ((parts.path == "/games" || parts.path.starts_with("/games/")) && site_.archive != nullptr)
        return {ArchiveReply(parts.path, *site_.archive), {}};
    return {StatusReply(404), {}};
}

Router::Routed Router::RouteRecord(std::string_view query, const RequestContext& context) const {
    const auto encoded = QueryValue(query, "REQUEST");
    std::string record;
    // A missing or undecodable REQUEST still gets a 200 reply, carrying an error record rather
    // than an HTTP error status.
    if (!encoded || !PercentDecode(*encoded, record)) return {RecordReply(BadRequestRecord()), {}};
    if (!handler_.IsSlow(record)) return {RecordReply(handler_.Handle(record, context)), {}};
    // A reply from Admit is sent at once, and no work is queued.
    if (auto reply = handler_.Admit(record, context)) return {RecordReply(std::move(*reply)), {}};
    // The place in the queue goes back as soon as the reply is made, before
    // it is sent; or when the work is dropped unrun (a stopping server).
    class Place {
    public:
        explicit Place(RequestHandler& handler) : handler_(handler) {}
        ~Place() { GiveBack(); }
        std::string Handle(std::string_view record, const RequestContext& context) {
            std::string reply = handler_.Handle(record, context);
            GiveBack();
            return reply;
        }

    private:
        void GiveBack() {
            // std::exchange ensures the place is released only once, even though both Handle and
            // the destructor call this.
            if (std::exchange(held_, false)) handler_.ReleasePlace();
        }
        RequestHandler& handler_;
        bool held_ = true;
    };
    // The place is held by a shared pointer because the work is a copyable std::function. It is
    // destroyed with the last copy of the work, which gives the place back even if Handle never
    // ran.
    const auto place = std::make_shared<Place>(handler_);
    RequestContext admitted = context;
    admitted.admitted = true;
    return {{}, [place, record = std::move(record), admitted] {
                return RecordReply(place->Handle(record, admitted));
            }};
}

HttpReply Router::PackageReply() const {
    if (!site_.package) return StatusReply(404);
    HttpReply reply;
    reply.contentType = "application/octet-stream";
    // The body pointer is shared, not copied, so every download sends the same bytes that were
    // loaded at start.
    reply.sharedBody = site_.package->bytes;
    reply.headers.emplace_back("X-Package-Signature", site_.package->signatureHex);
    return reply;
}

}  // namespace dorva::tracker
