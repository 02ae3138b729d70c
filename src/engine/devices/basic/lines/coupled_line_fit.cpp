#include "engine/devices/basic/lines/coupled_line_fit.h"

#include <algorithm>
#include <array>
#include <span>
#include <tuple>

#include "base/numeric.h"
#include "engine/frontend/fatal_error.h"

namespace vorna::VORNA_SOLVER {
namespace {

// Everything below is a function of sigma = 1/s. With Y = C + sigma G and Z = L + sigma R, the
// line's admittance and impedance per length are s Y and s Z, and Yh = Y^(1/2) turns Yh Z Yh into
// a symmetric matrix whose eigenvectors w_p are the modes. A mode's propagation constant is
// s sqrt(mu_p) for the eigenvalue mu_p. Waves of mode p carry the conductor currents
// a_p = Yh w_p, and a conductor current vector i holds w_p' Yh^-1 i of it; the characteristic
// admittance is Yc = Yh W' diag(mu^-1/2) W Yh.

constexpr size_t kSamples = 8;
using Samples = std::array<Real, kSamples>;

/// The modes at one sigma.
struct ModalSample {
    SquareMatrix modes;                 ///< the w_p, one in each row
    std::vector<Real> slownessSquared;  ///< mu_p
    SquareMatrix admittance;            ///< Yc
    std::vector<SquareMatrix> arrival;  ///< per mode, a_p (w_p' Yh^-1), before propagation
};

SquareMatrix SquareRoot(const EigenSystem& system, Real power) {
    std::vector<Real> roots = system.values;
    for (Real& value : roots) value = std::pow(value, power);
    return system.vectors.Transposed() * SquareMatrix::Diagonal(roots) * system.vectors;
}

/// Which of the rows of `rotation` continues each reference mode: the one that overlaps it most,
/// taking the largest overlaps first.
std::vector<size_t> MatchModes(const SquareMatrix& rotation) {
    const size_t n = rotation.Size();
    std::vector<std::tuple<Real, size_t, size_t>> overlaps;
    for (size_t row = 0; row < n; ++row) {
        for (size_t mode = 0; mode < n; ++mode)
            overlaps.emplace_back(std::abs(rotation(row, mode)), row, mode);
    }
    std::ranges::sort(overlaps, std::greater{});
    std::vector<size_t> rowOf(n, n);
    std::vector<bool> taken(n);
    for (const auto& [overlap, row, mode] : overlaps) {
        if (taken[row] || rowOf[mode] != n) continue;
        rowOf[mode] = row;
        taken[row] = true;
    }
    return rowOf;
}

/// The modes at `sigma`, continued from `reference` where there is one, so that each keeps its
/// place and, among modes of equal speed, its direction.
ModalSample SampleAt(const CoupledLineConstants& line, Real sigma, const SquareMatrix* reference) {
    const size_t n = line.c.Size();
    const EigenSystem shunt = JacobiEigen(line.c.Plus(sigma, line.g));
    if (!(std::ranges::min(shunt.values) > 0))
        FatalError("The capacitance matrix of the multiconductor system is not positive definite.");
    const SquareMatrix root = SquareRoot(shunt, 0.5);
    const SquareMatrix inverseRoot = SquareRoot(shunt, -0.5);
    const SquareMatrix product = line.l.Plus(sigma, line.r).TransformedBy(root);

    ModalSample sample{.modes = SquareMatrix(n), .admittance = SquareMatrix(n)};
    if (reference) {
        const EigenSystem turned = JacobiEigen(product.TransformedBy(*reference));
        const std::vector<size_t> rowOf = MatchModes(turned.vectors);
        const SquareMatrix continued = turned.vectors * *reference;
        for (size_t p = 0; p < n; ++p) {
            sample.slownessSquared.push_back(turned.values[rowOf[p]]);
            for (size_t k = 0; k < n; ++k) sample.modes(p, k) = continued(rowOf[p], k);
        }
    } else {
        EigenSystem system = JacobiEigen(product);
        sample.modes = std::move(system.vectors);
        sample.slownessSquared = std::move(system.values);
    }
    if (!(std::ranges::min(sample.slownessSquared) > 0))
        FatalError("A mode frequency is not positive.");

    const SquareMatrix carried = sample.modes * root;             // row p: (Yh w_p)'
    const SquareMatrix heldCurrent = sample.modes * inverseRoot;  // row p: w_p' Yh^-1
    for (size_t p = 0; p < n; ++p) {
        SquareMatrix arrival(n);
        const Real impedance = std::sqrt(sample.slownessSquared[p]);
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = 0; j < n; ++j) {
                arrival(i, j) = carried(p, i) * heldCurrent(p, j);
                sample.admittance(i, j) += carried(p, i) * carried(p, j) / impedance;
            }
        }
        sample.arrival.push_back(std::move(arrival));
    }
    return sample;
}

