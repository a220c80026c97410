/*
 * Looks up request fields in its tag record; Has tells a present empty field from an absent one.
 */
#include "tracker/protocol/service_request.h"

#include "foundations/tag_record.h"

namespace dorva::tracker {

std::string ServiceRequest::Get(std::string_view key) const {
    return GetTag(record, key);
}

bool ServiceRequest::Has(std::string_view key) const {
    return FindTag(record, key).has_value();
}

}  // namespace dorva::tracker
