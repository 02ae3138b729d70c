/*
 * Checks the writers of spectra, impulse responses and text exports against results known in
 * closed form. The fixture saves small raw files in a scratch directory, passes them to a writer
 * and loads the written file again to compare single rows. Saved data goes to run.raw and exported
 * text to run.txt, so a second save in a test replaces the first.
 */
#include "base/path.h"
#include "tests/waveform/data/sample_data.h"
#include "waveform/data/spectra/fft_file.h"
#include "waveform/data/spectra/impulse_file.h"
#include "waveform/data/spectra/trace_export.h"

namespace vorna {
namespace {

using testing::HasSubstr;

class Spectra : public testing::Test {
protected:
    RawDataset Open(const fs::path& path) {
        RawDataset dataset(path);
        dataset.LoadAll();
        return dataset;
    }

    RawDataset Save(const RawHeader& header, const Values& rows) {
        return RawDataset(WriteRows(scratch_ / "run.raw", header, rows));
    }

    // Ten whole periods fill the 10 ms, so bins are 1 / 10 ms = 100 Hz apart and the 1 kHz tone
    // falls on bin 10, with the offset of 0.5 in bin 0.
    RawDataset Sine() {
        return Save(MakeHeader(kTransientPlot, {"time", "V(a)"}),
                    Sweep(0, 10e-3, 10000,
                          [](double t) { return Values{0.5 + std::sin(2 * M_PI * 1e3 * t)}; }));
    }

    std::string Export(RawDataset data, ExportRequest request, const StepTable& steps = {}) {
        request.path = scratch_ / "run.txt";
        ExportTraces(data, steps, request);
        return scratch_.Read("run.txt");
    }

