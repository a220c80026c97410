#pragma once
// One request as the command handlers see it: already checked, signature
// included.

#include <string>
#include <string_view>

namespace dorva::tracker {

struct ServiceRequest {
    std::string_view record;
    std::string co;       // as received, with the slot digits
    std::string command;  // without them
    std::string chck;     // always three characters
    std::string unm;
    std::string cst;
    std::string cstHash;  // HashSecret(cst), made before the lock is taken
    std::string address;
    bool admitted = false;  // taken by Admit, which has already checked for password guessing

    std::string Get(std::string_view key) const;
    bool Has(std::string_view key) const;
};

}  // namespace dorva::tracker
