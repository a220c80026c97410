// Private messages: posting and deleting; delivery rides on every reply.

#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "tracker/protocol/commands.h"
#include "tracker/protocol/request_handler.h"
#include "tracker/protocol/service_state.h"

namespace dorva::tracker {

std::string PostMessage(ServiceState& state, const ServiceRequest& request) {
    const auto recipient = state.identities.IdentityOf(request.Get(key::kRecipient));
    if (!recipient) return state.WithNews(state.Error(request, value::kNoUser), request);
    // Refused as a failed task: the client keeps the text in its window and
    // turns the connection light red, where an "ERROR" it would show nothing.
    if (!state.WithinRate("messages", request, state.messagesByAddress, &state.messagesBySession)) {
        return BusyRecord();
    }
    const auto message = state.mail.Post(request.unm, recipient->name, request.Get(key::kMessageBody));
    if (!message) return state.StoreFailure(request);
    return state.WithNews(state.Start(request) + MakeTag(key::kCommand, value::kOk) +
                              MakeTag(key::kAdded, message->text) + MakeTag(key::kDateTime, message->date),
                          request);
}

std::string DeleteMessage(ServiceState& state, const ServiceRequest& request) {
    switch (state.mail.Delete(request.Get(key::kDeleteId), request.unm)) {
        case Mail::Deleted::NotFound:
            return state.WithNews(state.Error(request, value::kNoMessage), request);
        case Mail::Deleted::StoreFailed:
            return state.StoreFailure(request);
        case Mail::Deleted::Yes:
            break;
    }
    return state.WithNews(state.Start(request), request);
}

}  // namespace dorva::tracker
