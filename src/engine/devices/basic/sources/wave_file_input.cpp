/*
 * Turns one channel of a PCM sound file into time and value pairs. The whole file is read into one
 * string, and ParseSound walks its chunks and returns views into that string, so the string must
 * outlive the parsed sound. ParseSound also checks the format fields on which the later divisions,
 * shifts and offsets depend. ChooseChannel then brings the requested channel into range before the
 * frames are converted.
 */
#include "engine/devices/basic/sources/wave_file_input.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "base/file.h"
#include "base/path.h"
#include "engine/frontend/fatal_error.h"
#include "engine/frontend/names.h"

namespace vorna::VORNA_SOLVER {
namespace {

constexpr std::size_t kRiffHeaderSize = 12;
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kFormatSize = 16;
constexpr std::uint32_t kPcmTag = 1;

// The bytes 0x44 0xAC give 0xAC44, or 44100. The cast to unsigned keeps bytes of 0x80 and above
// from being sign-extended. At most four bytes may be passed, since more would shift past the 32
// bits.
std::uint32_t LittleEndian(std::string_view bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        value |= std::uint32_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    }
    return value;
}

struct Chunk {
    std::string_view id;
    std::string_view data;
    bool isCutShort = false;
};

/// Takes a chunk, and the pad byte after one of odd size, off the front of `rest`.
std::optional<Chunk> NextChunk(std::string_view& rest) {
    if (rest.size() < kChunkHeaderSize) return std::nullopt;
    const std::size_t size = LittleEndian(rest.substr(4, 4));
    // `substr` stops at the end of the file, so a chunk that declares more than is left gets
    // shorter data and is marked as cut short.
    const std::string_view data = rest.substr(kChunkHeaderSize, size);
    const Chunk chunk{rest.substr(0, 4), data, data.size() < size};
    // A chunk of 5 bytes takes 8 + 5 + 1 = 14. The minimum covers a cut chunk or a last pad byte
    // that is absent.
    rest.remove_prefix(std::min(rest.size(), kChunkHeaderSize + size + size % 2));
    return chunk;
}

struct Sound {
    std::uint32_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t frameSize = 0;   ///< In bytes.
    std::uint32_t sampleSize = 0;  ///< In bytes.
    Chunk samples;

    // A nonzero `frameSize` is needed to count the frames, a sample of one to four bytes for the
    // shifts in Sample, and the last condition keeps each channel inside its frame.
    bool IsConsistent() const {
        return channels > 0 && sampleRate > 0 && sampleSize >= 1 && sampleSize <= 4 &&
               frameSize >= channels * sampleSize;
    }

    /// Samples of one byte are unsigned; longer ones are signed fractions of full scale.
    Real Sample(std::size_t frame, int channel) const {
        const std::uint32_t bits =
            LittleEndian(samples.data.substr(frame * frameSize + channel * sampleSize, sampleSize));
        // 1 becomes -1, 128 becomes 0 and 255 becomes 1; a byte of 0 lies slightly below -1.
        if (sampleSize == 1) return (static_cast<Real>(bits) - 128) / 127;
        // The shift moves the sample's sign bit to the top of the 32 bits, so one scale fits each
        // size. The 16-bit sample 0x4000 becomes 0.5 and 0x8000 becomes -1.
        return static_cast<std::int32_t>(bits << (32 - 8 * sampleSize)) * Real{0x1p-31};
    }
};

std::optional<Sound> ParseSound(std::string_view file) {
    if (file.size() < kRiffHeaderSize || !file.starts_with("RIFF") || file.substr(8, 4) != "WAVE") {
        return std::nullopt;
    }
    file.remove_prefix(kRiffHeaderSize);

    // The format has to be the first chunk; other chunks between it and the data are skipped
    // below.
    const std::optional<Chunk> format = NextChunk(file);
    if (!format || format->id != "fmt " || format->data.size() < kFormatSize) return std::nullopt;
    const auto field = [&](int at, int size) {
        return LittleEndian(format->data.substr(at, size));
    };
    // Bits are rounded up to whole bytes, so 12-bit samples take two.
    Sound sound{.channels = field(2, 2),
                .sampleRate = field(4, 4),
                .frameSize = field(12, 2),
                .sampleSize = (field(14, 2) + 7) / 8};
    if (field(0, 2) != kPcmTag || !sound.IsConsistent()) return std::nullopt;

    while (const std::optional<Chunk> chunk = NextChunk(file)) {
        if (chunk->id != "data") continue;
        sound.samples = *chunk;
        return sound;
    }
    return std::nullopt;
}

std::optional<std::string> ReadSoundFile(std::string_view name, const fs::path& directory) {
    const fs::path path = IsAbsolutePath(name) ? PathFromText(name) : JoinPath(directory, name);
    std::optional<fs::path> found = FindFile(path);
    // The extension is appended, not exchanged: "tone.v2" is tried as "tone.v2.wav".
    if (!found) found = FindFile(fs::path(path) += ".wav");
    if (!found) return std::nullopt;
    try {
        return ReadFile(*found);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

// The result lies between 0 and `channels` - 1, as Sample needs. A number above the highest
// becomes the highest. A negative one loses its sign and wraps: with two channels -1 gives 1
// without a note, and -3 gives 1 with one.
int ChooseChannel(const WaveFileRequest& request, int channels, RunLog& log) {
    const int highest = channels - 1;
    if (request.channel > highest) {
        log.LogPrintf("Wave file %s: channel %d requested, max is %d\n", request.instance,
                      request.channel, highest);
        return highest;
    }
    const long long wanted = std::llabs(request.channel);
    const int channel = static_cast<int>(wanted % channels);
    if (channel != wanted) {
        log.LogPrintf(
            "%s: channel %d requested from wavefile %s, highest available channel number is %d,"
            " using channel %d instead.\n",
            DisplayInstanceName(request.instance), wanted, request.fileName, highest, channel);
    }
    return channel;
}

}  // namespace

std::vector<Real> WaveFileInput(const WaveFileRequest& request, const fs::path& directory,
                                RunLog& log) {
    const std::string shown = DisplayInstanceName(request.instance);
    const std::optional<std::string> file = ReadSoundFile(request.fileName, directory);
    if (!file) FatalError("%s: Could not open wavefile: %s\n", shown, request.fileName);

    const std::optional<Sound> sound = ParseSound(*file);
    if (!sound) FatalError("%s: Bad wavefile format found in %s\n", shown, request.fileName);
    if (sound->samples.isCutShort) {
        FatalError("%s: Trouble reading data from wavefile %s", shown, request.fileName);
    }

    const int channel = ChooseChannel(request, static_cast<int>(sound->channels), log);
    // The division drops an incomplete last frame: 10 bytes in frames of 4 give 2.
    const std::size_t frames = sound->samples.data.size() / sound->frameSize;
    std::vector<Real> table;
    table.reserve(2 * frames);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        // Computed from the frame number, so that rounding doesn't add up over a long file.
        table.push_back(static_cast<Real>(frame) / sound->sampleRate);
        table.push_back(sound->Sample(frame, channel));
    }
    return table;
}

}  // namespace vorna::VORNA_SOLVER
