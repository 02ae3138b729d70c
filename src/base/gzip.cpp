/*
 * Packs and unpacks gzip data through one loop, Pump, which moves input and output in blocks of 64
 * KiB. Gzip and Gunzip differ in how they set up the stream, in the zlib step they pass and in the
 * limit. The guard is made only after a successful set-up and frees zlib's state on every way out.
 */
#include "base/gzip.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace vorna {
namespace {

// Adding 16 makes zlib use a gzip header and trailer in place of its own.
constexpr int kGzipWindowBits = MAX_WBITS + 16;
constexpr int kDefaultMemoryLevel = 8;
constexpr std::size_t kBlockSize = 1 << 16;

using StreamGuard = std::unique_ptr<z_stream, int (*)(z_stream*)>;

const Bytef* BytesOf(std::string_view text) {
    return reinterpret_cast<const Bytef*>(text.data());
}

/// Feeds `input` through `step`, which is inflate or deflate, until the stream ends. Output that
/// would pass `limit` is refused before it is stored, and the buffer grows by steps of our own, so
/// that refusing a stream never takes more memory than the limit.
std::optional<std::string> Pump(z_stream& stream, int (*step)(z_stream*, int),
                                std::string_view input, std::size_t limit) {
    std::vector<char> output;
    char block[kBlockSize];
    while (true) {
        const std::size_t offered = std::min(input.size(), kBlockSize);
        stream.next_in = BytesOf(input);
        stream.avail_in = static_cast<uInt>(offered);
        stream.next_out = reinterpret_cast<Bytef*>(block);
        stream.avail_out = kBlockSize;
        // Z_FINISH is given once the remaining input fits in one offer. Input only shrinks, so
        // later turns keep giving it, as deflate requires.
        const int status = step(&stream, offered == input.size() ? Z_FINISH : Z_NO_FLUSH);
        input.remove_prefix(offered - stream.avail_in);
        const std::size_t produced = kBlockSize - stream.avail_out;
        // The output never exceeds the limit, so this subtraction can't wrap around.
        if (produced > limit - output.size()) return std::nullopt;
        const std::size_t needed = output.size() + produced;
        if (needed > output.capacity()) {
            // With a limit of 100000 and a capacity of 65536, the next growth reserves 100000, not
            // 131072.
            output.reserve(std::min(std::max(needed, 2 * output.capacity()), limit));
        }
        output.insert(output.end(), block, block + produced);
        if (status == Z_STREAM_END) return std::string(output.begin(), output.end());
        // Z_BUF_ERROR with a full block only means that more output is waiting. With room left in
        // the block no progress is possible, as when the packed data is cut short.
        if (status != Z_OK && !(status == Z_BUF_ERROR && stream.avail_out == 0)) {
            return std::nullopt;
        }
    }
}

}  // namespace

std::string Gzip(std::string_view bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kDefaultMemoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::bad_alloc();
    }
    const StreamGuard guard(&stream, deflateEnd);
    return Pump(stream, deflate, bytes, std::string::npos).value();
}

std::optional<std::string> Gunzip(std::string_view packed, std::size_t limit) {
    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) throw std::bad_alloc();
    const StreamGuard guard(&stream, inflateEnd);
    return Pump(stream, inflate, packed, limit);
}

std::uint32_t Crc32(std::string_view bytes) {
    return static_cast<std::uint32_t>(crc32_z(0, BytesOf(bytes), bytes.size()));
}

}  // namespace vorna