/// The coefficients of x^k of the polynomial through (k, values[k]) for k = 0 .. 7, by divided
/// differences.
Samples PolynomialThrough(Samples values) {
    for (size_t level = 1; level < kSamples; ++level) {
        for (size_t i = kSamples - 1; i >= level; --i)
            values[i] = (values[i] - values[i - 1]) / static_cast<Real>(level);
    }
    Samples coefficients{};
    for (size_t k = kSamples; k-- > 0;) {
        // coefficients := coefficients * (x - k) + values[k]
        for (size_t power = kSamples - 1; power > 0; --power)
            coefficients[power] =
                coefficients[power - 1] - static_cast<Real>(k) * coefficients[power];
        coefficients[0] = values[k] - static_cast<Real>(k) * coefficients[0];
    }
    return coefficients;
}

/// A power series in sigma, from samples at sigma = k * spacing.
PowerSeries SeriesOf(const Samples& values, Real spacing) {
    const Samples coefficients = PolynomialThrough(values);
    PowerSeries series{};
    Real scale = 1;
    for (size_t k = 0; k < series.size(); ++k, scale /= spacing)
        series[k] = coefficients[k] * scale;
    return series;
}

PowerSeries Product(const PowerSeries& a, const PowerSeries& b) {
    PowerSeries product{};
    for (size_t n = 0; n < product.size(); ++n) {
        for (size_t k = 0; k <= n; ++k) product[n] += a[k] * b[n - k];
    }
    return product;
}

/// The propagation function of a mode without its delay, exp(-length (sqrt(mu) - sqrt(mu0)) /
/// sigma), from the series of mu, which needs one term more than it gives.
PowerSeries PropagationSeries(const Samples& slownessSquared, Real spacing, Real length) {
    const Samples mu = PolynomialThrough(slownessSquared);
    Samples root{std::sqrt(mu[0])};
    for (size_t n = 1; n < kSamples; ++n) {
        Real sum = mu[n];
        for (size_t k = 1; k < n; ++k) sum -= root[k] * root[n - k];
        root[n] = sum / (2 * root[0]);
    }
    // exponent[k] multiplies sigma^k; exponent[0] goes into the factor in front.
    PowerSeries exponent{}, series{1};
    Real scale = 1 / spacing;
    for (size_t k = 0; k < exponent.size(); ++k, scale /= spacing)
        exponent[k] = -length * root[k + 1] * scale;
    for (size_t n = 1; n < series.size(); ++n) {
        for (size_t k = 1; k <= n; ++k) series[n] += k * exponent[k] * series[n - k] / n;
    }
    for (Real& term : series) term *= std::exp(exponent[0]);
    return series;
}

Complex ValueAt(const PoleFit& fit, Real s) {
    Complex sum = fit.constant;
    for (const PoleFit::Term& term : fit.terms) sum += term.residue / (s - term.pole);
    return sum;
}

/// Fits one element from its series in sigma and its value at DC. An element that is small
/// against the `scale` of its matrix is fitted with the scale added, so that what it does at lower
/// frequencies is kept.
std::optional<PoleFit> FitElement(const PowerSeries& series, Real atDc, Real scale, Real rate) {
    constexpr Real kNegligible = 1e-12, kSmall = 1e-6;
    Real largest = std::abs(atDc);
    Real power = 1;
    for (const Real term : series) {
        largest = std::max(largest, std::abs(term) * power);
        power /= rate;
    }
    if (largest <= kNegligible * scale) return std::nullopt;

    const Real offset = std::abs(series[0]) >= kSmall * scale ? 0 : scale;
    const Real start = series[0] + offset;
    PowerSeries e{1};
    power = 1;
    for (size_t k = 1; k < e.size(); ++k) {
        power /= rate;
        e[k] = series[k] * power / start;
    }
    std::optional<PoleFit> fit = FitThreePoles(start, e, (atDc + offset) / start - 1, rate);
    if (!fit) {
        // Where the series would have unstable poles: one pole that keeps both ends right.
        fit = PoleFit{.constant = start, .terms = {{rate * (atDc + offset - start), -rate}}};
    }
    fit->constant -= offset;
    return fit;
}

