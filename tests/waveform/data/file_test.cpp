/*
 * Writes waveform files to a scratch directory, reads them back and compares the values, across
 * binary, text, real and complex layouts. Damaged, cut, growing and oversized files have to end in
 * whole rows or a message. The conversion to fast access must keep the values on success and the
 * original bytes on failure. The compression tests need no file: they pass rows through the
 * compressor into a data set and interpolate there to measure the error.
 */
#include <sys/resource.h>

#include <csignal>
#include <thread>

#include "base/path.h"
#include "tests/waveform/data/sample_data.h"
#include "waveform/data/file/fast_access.h"
#include "waveform/data/file/row_compressor.h"

namespace vorna {
namespace {

using testing::HasSubstr;

/// Eighths, which floats and text both hold exactly.
Values CountingRows(const RawHeader& header, std::size_t rowCount) {
    // Value i is i / 8, so the abscissa rises from row to row and each value tells its own
    // position. In a complex row the second number is the abscissa's imaginary part and is kept at
    // 0: three variables take six numbers, starting 0, 0, 0.25, 0.375.
    Values rows(rowCount * header.RowWidth());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = header.flags.complex && i % header.RowWidth() == 1 ? 0 : i / 8.0;
    }
    return rows;
}

// Returns the values in the order in which `WriteRows` takes them, with the imaginary part after
// each real one, so the result can be compared with the input directly.
Values ReadRows(const fs::path& path) {
    RawDataset dataset(path);
    dataset.LoadAll();
    Values rows;
    for (std::size_t row = 0; row < dataset.RowCount(); ++row) {
        for (std::size_t variable = 0; variable < dataset.Variables().size(); ++variable) {
            rows.push_back(dataset.ValueAt(variable, row));
            if (dataset.IsComplex()) rows.push_back(dataset.ComplexValueAt(variable, row).imag());
        }
    }
    return rows;
}

RawHeader ThreeVariables(RawFlags flags = {}) {
    return MakeHeader(kTransientPlot, {"time", "V(a)", "I(R1)"}, flags);
}

const RawFlags kLayouts[] = {{},
                             {.doublePrecision = true},
                             {.ascii = true},
                             {.complex = true},
                             {.complex = true, .ascii = true}};

/// While it lives, no file of this process can grow beyond the limit.
class FullDisk {
public:
    // A write past the limit raises SIGXFSZ, which by default ends the process. Ignoring it turns
    // the event into an ordinary failed write that the code under test can report. Both the signal
    // handling and the limit hold for the whole process, so other threads feel them too.
    explicit FullDisk(rlim_t limit) : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Just the soft limit is lowered. The hard limit stays as it was, since an unprivileged
        // process could not raise it again in the destructor.
        const rlimit lowered{limit, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, handler_);
    }

private:
    void (*handler_)(int);
    rlimit saved_;
};

class WaveformFile : public testing::Test {
protected:
    // `path_` is built from `scratch_`, so `scratch_` has to stay declared first.
    ScratchDirectory scratch_;
    fs::path path_ = scratch_ / "run.raw";
};

TEST_F(WaveformFile, HasTheDocumentedTextAndReadsItBack) {
    RawHeader header =
        MakeHeader(kNoisePlot, {"frequency", "V(onoise)"},
                   {.scale = AbscissaScale::Logarithmic, .stepped = true, .ascii = true});
    header.date = "today";
    header.offset = 0.5;
    header.outputNodes = {"out", "ref"};
    header.baudRate = 1000;
    header.eyeDelay = 0.25;
    header.backannotations = {{"u1", {"in", "out"}}};
    const std::string expected =
        "Title: sample\nDate: today\nPlotname: Noise Spectral Density - (V/Hz\xBD or A/Hz\xBD)\n"
        "Flags: real forward log stepped\nNo. Variables: 2\nNo. Points:            1\n"
        "Offset:    5.0000000000000000e-01\nOutput: out ref\nBaudrate: 1000\nDelay: 0.25\n"
        "Command: Ambrelune Corporation Wendril\nBackannotation: u1 in out\nVariables:\n"
        "\t0\tfrequency\tfrequency\n\t1\tV(onoise)\tvoltage\nValues:\n"
        "0\t\t1.000000000000000e+00\n\t2.000000000000000e+00\n";
    EXPECT_EQ(ReadFile(WriteRows(path_, header, {1, 2})), expected);

    // The same file with CRLF line ends and an unknown header line has to read as if neither were
    // there: writing it out again gives the expected bytes exactly.
    const std::string foreign = WithCrLf(ReplaceAll(expected, "Command:", "Unknown: 1\nCommand:"));
    const RawDataset dataset(scratch_.Write("foreign.raw", foreign));
    EXPECT_EQ(ReadFile(WriteRows(path_, dataset.Header(), ReadRows(dataset.Path()))), expected);
}