    ScratchDirectory scratch_;
};

TEST_F(Spectra, BinsAreRmsAmplitudes) {
    RawDataset data = Sine();
    const RawDataset plain = Open(WriteFftFile(data, {{1}}, {.endTime = 10e-3}));
    EXPECT_EQ(plain.Path(), scratch_ / "run.fft");
    EXPECT_EQ(plain.Header().title, "sample(FFT)");
    ASSERT_EQ(plain.RowCount(), 8192u);
    EXPECT_DOUBLE_EQ(plain.AbscissaAt(10), 1000);
    EXPECT_NEAR(plain.ValueAt(1, 0), 0.5, 1e-4);
    // Phases refer to a cosine, so a sine of amplitude 1 has the RMS value 0.7071 at -90 degrees.
    EXPECT_NEAR(std::abs(plain.ComplexValueAt(1, 10) - ComplexValue(0, -std::sqrt(0.5))), 0, 1e-4);

    const RawDataset hann = Open(WriteFftFile(data, {.variables = {1}, .ascii = true},
                                              {.endTime = 10e-3, .window = FftWindow::Hann}));
    // With this window the row for 0 Hz is left out, so row 9 is 1 kHz; the neighbour at 900 Hz
    // gets half the amplitude.
    ASSERT_EQ(hann.RowCount(), 8191u);
    EXPECT_NEAR(std::abs(hann.ComplexValueAt(1, 9)), 0.7071, 1e-4);
    EXPECT_NEAR(std::abs(hann.ComplexValueAt(1, 8)), 0.3536, 1e-4);
}

// For bin 10 of 2^8 samples, ten passes leave 0.7071 * cos(pi * 10 / 256)^20, about 0.608.
TEST_F(Spectra, SmoothingDampsABinByTheSquaredCosinePerPass) {
    RawDataset data = Sine();
    const RawDataset smoothed = Open(WriteFftFile(data, {{1}, 8}, {0, 10e-3, 10, FftWindow::Hann}));
    EXPECT_NEAR(std::abs(smoothed.ComplexValueAt(1, 9)),
                std::sqrt(0.5) * std::pow(std::cos(M_PI * 10 / 256), 20), 1e-3);
}

TEST(Windows, PeakAtTheInverseOfTheirArea) {
    // A peak of 1 / area makes the weights average one. The last area is the mean of exp(-beta x^2
    // / 2) over -1 to 1 for beta = 1000.
    const std::pair<FftWindow, double> kAreas[] = {
        {FftWindow::Welch, 2 / 3.0},
        {FftWindow::Bartlett, 0.5},
        {FftWindow::Hamming, 0.54},
        {FftWindow::Blackman, 0.42},
        {FftWindow::Lanczos, 0.58949},
        {FftWindow::Parzen, 0.375},
        {FftWindow::KaiserBessel, std::sqrt(M_PI / 2000)},  // a Gaussian, at this beta
    };
    for (const auto& [window, area] : kAreas) {
        EXPECT_NEAR(WindowWeights(window, 4096, 1000)[2048] * area, 1, 1e-3)
            << kFftWindowNames[int(window)];
    }
    EXPECT_NEAR(BesselI0(20), 4.355828256e7, 0.1);
}

// Time falling back from 0.5 to 0 starts the second run. The first ends before the end time of 1,
// yet its mean must still read 1. With 2^8 samples a run has 128 rows, so row 128 is the offset of
// the second.
TEST_F(Spectra, EachStepIsSampledOnItsOwn) {
    RawDataset data = Save(MakeHeader(kTransientPlot, {"time", "V(a)"}, {.stepped = true}),
                           {0, 1, 0.5, 1, 0, 3, 1, 3});
    const RawDataset spectra = Open(WriteFftFile(data, {{1}, 8}, {.endTime = 1}));
    ASSERT_EQ(spectra.CountSteps(), 2u);
    EXPECT_NEAR(spectra.ValueAt(1, 0), 1, 1e-12);
    EXPECT_NEAR(spectra.ValueAt(1, 128), 3, 1e-12);
}

TEST_F(Spectra, BadRangesAndUnwritableFilesAreRefused) {
    RawDataset data = Sine();
    // Refused in turn are an empty range, a start before the data and an end after its last time
    // of 10 ms.
    for (const FftOptions& range :
         {FftOptions{1e-3, 1e-3}, FftOptions{-1e-3, 1e-3}, FftOptions{0, 11e-3}}) {
        EXPECT_THAT(ErrorOf([&] { WriteFftFile(data, {{1}}, range); }), HasSubstr("time range"));
    }
    // A directory with the name of the output file makes opening that file fail.
    fs::create_directory(scratch_ / "run.fft");
    EXPECT_THAT(ErrorOf([&] {
                    WriteFftFile(data, {{1}}, {0, 1e-3});
                }),
                HasSubstr("Trouble writing to FFT file"));
}

TEST_F(Spectra, ImpulseResponseOfALowPassDecays) {
    RawDataset data = Save(MakeHeader(kAcPlot, {"frequency", "V(a)"}, {.complex = true}),
                           Sweep(1, 2e3, 2000, LowPassRow) + Sweep(2.1e3, 1e5, 979, LowPassRow));
    const RawDataset impulse = Open(WriteImpulseFile(data, {{1}}, 1e5));
    ASSERT_EQ(impulse.RowCount(), 16384u);
    EXPECT_DOUBLE_EQ(impulse.AbscissaAt(200), 1e-3);
    // The response is 1000 * exp(-t / 1 ms), and row 400 is 2 ms. The difference, about 232.5,
    // cancels a constant offset.
    EXPECT_NEAR(impulse.ValueAt(1, 200) - impulse.ValueAt(1, 400),
                1000 * (std::exp(-1) - std::exp(-2)), 2);
}

TEST_F(Spectra, ASpectrumTransformsBackIntoItsSine) {
    RawDataset data = Sine();
    RawDataset spectrum(WriteFftFile(data, {{1}, 8}, {0, 10e-3, 0}));
    const RawDataset back = Open(WriteImpulseFile(spectrum, {{1}, 8}, 128 * 100));
    // 128 bins of 100 Hz reach 12.8 kHz, so rows are 1 / 25600 s apart and row 32 is 1.25 ms, a
    // crest with the value 1.5.
    EXPECT_NEAR(back.ValueAt(1, 32), 0.5 + std::sin(2 * M_PI * 1.25), 1e-3);
}

// The minus sign on time 3 marks a parabola rather than a negative time. The values are t^2 at 0,
// 3 and 7, and the export fills in the seconds between.
TEST_F(Spectra, ExportSpreadsParabolasAndKeepsTheLastRow) {
    const std::string text =
        Export(Save(MakeHeader(kTransientPlot, {"time", "V(a)"}), {0, 0, -3, 9, 7, 49}),
               {.traces = {"V(a)", "-time"}});
    std::string expected = "time\tV(a)\t-time\r\n";
    for (int t = 0; t <= 7; ++t)
        expected += fmt::sprintf("\t%.6e\t%.6e\t%.6e\r\n", 1.0 * t, 1.0 * t * t, 1.0 * -t);
    EXPECT_EQ(text, expected);
}

TEST_F(Spectra, ExportWritesTheChosenStepsOfAFallingSweep) {
    StepTable steps;
    for (const char* line : {"r=1", "r=2"}) steps.AddStepLine(line);
    const RawHeader header = MakeHeader(kDcSweepPlot, {"v1", "V(a)"}, {.stepped = true});
    // In a falling sweep, v1 rising from 0 to 1 starts the second run.
    EXPECT_EQ(Export(Save(header, {1, 2, 0, 3, 1, 4, 0, 5}),
                     {.traces = {"V(a)"}, .chosenSteps = {false, true}}, steps),
              "v1\tV(a)\r\nStep Information: R=2  (Run: 2/2)\r\n"
              "\t1.000000e+00\t4.000000e+00\r\n\t0.000000e+00\t5.000000e+00\r\n");
}

TEST_F(Spectra, ExportWritesComplexValuesAndReportsProblems) {
    const auto data = [&] {
        return Save(MakeHeader(kAcPlot, {"frequency", "V(a)"}, {.complex = true}), {5, 0, 0, 10});
    };
    // The value 0 + 10i is 20 dB at 90 degrees.
    EXPECT_EQ(Export(data(), {.traces = {"V(a)"}}),
              "Freq.\tV(a)\r\n5.00000e+00\t(2.00000e+01dB,9.00000e+01\xB0)\r\n");
    EXPECT_THAT(Export(data(), {.traces = {"V(a)"}, .format = ComplexExportFormat::Cartesian}),
                HasSubstr("\t0.00000e+00,1.00000e+01\r\n"));
    EXPECT_THAT(ErrorOf([&] { Export(data(), {.traces = {"V(b)"}}); }), HasSubstr("node \"b\""));
    RawDataset source = data();
    // The raw file being read is refused as the target of its own export.
    EXPECT_THROW(ExportTraces(source, {}, {source.Path(), {"V(a)"}}), WaveformError);
    EXPECT_THROW(ExportTraces(source, {}, {scratch_ / "none/run.txt", {"V(a)"}}), ExportFileError);
}

}  // namespace
}  // namespace vorna
