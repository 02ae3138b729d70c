#include "engine/devices/basic/lines/line_fit.h"

#include <array>
#include <numbers>
#include <optional>

#include "base/numeric.h"

namespace vorna::VORNA_SOLVER {
namespace {

// Measuring s in the line's own loss rate keeps all the numbers of a fit near 1, however small
// the losses.
using Series = PowerSeries;
using Triple = std::array<Real, 3>;

/// (1 + a x) to the given power.
Series Binomial(Real a, Real power) {
    Series series{1};
    for (size_t k = 1; k < series.size(); ++k) series[k] = series[k - 1] * a * (power + 1 - k) / k;
    return series;
}

Series Product(const Series& a, const Series& b) {
    Series product{};
    for (size_t n = 0; n < product.size(); ++n) {
        for (size_t k = 0; k <= n; ++k) product[n] += a[k] * b[n - k];
    }
    return product;
}

/// The exponential of a series without a constant term.
Series Exponential(const Series& exponent) {
    Series series{1};
    for (size_t n = 1; n < series.size(); ++n) {
        for (size_t k = 1; k <= n; ++k) series[n] += k * exponent[k] * series[n - k] / n;
    }
    return series;
}

Real Determinant(const Triple& a, const Triple& b, const Triple& c) {
    return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
           a[2] * (b[0] * c[1] - b[1] * c[0]);
}

/// The coefficients d of the denominator s^3 + d[2] s^2 + d[1] s + d[0], by Cramer's rule.
Triple Denominator(const Series& e, Real riseAtDc) {
    const Triple a{-riseAtDc, e[1], e[2]}, b{e[1], e[2], e[3]}, c{e[2], e[3], e[4]};
    const Triple right{-e[3], -e[4], -e[5]};
    const Real determinant = Determinant(a, b, c);
    return {Determinant(right, b, c) / determinant, Determinant(a, right, c) / determinant,
            Determinant(a, b, right) / determinant};
}

/// Finds a real root by bisection, and the other two from the quadratic that remains.
std::array<Complex, 3> CubicRoots(const Triple& d) {
    Real high = 1 + std::max({std::abs(d[0]), std::abs(d[1]), std::abs(d[2])});
    Real low = -high;
    for (int halvings = 0; halvings < 200; ++halvings) {
        const Real s = (low + high) / 2;
        (((s + d[2]) * s + d[1]) * s + d[0] < 0 ? low : high) = s;
    }
    const Real halfSum = -(d[2] + low) / 2;
    const Complex spread = std::sqrt(Complex(halfSum * halfSum + d[0] / low));
    return {low, halfSum + spread, halfSum - spread};
}

}  // namespace

std::optional<PoleFit> FitThreePoles(Real gain, const PowerSeries& e, Real riseAtDc, Real rate) {
    const Triple d = Denominator(e, riseAtDc);
    const Triple remainder{riseAtDc * d[0], d[2] * e[1] + e[2], e[1]};
    PoleFit fit{.constant = gain};
    for (const Complex s : CubicRoots(d)) {
        const Complex residue = ((remainder[2] * s + remainder[1]) * s + remainder[0]) /
                                ((Real{3} * s + 2 * d[2]) * s + d[1]);
        if (!(s.real() < 0 && std::isfinite(std::abs(residue)))) return std::nullopt;
        fit.terms.push_back({gain * rate * residue, rate * s});
    }
    return fit;
}

namespace {

/// A line in the terms that its two functions depend on.
struct Losses {
    Real delay;
    Real admittance;  ///< at infinite frequency
    Real shuntRate;   ///< g / c
    Real seriesRate;  ///< r / l