FitMatrix FitEach(const std::vector<SquareMatrix>& samples, const SquareMatrix& atDc, Real spacing,
                  Real rate, const PowerSeries* factor) {
    const size_t n = atDc.Size();
    FitMatrix fits(n);
    const Real scale = std::max(samples[0].LargestMagnitude(), atDc.LargestMagnitude());
    if (!(scale > 0)) return fits;
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) {
            Samples values;
            for (size_t k = 0; k < kSamples; ++k) values[k] = samples[k](i, j);
            PowerSeries series = SeriesOf(values, spacing);
            if (factor) series = Product(series, *factor);
            fits(i, j) = FitElement(series, atDc(i, j), scale, rate);
        }
    }
    return fits;
}

/// Solves a x = b in place by elimination with partial pivoting; false when a is singular.
bool Solve(SquareMatrix a, SquareMatrix& b) {
    const size_t n = a.Size();
    for (size_t k = 0; k < n; ++k) {
        size_t pivot = k;
        for (size_t i = k + 1; i < n; ++i) {
            if (std::abs(a(i, k)) > std::abs(a(pivot, k))) pivot = i;
        }
        if (!(std::abs(a(pivot, k)) > 0)) return false;
        for (size_t j = 0; j < n; ++j) {
            std::swap(a(k, j), a(pivot, j));
            std::swap(b(k, j), b(pivot, j));
        }
        for (size_t i = 0; i < n; ++i) {
            if (i == k) continue;
            const Real factor = a(i, k) / a(k, k);
            for (size_t j = 0; j < n; ++j) {
                a(i, j) -= factor * a(k, j);
                b(i, j) -= factor * b(k, j);
            }
        }
    }
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) b(i, j) /= a(i, i);
    }
    return true;
}

/// What a line does at one real frequency: its admittance Yc, and H = the sum over modes of
/// e^(-s tau_p) Wi_p, what of a departing wave arrives.
struct PortFunctions {
    SquareMatrix admittance, arrival;
};

PortFunctions FittedAt(const CoupledLineFit& fit, Real s) {
    const size_t n = fit.admittance.Size();
    PortFunctions fitted{SquareMatrix(n), SquareMatrix(n)};
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) {
            if (fit.admittance(i, j))
                fitted.admittance(i, j) = ValueAt(*fit.admittance(i, j), s).real();
            for (const CoupledLineFit::Mode& mode : fit.modes) {
                if (mode.arrival(i, j)) {
                    fitted.arrival(i, j) +=
                        std::exp(-s * mode.delay) * ValueAt(*mode.arrival(i, j), s).real();
                }
            }
        }
    }
    return fitted;
}

PortFunctions ExactAt(const ModalSample& sample, Real sigma, Real length) {
    PortFunctions exact{sample.admittance, SquareMatrix(sample.admittance.Size())};
    for (size_t p = 0; p < sample.arrival.size(); ++p) {
        const Real passed = std::exp(-std::sqrt(sample.slownessSquared[p]) * length / sigma);
        exact.arrival = exact.arrival.Plus(passed, sample.arrival[p]);
    }
    return exact;
}

/// The series resistance of a line whose end currents are opposite, 2 ((1 + H) Yc)^-1 (1 - H).
std::optional<SquareMatrix> SeriesResistance(const PortFunctions& line) {
    const size_t n = line.admittance.Size();
    const SquareMatrix identity = SquareMatrix::Diagonal(std::vector<Real>(n, 1));
    SquareMatrix loss = identity.Plus(-1, line.arrival);
    if (!Solve(identity.Plus(1, line.arrival) * line.admittance, loss)) return std::nullopt;
    return SquareMatrix(n).Plus(2, loss);
}

/// A sample of the exact line at sigma = 1/s.
struct ExactSample {
    Real sigma;
    ModalSample modes;
};

/// Whether the fits follow the line at every sample, and slow signals meet its resistance there,
/// which decides where it settles. Three poles that match the series at infinite frequency and
/// the values at DC may do neither: without leakage the line has no admittance at DC and passes
/// waves whole, which says nothing of its resistance.
bool Reproduces(const CoupledLineFit& fit, std::span<const ExactSample> samples,
                const ExactSample& slow) {
    constexpr Real kTolerance = 0.01, kResistanceTolerance = 0.005;
    const Real admittance = fit.admittance(0, 0) ? fit.admittance(0, 0)->constant : 0;
    if (!(admittance > 0)) return false;
    for (const ExactSample& sample : samples) {
        const PortFunctions fitted = FittedAt(fit, 1 / sample.sigma);
        const PortFunctions exact = ExactAt(sample.modes, sample.sigma, fit.length);
        if (!(fitted.admittance.Plus(-1, exact.admittance).LargestMagnitude() <=
                  kTolerance * admittance &&
              fitted.arrival.Plus(-1, exact.arrival).LargestMagnitude() <= kTolerance)) {
            return false;
        }
    }
    const std::optional<SquareMatrix> fitted = SeriesResistance(FittedAt(fit, 1 / slow.sigma));
    const std::optional<SquareMatrix> wanted =
        SeriesResistance(ExactAt(slow.modes, slow.sigma, fit.length));
    return fitted && wanted &&
           fitted->Plus(-1, *wanted).LargestMagnitude() <=
               kResistanceTolerance * (wanted->LargestMagnitude() + 1 / admittance);
}

