#pragma once
// A request handler that records what reached it and answers with an echo;
// records whose "CO" is "SLOW" count as slow work.

#include <mutex>
#include <string>
#include <vector>

#include "foundations/tag_record.h"
#include "tracker/protocol/request_handler.h"

namespace dorva::tracker::test {

class EchoHandler : public RequestHandler {
public:
    bool IsSlow(std::string_view record) const override { return GetTag(record, "CO") == "SLOW"; }

    std::string Handle(std::string_view record, const RequestContext& context) override {
        std::lock_guard lock(mutex_);
        records_.emplace_back(record);
        peers_.push_back(context.peerAddress);
        return MakeTag("VTD", GetTag(record, "CO")) + MakeTag("SEEN", record);
    }

    std::vector<std::string> Records() const {
        std::lock_guard lock(mutex_);
        return records_;
    }
    std::vector<std::string> Peers() const {
        std::lock_guard lock(mutex_);
        return peers_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> records_;
    std::vector<std::string> peers_;
};

}  // namespace dorva::tracker::test
