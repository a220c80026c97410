/*
 * Gunzip inflates a gzip body with zlib and throws unless the input was exactly one complete
 * member. A truncated body or bytes after the member therefore fail the test, where partial output
 * might otherwise be compared.
 */
#pragma once
// Inflates a gzip body as a client does, to check what the server sent.

#include <zlib.h>

#include <stdexcept>
#include <string>

namespace dorva::tracker::test {

inline std::string Gunzip(const std::string& data) {
    z_stream stream{};
    // Window bits 15 + 16 make zlib expect a gzip header and trailer instead of a zlib wrapper.
    if (inflateInit2(&stream, 15 + 16) != Z_OK) throw std::runtime_error("inflateInit2");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    std::string out;
    int result = Z_OK;
    // Each pass supplies a fresh 16 KiB output chunk. inflate keeps returning Z_OK while it makes
    // progress, and ends the loop with Z_STREAM_END or with an error such as Z_BUF_ERROR when the
    // input stops short.
    while (result == Z_OK) {
        char chunk[16384];
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - stream.avail_out);
    }
    // Input left over after the stream end means a second member or trailing garbage, which is
    // refused as well.
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!whole) throw std::runtime_error("not one whole gzip member");
    return out;
}

}  // namespace dorva::tracker::test
