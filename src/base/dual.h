/// Forward-mode automatic differentiation. A `Dual<N>` carries a value with its partial derivatives
/// by N variables, so an equation written once also yields its exact Jacobian row:
///
///     const auto [vgs, vds] = Dual<2>::Variables({2.0, 0.1});
///     const Dual<2> id = beta * (vgs - vth - vds / 2) * vds;  // id.partials is {gm, gds}
///
/// Plain numbers convert to constants, and comparisons look at the value alone. The functions are
/// found by argument-dependent lookup: call them unqualified.
#pragma once

#include <array>
#include <cmath>
#include <compare>
#include <concepts>
#include <cstddef>
#include <limits>
#include <utility>

#include "base/exp_log.h"

namespace vorna {

template <std::size_t N, std::floating_point Scalar = double>
struct Dual {
    Scalar value = 0;
    std::array<Scalar, N> partials{};

    constexpr Dual() = default;
    constexpr Dual(Scalar constant) : value(constant) {}
    constexpr Dual(Scalar value, const std::array<Scalar, N>& partials)
        : value(value), partials(partials) {}

    /// The independent variable with the given index.
    static constexpr Dual Variable(Scalar value, std::size_t index) {
        return Make(value, [index](std::size_t i) { return i == index ? 1 : 0; });
    }

    static constexpr std::array<Dual, N> Variables(const std::array<Scalar, N>& values) {
        std::array<Dual, N> variables;
        for (std::size_t i = 0; i < N; ++i) variables[i] = Variable(values[i], i);
        return variables;
    }

    /// f(*this), for a function whose value and slope here are known.
    constexpr Dual Chain(Scalar f, Scalar slope) const {
        return Make(f, [&](std::size_t i) { return slope * partials[i]; });
    }

    /// f(a, b), for a function whose value and two slopes there are known.
    static constexpr Dual Chain(Scalar f, Scalar byA, const Dual& a, Scalar byB, const Dual& b) {
        return Make(f, [&](std::size_t i) { return byA * a.partials[i] + byB * b.partials[i]; });
    }

    /// Another value with the same slopes, for a branch that only cleans up rounding.
    constexpr Dual WithValue(Scalar other) const { return {other, partials}; }

    friend constexpr Dual operator-(const Dual& a) { return a.Chain(-a.value, -1); }

    friend constexpr Dual operator+(const Dual& a, const Dual& b) {
        return Chain(a.value + b.value, 1, a, 1, b);
    }
    friend constexpr Dual operator+(const Dual& a, Scalar b) { return a.WithValue(a.value + b); }
    friend constexpr Dual operator+(Scalar a, const Dual& b) { return b + a; }

    friend constexpr Dual operator-(const Dual& a, const Dual& b) {
        return Chain(a.value - b.value, 1, a, -1, b);
    }
    friend constexpr Dual operator-(const Dual& a, Scalar b) { return a.WithValue(a.value - b); }
    friend constexpr Dual operator-(Scalar a, const Dual& b) { return b.Chain(a - b.value, -1); }

    friend constexpr Dual operator*(const Dual& a, const Dual& b) {
        return Chain(a.value * b.value, b.value, a, a.value, b);
    }
    friend constexpr Dual operator*(const Dual& a, Scalar b) { return a.Chain(a.value * b, b); }
    friend constexpr Dual operator*(Scalar a, const Dual& b) { return b * a; }

    friend constexpr Dual operator/(const Dual& a, const Dual& b) {
        const Scalar inverse = 1 / b.value;
        const Scalar quotient = a.value * inverse;
        return Chain(quotient, inverse, a, -quotient * inverse, b);
    }
    friend constexpr Dual operator/(const Dual& a, Scalar b) { return a * (1 / b); }
    friend constexpr Dual operator/(Scalar a, const Dual& b) {
        const Scalar inverse = 1 / b.value;
        return b.Chain(a * inverse, -a * inverse * inverse);
    }

    constexpr Dual& operator+=(const auto& other) { return *this = *this + other; }
    constexpr Dual& operator-=(const auto& other) { return *this = *this - other; }
    constexpr Dual& operator*=(const auto& other) { return *this = *this * other; }
    constexpr Dual& operator/=(const auto& other) { return *this = *this / other; }

    friend constexpr bool operator==(const Dual& a, const Dual& b) { return a.value == b.value; }
    friend constexpr bool operator==(const Dual& a, Scalar b) { return a.value == b; }
    friend constexpr auto operator<=>(const Dual& a, const Dual& b) { return a.value <=> b.value; }
    friend constexpr auto operator<=>(const Dual& a, Scalar b) { return a.value <=> b; }

    friend constexpr Dual abs(const Dual& x) { return x.value < 0 ? -x : x; }
    friend constexpr Dual min(const Dual& a, const Dual& b) { return b.value < a.value ? b : a; }
    friend constexpr Dual max(const Dual& a, const Dual& b) { return a.value < b.value ? b : a; }

    // The slopes below are the function over its argument, whose reciprocal is taken alongside the
    // function instead of after it: that shortens the chain of slow operations. Below the normal
    // numbers the reciprocal would overflow, so there they divide by the function instead.

