/*
 * Reads the site's files whole into memory at start and reports any failure as std::runtime_error.
 * The package is read before its signature, so a missing package is reported before a missing
 * signature.
 */
#include "tracker/http/site_content.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace dorva::tracker {
namespace {

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    // The file is read in binary mode, so the bytes are kept exactly, with no line-ending
    // translation.
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw std::runtime_error("cannot read " + path);
    return bytes;
}

std::string Trimmed(const std::string& text) {
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), isSpace);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
    // Text made only of white space leaves `first` past `last` and gives an empty string; "  ab\n"
    // gives "ab".
    return first < last ? std::string(first, last) : std::string();
}

}  // namespace

UpdatePackage LoadPackage(const std::string& path) {
    UpdatePackage package;
    package.bytes = std::make_shared<const std::string>(ReadWholeFile(path));
    const std::string signaturePath = path + ".sig";
    package.signatureHex = Trimmed(ReadWholeFile(signaturePath));
    const bool hex = std::all_of(package.signatureHex.begin(), package.signatureHex.end(),
                                 [](unsigned char c) { return std::isxdigit(c) != 0; });
    // 128 hex digits hold 64 bytes, which is the size of an Ed25519 signature.
    if (package.signatureHex.size() != 128 || !hex) {
        throw std::runtime_error(signaturePath + " does not hold an Ed25519 signature in hex");
    }
    return package;
}

std::string LoadPrograms(const std::string& path) {
    return ReadWholeFile(path);
}

}  // namespace dorva::tracker
