/*
 * Builds small WAV files in memory, saves them in a scratch directory and checks what the reader
 * makes of them. WaveFile describes a valid file, a test changes just the fields it is about, and
 * Contents turns the result into bytes. Read stores those bytes and returns a flat list in which
 * times and values alternate.
 */
#include "engine/devices/basic/sources/wave_file_input.h"

#include <gmock/gmock.h>

#include <sstream>

#include "engine/frontend/fatal_error.h"
#include "tests/support/scratch_directory.h"

namespace vorna::VORNA_SOLVER {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Lowest byte first, as RIFF stores numbers: 16384 in two bytes becomes 00 40. A count above 4
// would shift a 32-bit value too far.
std::string Bytes(unsigned value, int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += static_cast<char>(value >> (8 * i));
    return bytes;
}

struct WaveFile {
    unsigned tag = 1;
    unsigned channels = 2;
    unsigned rate = 44100;
    unsigned blockAlign = 4;
    unsigned bits = 16;
    std::string otherChunks;
    // Two interleaved stereo frames, (0, 16384) and (1, -32768), so a mix-up of channels shows.
    std::string samples = Bytes(0, 2) + Bytes(16384, 2) + Bytes(1, 2) + Bytes(0x8000, 2);
    // Raises only the declared length of the data chunk; no bytes are added.
    unsigned missingBytes = 0;

    std::string Contents() const {
        // The chunk length 18 must equal the fields after it: 2 + 2 + 4 + 4 + 2 + 2 + 2.
        return "RIFF" + Bytes(0, 4) + "WAVEfmt " + Bytes(18, 4) + Bytes(tag, 2) +
               Bytes(channels, 2) + Bytes(rate, 4) + Bytes(0, 4) + Bytes(blockAlign, 2) +
               Bytes(bits, 2) + Bytes(0, 2) + otherChunks + "data" +
               Bytes(samples.size() + missingBytes, 4) + samples;
    }
};

class WaveFileInputTest : public testing::Test {
protected:
    std::vector<Real> Read(const std::string& contents, int channel = 0) {
        directory_.Write("sound.wav", contents);
        return WaveFileInput({"v1", "sound", channel}, directory_.Path(), log_);
    }

    ScratchDirectory directory_;
    std::ostringstream text_;
    // Declared after text_, so the stream outlives the log that points to it.
    RunLog log_{&text_};
};

TEST_F(WaveFileInputTest, ReadsTheChosenChannelPastOtherChunks) {
    // Chunks are padded to an even length: 3 declared bytes take up 4. The s suffix keeps the
    // trailing zero, which a plain literal would lose.
    const std::string file = WaveFile{.otherChunks = "LIST" + Bytes(3, 4) + "odd\0"s}.Contents();
    // All four requests end at channel 1, but only 5 and -3 are logged, each in its own wording.
    for (const int channel : {1, -1, 5, -3}) {
        EXPECT_THAT(Read(file, channel), ElementsAre(0, 0.5, 1.0 / 44100, -1));
    }
    EXPECT_EQ(text_.str(),
              "Wave file v1: channel 5 requested, max is 1\n"
              "V1: channel 3 requested from wavefile sound, highest available channel number is 1,"
              " using channel 1 instead.\n");
}

TEST_F(WaveFileInputTest, ScalesEverySampleSize) {
    // Eight-bit samples are unsigned around 128 and scaled by 127, so 0 gives -128/127. Twelve
    // bits sit at the top of two bytes: 0xC000 is -16384, and -16384/32768 = -0.5.
    const std::tuple<unsigned, unsigned, Real> cases[] = {
        {8, 255, 1},        {8, 0, -128.0 / 127},  {8, 128, 0},
        {12, 0xC000, -0.5}, {24, 0xE00000, -0.25}, {32, 0x40000000, 0.5},
    };
    for (const auto& [bits, sample, value] : cases) {
        const unsigned size = (bits + 7) / 8;
        const WaveFile file{
            .channels = 1, .blockAlign = size, .bits = bits, .samples = Bytes(sample, size)};
        EXPECT_THAT(Read(file.Contents()), ElementsAre(0, value)) << bits << " bits";
    }
}

TEST_F(WaveFileInputTest, RefusesDamagedFiles) {
    // The first element names its type because the list's type is deduced from it. In the last, 2
    // channels of 8 bytes do fill the 16-byte frame, so only the sample size is at fault.
    for (const WaveFile& file : {WaveFile{.tag = 3},
                                 {.channels = 0},
                                 {.rate = 0},
                                 {.blockAlign = 0},
                                 {.blockAlign = 3},
                                 {.bits = 0},
                                 {.blockAlign = 16, .bits = 64}}) {
        EXPECT_THAT([&] { Read(file.Contents()); },
                    ThrowsMessage<EngineError>("V1: Bad wavefile format found in sound\n"));
    }
    const std::string whole = WaveFile{}.Contents();
    // Cuts the file at each length from empty to one byte short, so headers as well as samples are
    // broken off.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        EXPECT_THROW(Read(whole.substr(0, size)), EngineError) << size << " bytes";
    }
    EXPECT_THAT([&] { Read(WaveFile{.missingBytes = 0xF0000000}.Contents()); },
                ThrowsMessage<EngineError>(HasSubstr("Trouble reading data")));
    EXPECT_THAT(
        [&] {
            WaveFileInput({"v1", "absent"}, directory_.Path(), log_);
        },
        ThrowsMessage<EngineError>("V1: Could not open wavefile: absent\n"));
}

}  // namespace
}  // namespace vorna::VORNA_SOLVER