TEST_F(WaveformFile, EveryLayoutReadsBackTheSame) {
    for (const RawFlags& flags : kLayouts) {
        const RawHeader header = ThreeVariables(flags);
        const Values rows = CountingRows(header, flags.ascii ? 4000 : 20000);
        EXPECT_TRUE(ReadRows(WriteRows(path_, header, rows)) == rows);
    }
}

TEST_F(WaveformFile, LoadsOnlyWhatIsAskedForFromWideRows) {
    std::vector<std::string> names{"time"};
    while (names.size() < 2000) names.push_back(fmt::format("V({})", names.size()));
    // The names are numbered so that V(n) is variable n. Row 2 of V(1502) is then value 2 * 2000 +
    // 1502 = 5502 of the file. Variable 1501 lies between the two requested ones and must stay
    // unloaded all the same.
    const RawHeader header = MakeHeader(kTransientPlot, names);
    RawDataset dataset(WriteRows(path_, header, CountingRows(header, 3)));
    std::string status;
    LoadNeededVariables(dataset, std::vector<std::size_t>{1500, 1502},
                        [&](auto text) { status = text; });
    EXPECT_EQ(status, "Loading V(1500), V(1502)");
    EXPECT_EQ(dataset.ValueAt(1502, 2), 5502 / 8.0);
    EXPECT_FALSE(dataset.IsLoaded(1501));
}

TEST_F(WaveformFile, CutAtAnyByteGivesWholeRowsOrAMessage) {
    for (const RawFlags& flags : kLayouts) {
        const RawHeader header = ThreeVariables(flags);
        const Values rows = CountingRows(header, 3);
        const std::size_t size = fs::file_size(WriteRows(path_, header, rows));
        std::set<std::size_t> rowCounts;
        // The cuts run from size - 1 down to 0, as each one shortens the file left by the one
        // before. Going upwards, `resize_file` would pad the file with zeros instead of bringing
        // the lost bytes back.
        for (std::size_t cut = size; cut-- > 0;) {
            fs::resize_file(path_, cut);
            // A `WaveformError` is an accepted outcome and is swallowed here; an exception of
            // another type still fails the test.
            ErrorOf([&] {
                const Values read = ReadRows(path_);
                EXPECT_EQ(read, Values(rows.begin(), rows.begin() + read.size()));
                rowCounts.insert(read.size() / header.RowWidth());
            });
        }
        // Three rows must not appear, although the first cut takes a single byte. In a text file
        // that byte is the final line end, without which the last number may itself be cut short.
        EXPECT_THAT(rowCounts, testing::ElementsAre(0, 1, 2));
    }
}

TEST_F(WaveformFile, CountsInTheHeaderAreNotTrusted) {
    const Values rows = CountingRows(ThreeVariables(), 3);
    const std::string bytes = ReadFile(WriteRows(path_, ThreeVariables(), rows));
    // The pattern with three blanks before the 3 matches the padded count of points but not `No.
    // Variables: 3`, which has one blank.
    const auto readWith = [&](std::string_view text, std::string_view from, std::string_view to) {
        return ReadRows(scratch_.Write("lie.raw", ReplaceAll(text, from, to)));
    };
    for (const char* count : {" 999999999999999\n", " -1\n", " 0\n"}) {
        // In a row-by-row file the size of the data decides the number of rows, so a count that is
        // too large, negative or zero changes nothing.
        EXPECT_EQ(readWith(bytes, "   3\n", count), rows);
    }
    EXPECT_THAT(ErrorOf([&] { readWith(bytes, "Variables: 3", "Variables: 4000000000"); }),
                HasSubstr("lists 3"));
    EXPECT_THAT(ErrorOf([&] { readWith(bytes, "Title", "Hello"); }),
                HasSubstr("not a waveform file"));
    // After conversion the count of points does matter, and one that disagrees with the size is
    // refused rather than corrected.
    ASSERT_EQ(ConvertToFastAccess(path_), std::nullopt);
    EXPECT_THAT(ErrorOf([&] { readWith(ReadFile(path_), "   3\n", " 999999999999\n"); }),
                HasSubstr("does not match"));
}