    /// At zero, where the slope is infinite, the partials are 0: a Jacobian must stay finite.
    friend Dual sqrt(const Dual& x) {
        const Scalar root = std::sqrt(x.value);
        if (IsNormal(x.value)) return x.Chain(root, root * (Scalar(0.5) / x.value));
        return x.Chain(root, root == 0 ? 0 : 1 / (2 * root));
    }

    friend Dual cbrt(const Dual& x) {
        const Scalar root = std::cbrt(x.value);
        if (IsNormal(x.value)) return x.Chain(root, root * (1 / (3 * x.value)));
        return x.Chain(root, root == 0 ? 0 : 1 / (3 * root * root));
    }

    friend Dual pow(const Dual& x, Scalar exponent) {
        const Scalar power = std::pow(x.value, exponent);
        if (IsNormal(x.value)) return x.Chain(power, power * (exponent / x.value));
        if (x.value == 0) return x.Chain(power, exponent == 1 ? 1 : 0);
        return x.Chain(power, exponent * power / x.value);
    }

    friend Dual pow(Scalar base, const Dual& exponent) {
        const Scalar power = std::pow(base, exponent.value);
        return exponent.Chain(power, base > 0 ? power * std::log(base) : 0);
    }

    friend Dual pow(const Dual& x, const Dual& exponent) {
        const Dual power = pow(x, exponent.value);
        const Scalar byExponent = x.value > 0 ? power.value * std::log(x.value) : 0;
        return Chain(power.value, 1, power, byExponent, exponent);
    }

    [[gnu::always_inline]] friend Dual exp(const Dual& x) {
        const Scalar e = Exp(x.value);
        return x.Chain(e, e);
    }

    friend Dual expm1(const Dual& x) { return x.Chain(std::expm1(x.value), std::exp(x.value)); }
    [[gnu::always_inline]] friend Dual log(const Dual& x) {
        return x.Chain(Log(x.value), 1 / x.value);
    }
    [[gnu::always_inline]] friend Dual log1p(const Dual& x) {
        return x.Chain(Log1p(x.value), 1 / (1 + x.value));
    }
    friend Dual sin(const Dual& x) { return x.Chain(std::sin(x.value), std::cos(x.value)); }
    friend Dual cos(const Dual& x) { return x.Chain(std::cos(x.value), -std::sin(x.value)); }
    friend Dual sinh(const Dual& x) { return x.Chain(std::sinh(x.value), std::cosh(x.value)); }
    friend Dual cosh(const Dual& x) { return x.Chain(std::cosh(x.value), std::sinh(x.value)); }

    friend Dual atan(const Dual& x) {
        return x.Chain(std::atan(x.value), 1 / (1 + x.value * x.value));
    }

    friend Dual tanh(const Dual& x) {
        const Scalar t = std::tanh(x.value);
        return x.Chain(t, 1 - t * t);
    }

private:
    /// Whether 1 / |x| is finite and exact to rounding.
    static bool IsNormal(Scalar x) { return std::abs(x) >= std::numeric_limits<Scalar>::min(); }

    /// Expands to straight-line code, so that the partials can stay in registers.
    template <class Partial>
    [[gnu::always_inline]] static constexpr Dual Make(Scalar value, Partial partial) {
        return Make(value, partial, std::make_index_sequence<N>());
    }

    template <class Partial, std::size_t... I>
    [[gnu::always_inline]] static constexpr Dual Make(Scalar value, Partial partial,
                                                      std::index_sequence<I...>) {
        return {value, {static_cast<Scalar>(partial(I))...}};
    }
};

/// f(x), for a function `f` that is written for any dual number. It runs on a dual of one partial,
/// and the chain rule then carries its slope to all of x's: a long function of one intermediate
/// quantity costs the same whatever the number of variables.
template <class F, std::size_t N, class Scalar>
[[gnu::always_inline]] inline Dual<N, Scalar> Compose(F&& f, const Dual<N, Scalar>& x) {
    const Dual<1, Scalar> y = f(Dual<1, Scalar>::Variable(x.value, 0));
    return x.Chain(y.value, y.partials[0]);
}

/// f(a, b) likewise, for a function of two intermediate quantities.
template <class F, std::size_t N, class Scalar>
[[gnu::always_inline]] inline Dual<N, Scalar> Compose(F&& f, const Dual<N, Scalar>& a,
                                                      const Dual<N, Scalar>& b) {
    const auto [u, v] = Dual<2, Scalar>::Variables({a.value, b.value});
    const Dual<2, Scalar> y = f(u, v);
    return Dual<N, Scalar>::Chain(y.value, y.partials[0], a, y.partials[1], b);
}

/// The value of a plain or a dual number, for code that serves both.
template <std::floating_point Scalar>
constexpr Scalar ValueOf(Scalar x) {
    return x;
}

template <std::size_t N, class Scalar>
constexpr Scalar ValueOf(const Dual<N, Scalar>& x) {
    return x.value;
}

}  // namespace vorna
