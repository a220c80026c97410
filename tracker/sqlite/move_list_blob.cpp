/*
 * Packs a list of ints into a byte string of four bytes each, lowest byte first, and unpacks such
 * a string back into the same ints. For example, 258 becomes the bytes 02 01 00 00.
 */
#include "tracker/sqlite/move_list_blob.h"

#include <cstdint>

#include "tracker/store/store.h"

namespace dorva::tracker {

namespace {
constexpr std::size_t kBytesPerMove = 4;
}

std::string PackMoves(const std::vector<int>& moves) {
    std::string blob;
    blob.reserve(moves.size() * kBytesPerMove);
    for (int move : moves) {
        const auto bits = static_cast<std::uint32_t>(move);
        for (std::size_t byte = 0; byte < kBytesPerMove; ++byte) {
            blob.push_back(static_cast<char>((bits >> (8 * byte)) & 0xFF));
        }
    }
    return blob;
}

std::vector<int> UnpackMoves(std::string_view blob) {
    // A length that is not a multiple of four, such as 6 bytes, cannot be split into whole moves,
    // so it is refused rather than cut short. An empty blob gives an empty list.
    if (blob.size() % kBytesPerMove != 0) throw StoreError("damaged move list in a stored result");
    std::vector<int> moves;
    moves.reserve(blob.size() / kBytesPerMove);
    for (std::size_t at = 0; at < blob.size(); at += kBytesPerMove) {
        std::uint32_t bits = 0;
        for (std::size_t byte = 0; byte < kBytesPerMove; ++byte) {
            // The cast through unsigned char keeps a byte such as 0x80 from being sign-extended,
            // which would set all the upper bits of the result.
            bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(blob[at + byte])) << (8 * byte);
        }
        moves.push_back(static_cast<int>(bits));
    }
    return moves;
}

}  // namespace dorva::tracker