/// The fastest that losses act, which sets how far from infinite frequency the series hold.
Real LossRate(const CoupledLineConstants& line) {
    Real rate = 0;
    for (size_t k = 0; k < line.r.Size(); ++k)
        rate = std::max({rate, line.r(k, k) / line.l(k, k), line.g(k, k) / line.c(k, k)});
    return rate;
}

}  // namespace

CoupledLineFit FitCoupledLine(const CoupledLineConstants& line) {
    constexpr Real kSpacing = 0.02;  // of 1 / rate, within the series' reach
    constexpr Real kStart = 1e-3;    // of the spacing, to find the modes at 0
    // Down to where the fits must follow the line: the losses act, or the delays become small.
    constexpr Real kBand = 100;   // of 1 / rate
    constexpr Real kDelays = 10;  // of the longest delay
    constexpr Real kSlow = 1e4;   // of 1 / rate: where slow signals see the resistance
    constexpr Real kDc = 1e12;    // of the spacing, to count as DC
    constexpr Real kWidening = 1.5;
    const size_t n = line.c.Size();
    for (size_t k = 0; k < n; ++k) {
        if (!(line.l(k, k) > 0)) FatalError("A mode frequency is not positive.");
    }
    const Real rate = LossRate(line);
    const Real spacing = kSpacing / rate;

    // Among modes of equal speed only the losses choose the directions, so sample 0 takes them
    // from just beside it.
    std::vector<ModalSample> samples;
    SquareMatrix reference = SampleAt(line, kStart * spacing, nullptr).modes;
    for (size_t k = 0; k < kSamples; ++k) {
        samples.push_back(SampleAt(line, static_cast<Real>(k) * spacing, &reference));
        reference = samples.back().modes;
    }
    // Lower frequencies down to DC, followed there from the samples so that each mode keeps its
    // place; with the samples, they show whether the fits hold.
    std::vector<ExactSample> checks;
    for (size_t k = 1; k < kSamples; ++k)
        checks.push_back({static_cast<Real>(k) * spacing, samples[k]});
    const Real longestDelay = line.length * std::sqrt(std::ranges::max(samples[0].slownessSquared));
    const Real bandEnd = std::min(kBand / rate, kDelays * longestDelay);
    std::optional<ExactSample> slow;
    size_t band = 0;  // the checks within the band that the fits must follow
    Real sigma = (kSamples - 1) * spacing;
    while (sigma < kDc * spacing) {
        sigma *= kWidening;
        checks.push_back({sigma, SampleAt(line, sigma, &checks.back().modes.modes)});
        if (sigma <= bandEnd) band = checks.size();
        if (!slow && sigma >= kSlow / rate) slow = checks.back();
    }
    const ModalSample& dc = checks.back().modes;

    const auto gather = [](const std::vector<ModalSample>& from, auto member) {
        std::vector<SquareMatrix> values;
        for (const ModalSample& sample : from) values.push_back(member(sample));
        return values;
    };

    CoupledLineFit fit{.length = line.length};
    fit.admittance = FitEach(gather(samples, [](const ModalSample& s) { return s.admittance; }),
                             dc.admittance, spacing, rate, nullptr);
    for (size_t p = 0; p < n; ++p) {
        Samples mu;
        for (size_t k = 0; k < kSamples; ++k) mu[k] = samples[k].slownessSquared[p];
        const PowerSeries propagation = PropagationSeries(mu, spacing, line.length);
        const Real delay = line.length * std::sqrt(mu[0]);
        const Real passed =
            std::exp(-(line.length * std::sqrt(dc.slownessSquared[p]) - delay) / sigma);
        fit.modes.push_back(
            {.delay = delay,
             .arrival = FitEach(gather(samples, [p](const ModalSample& s) { return s.arrival[p]; }),
                                SquareMatrix(n).Plus(passed, dc.arrival[p]), spacing, rate,
                                &propagation)});
    }
    fit.reproducesLine = Reproduces(fit, std::span(checks).first(band), *slow);
    return fit;
}

}  // namespace vorna::VORNA_SOLVER
