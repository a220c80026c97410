#pragma once
// A program folder in a temporary folder, as the client leaves it for the
// updater: "dorva", a package under either of its names and the update's
// record "update.dat" with "LENGTH" and "SIG".

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "foundations/db_file.h"
#include "foundations/protocol.h"
#include "tests/support/temp_dir.h"
#include "tests/updater/signing_key.h"

namespace dorva::test {

class ProgramFolder {
public:
    const std::string& Path() const { return dir_.Path(); }
    std::string File(std::string_view name) const { return dir_.File(std::string(name)); }
    bool Exists(std::string_view name) const { return std::filesystem::exists(File(name)); }
    std::string Read(std::string_view name) const { return TempDir::Read(File(name)); }

    void Put(std::string_view name, const std::string& bytes, mode_t mode = 0644) const {
        TempDir::Write(File(name), bytes);
        ::chmod(File(name).c_str(), mode);
    }

    // "update.dat" as the client's download writes it.
    void WriteRecord(const std::string& length, const std::string& signatureHex) const {
        DbStore store(File("dorva.ddb"));
        const std::string record = File(handover::kRecord);
        if (store.DbWriteMany({{handover::kLength, length}, {handover::kSignature, signatureHex}}, record))
            throw std::runtime_error("cannot write " + record);
    }

    // The package under `name` with a record that vouches for it.
    void PutSignedPackage(std::string_view name, const std::string& bytes, const SigningKey& key) const {
        Put(name, bytes);
        WriteRecord(std::to_string(bytes.size()), key.SignHex(bytes));
    }

private:
    TempDir dir_;
};

}  // namespace dorva::test