    Real Rate() const { return std::max(shuntRate, seriesRate); }
    Real Attenuation() const { return std::exp(-delay * (shuntRate + seriesRate) / 2); }
};

std::optional<LineFit> ThreePoleFit(const Losses& line) {
    const Real rate = line.Rate();
    const Real a = line.shuntRate / rate;
    const Real b = line.seriesRate / rate;
    const Series root = Product(Binomial(a, 0.5), Binomial(b, 0.5));
    Series exponent{};
    for (size_t k = 1; k + 1 < root.size(); ++k) exponent[k] = -line.delay * rate * root[k + 1];

    auto y = FitThreePoles(line.admittance, Product(Binomial(a, 0.5), Binomial(b, -0.5)),
                           std::sqrt(a / b) - 1, rate);
    auto p = FitThreePoles(line.Attenuation(), Exponential(exponent),
                           std::expm1(line.delay * rate * (root[1] - std::sqrt(a * b))), rate);
    if (!y || !p || y->HasComplexPoles()) return std::nullopt;
    return LineFit{line.delay, std::move(*y), std::move(*p)};
}

Real ValueAt(const PoleFit& fit, Real s) {
    Complex sum = fit.constant;
    for (const PoleFit::Term& term : fit.terms) sum += term.residue / (s - term.pole);
    return sum.real();
}

/// The slope at DC.
Real SlopeAt0(const PoleFit& fit) {
    Real slope = 0;
    for (const PoleFit::Term& term : fit.terms) slope -= (term.residue / Square(term.pole)).real();
    return slope;
}

/// Both functions are their value at infinity plus an integral of 1 / (s + u) along their branch
/// cut, from u = g/c to r/l. The midpoint rule in an angle turns that into real, stable poles.
///
/// The rule misses a little at DC, which decides where the line settles: the values there, and
/// without leakage, where the admittance is 0 and waves pass whole, the resistance that the slopes
/// make, (1 - P e^(-s delay)) / Y -> r len. The slowest poles take up the difference.
LineFit BranchCutFit(const Losses& line) {
    constexpr Real kMostPoles = 1000;
    const Real width = line.seriesRate - line.shuntRate;
    const int count = static_cast<int>(std::min(24 + 16 * line.delay * line.Rate(), kMostPoles));
    LineFit fit{line.delay, {line.admittance}, {line.Attenuation()}};
    for (int k = 0; k < count; ++k) {
        const Real angle = std::numbers::pi_v<Real> * (2 * k + 1) / (4 * count);
        const Real u = line.shuntRate + width * Square(std::sin(angle));
        const Real chord = width * std::sin(angle) * std::cos(angle);
        fit.admittance.terms.push_back({-line.admittance * (u - line.shuntRate) / count, -u});
        fit.propagation.terms.push_back(
            {std::exp(-line.delay * u) * std::sin(line.delay * chord) * chord / count, -u});
    }

    std::vector<PoleFit::Term>& y = fit.admittance.terms;
    std::vector<PoleFit::Term>& p = fit.propagation.terms;
    const Real slowest = -y[0].pole.real(), next = -y[1].pole.real();
    const Real yAtDc = line.admittance * std::sqrt(line.shuntRate / line.seriesRate);
    const Real pAtDc = std::exp(-line.delay * std::sqrt(line.shuntRate * line.seriesRate));
    y[0].residue += slowest * (yAtDc - ValueAt(fit.admittance, 0));
    p[0].residue += slowest * (pAtDc - ValueAt(fit.propagation, 0));
    if (line.shuntRate == 0) {
        // Moves admittance from the second slowest pole to the slowest, keeping its value at DC.
        const Real resistance = line.seriesRate * line.delay / line.admittance;
        const Real wanted = (line.delay - SlopeAt0(fit.propagation)) / resistance;
        const Real moved = (wanted - SlopeAt0(fit.admittance)) / (1 / next - 1 / slowest);
        y[0].residue += moved * slowest;
        y[1].residue -= moved * next;
    }
    return fit;
}

/// Whether slow signals meet the line's true series resistance, which decides where they settle.
bool KeepsResistance(const LineFit& fit, const Losses& line) {
    const Real s = 1e-4 * line.Rate();
    const auto resistance = [](Real y, Real p) { return 2 * (1 - p) / ((1 + p) * y); };
    const Real shunt = std::sqrt(s + line.shuntRate);
    const Real series = std::sqrt(s + line.seriesRate);
    const Real exact =
        resistance(line.admittance * shunt / series, std::exp(-line.delay * shunt * series));
    const Real fitted = resistance(ValueAt(fit.admittance, s),
                                   ValueAt(fit.propagation, s) * std::exp(-line.delay * s));
    return std::abs(fitted - exact) <= 0.005 * (exact + 1 / line.admittance);
}

}  // namespace

LineFit FitLine(const LineConstants& constants) {
    // Without series resistance the admittance would be infinite at DC, which no poles can be.
    constexpr Real kLeastSeriesShare = 1e-6;
    const Real shuntRate = constants.g / constants.c;
    const Losses line{
        .delay = std::sqrt(constants.l * constants.c) * constants.length,
        .admittance = std::sqrt(constants.c / constants.l),
        .shuntRate = shuntRate,
        .seriesRate = std::max(constants.r / constants.l, kLeastSeriesShare * shuntRate)};

    // With equal rates the line is distortionless. Close to that, three poles would fit rounding.
    const Real distortion = std::abs(line.shuntRate - line.seriesRate);
    if (distortion * line.delay < 1e-12)
        return {line.delay, {line.admittance}, {line.Attenuation()}};
    if (distortion > 0.02 * line.Rate()) {
        if (auto fit = ThreePoleFit(line); fit && KeepsResistance(*fit, line))
            return std::move(*fit);
    }
    return BranchCutFit(line);
}

}  // namespace vorna::VORNA_SOLVER