TEST_F(WaveformFile, IsReadableWhileItGrowsAndAfterItIsReplaced) {
    RawWriter writer(path_, ThreeVariables());
    writer.WriteRow(Values{0, 1, 2});
    writer.Flush();
    // Opened while the file holds one row, with V(a) loaded and I(R1) not. The second row reaches
    // `live` through `AppendRows`, not by reading the file again.
    RawDataset live(path_);
    live.Load(std::vector<std::size_t>{1});
    writer.WriteRow(Values{1, 3, 4});
    writer.Flush();
    live.AppendRows(Values{1, 3, 4});

    // Everything written so far goes and 1.5 becomes the new offset, so the finished file holds
    // just the row that follows.
    writer.DiscardPast(1.5);
    writer.WriteRow(Values{0, 5, 6});
    writer.Close();
    EXPECT_EQ(ReadRows(path_), (Values{0, 5, 6}));
    EXPECT_EQ(RawDataset(path_).Header().offset, 1.5);

    // I(R1) is loaded for the first time after the file at this path has changed, yet row 0 has to
    // give the old value 2 and not the new 6. The appended row keeps its place behind the one from
    // the file.
    live.LoadAll();
    EXPECT_EQ(live.RowCountBeforeAppend(), 1u);
    EXPECT_EQ((Values{live.ValueAt(1, 1), live.ValueAt(2, 0), live.ValueAt(2, 1)}),
              (Values{3, 2, 4}));
    EXPECT_THROW(live.ValueAt(1, 2), std::out_of_range);
    EXPECT_THROW(live.ValueAt(0, 1000), std::out_of_range);
}

TEST_F(WaveformFile, AFullDiskIsReported) {
    const auto write = [&] {
        // Even at four bytes a value, 100 rows of three need 1200 bytes, more than the limit. The
        // limit is lifted while the exception leaves the lambda, before the message is examined.
        const FullDisk full(1000);
        WriteRows(path_, ThreeVariables(), CountingRows(ThreeVariables(), 100));
    };
    EXPECT_THAT(ErrorOf(write), HasSubstr("more bytes to the disk..."));
}

TEST_F(WaveformFile, FastAccessKeepsTheValuesInAnyAmountOfMemory) {
    for (const bool doubles : {false, true}) {
        // The memory size may change how the conversion proceeds but not its result. In doubles
        // the rows take 2400 bytes, so 1300 holds a bit more than half of them and 0 holds none.
        for (const std::size_t memory : {0, 1300, 1 << 20}) {
            const RawHeader header = ThreeVariables({.doublePrecision = doubles});
            const Values rows = CountingRows(header, 100);
            ASSERT_EQ(ConvertToFastAccess(WriteRows(path_, header, rows), {.memoryBytes = memory}),
                      std::nullopt);
            EXPECT_TRUE(RawDataset(path_).Header().flags.fastAccess);
            EXPECT_EQ(ReadRows(path_), rows);
        }
    }
    // A single directory entry shows that no temporary file stays behind. Converting the result
    // again yields a message that callers can tell apart from a real failure.
    EXPECT_EQ(ListDirectory(scratch_.Path()).size(), 1u);
    EXPECT_TRUE(IsAlreadyFastAccessMessage(ConvertToFastAccess(path_).value()));
}

TEST_F(WaveformFile, ARefusedOrFailedConversionLeavesTheOriginal) {
    // Returns the message of a conversion, or empty text if it succeeded, after checking that the
    // file's bytes are unchanged and nothing lies beside it.
    const auto convert = [&](RawFlags flags, std::size_t rowCount, const FastAccessOptions& options,
                             rlim_t space = 1 << 20) {
        const RawHeader header = ThreeVariables(flags);
        const std::string before =
            ReadFile(WriteRows(path_, header, CountingRows(header, rowCount)));
        // The temporary `FullDisk` lives until the end of the full expression, so the conversion
        // runs under the limit. The input was written before it, and the limit is gone again when
        // the file is read back.
        const std::string message =
            (FullDisk(space), ConvertToFastAccess(path_, options)).value_or("");
        EXPECT_EQ(ReadFile(path_), before);
        EXPECT_EQ(ListDirectory(scratch_.Path()).size(), 1u);
        return message;
    };
    EXPECT_THAT(convert({.ascii = true}, 9, {}), HasSubstr("Only binary files"));
    EXPECT_THAT(convert({.complex = true}, 9, {}), HasSubstr("Can't convert complex"));
    EXPECT_THAT(convert({}, 1, {}), HasSubstr("no advantage"));
    EXPECT_THAT(convert({}, 9, {.output = scratch_ / "none/out.raw"}),
                HasSubstr("Can't create output"));
    EXPECT_THAT(convert({}, 99, {}, 500), HasSubstr("Disk Full?"));

    std::stop_source stop;
    // Asks for the stop from within the progress callback a third of the way through, so the
    // conversion is interrupted with its work half done and has to tidy up.
    const auto cancelMidway = [&](const std::string& text) {
        if (text.ends_with("33.3% done (Window=1)")) stop.request_stop();
    };
    EXPECT_EQ(convert({}, 9,
                      {.memoryBytes = 0, .showProgress = cancelMidway, .cancel = stop.get_token()}),
              "File Conversion Cancelled");
}

