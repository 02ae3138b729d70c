// Writes seeds for the formats of which the source tree holds no samples: binary symbols made from
// the stock symbols, part libraries, sound files, release lists, and the waveform files of the
// netlist seeds. Usage: make_seeds <seed directory>, which gets a folder per fuzz target.

#include <cstdio>
#include <cstring>

#include "base/file.h"
#include "base/gzip.h"
#include "engine/run/run_engine.h"
#include "schematic/model/files/binary_symbol.h"
#include "schematic/model/files/symbol_text.h"
#include "tests/fuzz/fuzz_support.h"
#include "text_and_parts/library/parts/part_archive.h"
#include "update/release/checksums.h"
#include "update/release/release_log.h"

namespace vorna {
namespace {
namespace fs = std::filesystem;

const fs::path kSource = VORNA_SOURCE_DIR;

void WriteSeed(const fs::path& directory, const std::string& name, std::string_view bytes) {
    fs::create_directories(directory);
    SaveFile(directory / name, bytes);
}

void WriteBinarySymbols(const fs::path& seeds) {
    fuzz::SchematicWorld world;
    for (const fs::directory_entry& entry : fs::directory_iterator(kSource / "lib/sym")) {
        const std::optional<SymbolDef> symbol = ReadSymbolFile(entry.path(), world.Context());
        // A symbol that cannot be read, or that has no binary form, yields no seed and does not
        // stop the others.
        const std::optional<std::string> bytes = symbol ? WriteBinarySymbol(*symbol) : std::nullopt;
        if (bytes)
            WriteSeed(seeds / "binary_symbol", entry.path().stem().string() + ".sym", *bytes);
    }
}

void WritePartLibraries(const fs::path& seeds) {
    // The first record fills most fields, while the second leaves several at their defaults, so
    // the seeds hold both full and sparse parts.
    const PartRecord records[] = {
        {.manufacturer = "Maker",
         .partNumber = "C0805-104",
         .type = "X7R",
         .value = 100e-9f,
         .voltageRating = 50,
         .currentRating = 1,
         .tolerance = 0.1f,
         .seriesResistance = 0.02f,
         .seriesInductance = 1e-9f,
         .partsPerPackage = 1},
        {.manufacturer = "Other",
         .partNumber = "L-22u",
         .value = 22e-6f,
         .currentRating = 2.5f,
         .seriesResistance = 0.05f,
         .parallelCapacitance = 5e-12f,
         .mtbf = 1e6f},
    };
    const std::pair<PartKind, const char*> kinds[] = {{PartKind::Capacitor, "parts.cap"},
                                                      {PartKind::Inductor, "parts.ind"},
                                                      {PartKind::FerriteBead, "parts.bead"},
                                                      {PartKind::Resistor, "parts.res"}};
    // The same two records are encoded once for each kind, whether or not their values suit it;
    // only the kind and the file name differ.
    for (const auto& [kind, name] : kinds) {
        WriteSeed(seeds / "part_archive", name, EncodePartArchive(kind, records));
    }
}

/// A PCM file of `frames` frames, each of `channels` samples of `bits` bits.
std::string SoundFile(int channels, int bits, int frames) {
    // Writes the lowest `bytes` bytes of the value, least significant first, as RIFF wants them:
    // 8000 in four bytes is 40 1F 00 00 in hexadecimal.
    const auto le = [](std::uint32_t value, int bytes) {
        std::string text;
        for (int i = 0; i < bytes; ++i) text += static_cast<char>(value >> (8 * i));
        return text;
    };
    // The bytes of one frame, 4 for 16-bit stereo and 6 for 24-bit stereo. Bits must be a multiple
    // of 8, as the samples are written in whole bytes.
    const int blockAlign = channels * bits / 8;
    std::string samples;
    for (int frame = 0; frame < frames; ++frame) {
        for (int channel = 0; channel < channels; ++channel) {
            // A ramp with an offset between channels. Narrow samples keep only the low bytes: at 8
            // bits, frame 1 stores 1000 as E8.
            samples += le(static_cast<std::uint32_t>(frame * 1000 + channel * 77), bits / 8);
        }
    }
    // The 36 counts the header bytes after the RIFF size field: 4 for "WAVE", 24 for the format
    // chunk and 8 for the head of the data chunk. 16 frames of 16-bit stereo hold 64 bytes of
    // samples, so the field says 100.
    return "RIFF" + le(36 + samples.size(), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) +
           le(channels, 2) + le(8000, 4) + le(8000 * blockAlign, 4) + le(blockAlign, 2) +
           le(bits, 2) + "data" + le(samples.size(), 4) + samples;
}

void WriteSoundFiles(const fs::path& seeds) {
    WriteSeed(seeds / "sound_file", "mono8.wav", SoundFile(1, 8, 16));
    WriteSeed(seeds / "sound_file", "stereo16.wav", SoundFile(2, 16, 16));
    WriteSeed(seeds / "sound_file", "stereo24.wav", SoundFile(2, 24, 8));
}

void WriteReleaseLists(const fs::path& seeds) {
    ReleaseTable table;
    for (const char* name : {"lib/sym/res.asy", "lib/sym/cap.asy", "lib/cmp/standard.dio"}) {
        const std::string bytes = ReadFile(kSource / name);
        std::string path = std::string(".\\") + name;
        // Turns ".\lib/sym/res.asy" into ".\lib\sym\res.asy", while the file itself is read by the
        // name with forward slashes.
        std::ranges::replace(path, '/', '\\');
        // The checksums are of the plain bytes, and only the size is that of the compressed form.
        table.push_back(
            {.path = path, .checksums = ChecksumFile(bytes), .compressedSize = Gzip(bytes).size()});
    }
    // Marks just the last entry, so the list shows both states of the flag.
    table.back().readOnly = true;
    const std::string text = WriteReleaseLog(table);
    WriteSeed(seeds / "release_list", "release.log", text);
    WriteSeed(seeds / "release_list", "release.log.gz", Gzip(text));
}

/// Runs the netlist seeds and keeps the waveform file of each.
void WriteWaveformFiles(const fs::path& seeds) {
    // The folder `netlist` must already exist under the seed directory, since iterating over a
    // missing one throws.
    for (const fs::directory_entry& entry : fs::directory_iterator(seeds / "netlist")) {
        // The engine gets a copy in the scratch directory, so that the folder being iterated is
        // not the one it runs in.
        const fs::path copy =
            fuzz::WriteInput("run" / entry.path().filename(), ReadFile(entry.path()));
        EngineSettings settings;
        settings.frontEnd.librarySearchDir = kSource / "lib/cmp";
        settings.frontEnd.subcircuitSearchDir = kSource / "lib/sub";
        const RunRequest request = RunRequest::ForNetlist(copy, std::move(settings));
        EngineHost host;
        RunControl control;
        const RunResult result = normal::EngineMain(request, host, control);
        // The flag is tested first because `file_size` throws when there is no file. Waveforms of
        // 200,000 bytes or more are left out, which keeps the seeds small.
        if (result.wroteWaveforms && fs::file_size(request.waveformFile) < 200'000) {
            WriteSeed(seeds / "raw", request.waveformFile.filename().string(),
                      ReadFile(request.waveformFile));
        }
    }
}

}  // namespace
}  // namespace vorna

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed directory>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path seeds = argv[1];
    vorna::WriteBinarySymbols(seeds);
    vorna::WritePartLibraries(seeds);
    vorna::WriteSoundFiles(seeds);
    vorna::WriteReleaseLists(seeds);
    // Unlike the steps before it, this one needs seeds that are already there, the netlists.
    // Coming last, it leaves the other seeds written even if it throws.
    vorna::WriteWaveformFiles(seeds);
    return 0;
}
