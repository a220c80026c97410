#pragma once
// gzip for replies: whether a client takes it, and the compression itself.

#include <cstddef>
#include <string>
#include <string_view>

namespace dorva::tracker {

// True when an Accept-Encoding value admits gzip: "gzip" (or "x-gzip") or
// "*" with a weight above zero, and gzip not refused by name ("gzip;q=0").
bool AcceptsGzip(std::string_view acceptEncoding);

// `data` as one gzip member at zlib's `level` (1 fastest .. 9 smallest).
std::string GzipCompress(std::string_view data, int level);

}  // namespace dorva::tracker