TEST_F(WaveformFile, ConvertsOnAThread) {
    const FastAccessThread thread(
        WriteRows(path_, ThreeVariables(), CountingRows(ThreeVariables(), 9)), 0.1);
    while (thread.ProgressText() != "done") std::this_thread::yield();
    // The result is read after the progress says "done"; no value means that there was no error.
    EXPECT_EQ(thread.ResultText(), std::nullopt);
    EXPECT_TRUE(RawDataset(path_).Header().flags.fastAccess);
}

RawDataset Compress(const Values& rows, const CompressionOptions& options, RawFlags flags = {}) {
    // The precision must be set before `kept` is built, because the compressor works from that
    // header.
    flags.doublePrecision = true;
    RawDataset kept(MakeHeader(kTransientPlot, {"time", "V(a)"}, flags));
    RowCompressor compressor(kept.Header(), options, [&](auto row) { kept.AppendRows(row); });
    // Rows are pairs of time and value. `EndStep` closes the last stretch, so that rows still held
    // back reach `kept` before it is returned.
    for (std::size_t i = 0; i < rows.size(); i += 2) compressor.Add(std::span(rows).subspan(i, 2));
    compressor.EndStep();
    return kept;
}

TEST(Compression, DropsMostRowsButKeepsEveryShape) {
    const struct {
        const char* name;
        double (*shape)(double);
        double allowedError;
    } kShapes[] = {
        {"sine", [](double t) { return std::sin(20 * t); }, 2.5e-3},
        {"ripple on a level", [](double t) { return 5 + 5e-3 * std::sin(20 * t); }, 4e-5},
        {"one-row spike", [](double t) { return t == 0.5 ? 1.0 : 0.0; }, 1e-5},
    };
    for (const auto& [name, shape, allowedError] : kShapes) {
        SCOPED_TRACE(name);
        const Values rows = Sweep(0, 1, 4096, [&](double t) { return Values{shape(t)}; });
        const RawDataset kept = Compress(rows, {});
        EXPECT_LT(kept.RowCount(), 200u);
        // Compares at each of the 4097 original times, not just at the kept rows, as the error
        // shows between those.
        for (std::size_t i = 0; i < rows.size(); i += 2) {
            const std::size_t row = kept.FindRow(kept.StepRows(0), rows[i]);
            ASSERT_NEAR(kept.Interpolate(1, row, rows[i]), rows[i + 1], allowedError);
        }
    }
}

TEST(Compression, UsesParabolasOnlyWhereTheyAreAllowedAndTrue) {
    const auto hasParabola = [](const RawDataset& data) {
        // The middle row of a parabola carries a negated abscissa. As these sweeps start at 0, a
        // negative minimum can mean nothing else.
        return std::ranges::min(data.Abscissae()) < 0;
    };
    const Values square = Sweep(0, 1, 64, [](double t) { return Values{t * t}; });
    // All 65 rows of t² lie on one parabola, which leaves its two ends and the marked middle.
    EXPECT_THAT(Compress(square, {}).Abscissae(), testing::ElementsAre(0, -0.5, 1));
    EXPECT_FALSE(hasParabola(Compress(square, {}, {.stepped = true})));
    EXPECT_FALSE(hasParabola(Compress(square, {.secondOrder = false})));
    EXPECT_EQ(Compress(square, {.windowSize = 0}).RowCount(), 65u);
    EXPECT_EQ(Compress(square, {}, {.ascii = true}).RowCount(), 65u);

    // The parabola 1 - (t - 1)² passes within about 1e-6 of all five rows, yet at 0.5 it gives
    // 0.75 where the straight edge gives 0.5. Comparing at the rows alone would accept it.
    const Values triangleWithRowsAtItsCorners{0, 0, 1e-6, 1e-6, 1, 1, 1 + 1e-6, 1 - 1e-6, 2, 0};
    EXPECT_FALSE(hasParabola(Compress(triangleWithRowsAtItsCorners, {})));
}

}  // namespace
}  // namespace vorna
