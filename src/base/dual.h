/// Forward-mode automatic differentiation. A `Dual<N>` carries a value with its partial derivatives
/// by N variables, so an equation written once also yields its exact Jacobian row:
///
///     const auto [vgs, vds] = Dual<2>::Variables({2.0, 0.1});
///     const Dual<2> id = beta * (vgs - vth - vds / 2) * vds;  // id.partials is {gm, gds}
///
/// Plain numbers convert to constants, and comparisons look at the value alone. The functions are
/// found by argument-dependent lookup: call them unqualified.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <compare>
#include <concepts>
#include <cstddef>
#include <limits>
#include <utility>

#include "base/exp_log.h"

namespace vorna {

/// A vector of numbers on which arithmetic acts lane by lane; of one lane, the number itself.
template <class Scalar, std::size_t Lanes>
struct VectorOf {
    using Type [[gnu::vector_size(sizeof(Scalar) * Lanes)]] = Scalar;
};

template <class Scalar>
struct VectorOf<Scalar, 1> {
    using Type = Scalar;
};

/// The partials of a dual number, used like a `std::array` of N. Those of doubles sit in as few
/// vector registers as hold them, the last padded with zeros, so that one instruction applies the
/// chain rule to several partials. Each lane takes the operations that scalar arithmetic would, so
/// that a partial comes out the same to the bit however many there are.
template <std::size_t N, std::floating_point Scalar>
class Partials {
public:
    constexpr Partials() = default;
    Partials(const std::array<Scalar, N>& values)
        : Partials(Make([&](std::size_t i) { return values[i]; })) {}

    /// Like a `std::array`'s, `{gm, gds, gmbs}`, with any left out zero.
    template <std::convertible_to<Scalar>... Values>
    Partials(Values... values) : Partials(std::array<Scalar, N>{static_cast<Scalar>(values)...}) {}

    /// The partials `partial(0)` to `partial(N - 1)`. They are put together in registers: a vector
    /// read soon after its lanes were written one by one to memory would wait for those writes.
    template <class Partial>
    [[gnu::always_inline]] static Partials Make(Partial partial) {
        // A lambda takes the attribute in its GNU spelling only.
        return Map([&](std::size_t k) __attribute__((always_inline)) {
            return LanesOf(partial, k * kLanes, std::make_index_sequence<kLanes>());
        });
    }

    // A vector's lanes may be read and written as its elements.
    Scalar* begin() { return reinterpret_cast<Scalar*>(vectors_); }
    const Scalar* begin() const { return reinterpret_cast<const Scalar*>(vectors_); }
    Scalar* end() { return begin() + N; }
    const Scalar* end() const { return begin() + N; }
    static constexpr std::size_t size() { return N; }
    Scalar& operator[](std::size_t i) { return begin()[i]; }
    const Scalar& operator[](std::size_t i) const { return begin()[i]; }

    /// For structured bindings: `const auto [byVgs, byVds, byVbs] = current.partials;`.
    template <std::size_t I>
    Scalar& get() & {
        return (*this)[I];
    }
    template <std::size_t I>
    Scalar get() const& {
        return (*this)[I];
    }

    friend bool operator==(const Partials& a, const Partials& b) {
        return std::equal(a.begin(), a.end(), b.begin());
    }

    friend Partials operator*(Scalar factor, const Partials& p) {
        return Map([&](std::size_t k) { return factor * p.vectors_[k]; });
    }
    friend Partials operator+(const Partials& a, const Partials& b) {
        return Map([&](std::size_t k) { return a.vectors_[k] + b.vectors_[k]; });
    }

private:
#ifdef __AVX__
    static constexpr std::size_t kRegisterBytes = 32;
#else
    static constexpr std::size_t kRegisterBytes = 16;
#endif
    // The lanes of a vector: as many as the partials fill, up to a register's width. Long
    // doubles have no vector instructions.
    static constexpr std::size_t kWidest = sizeof(Scalar) > sizeof(double)
                                               ? 1
                                               : kRegisterBytes / sizeof(Scalar);
    static constexpr std::size_t kLanes = std::min(std::bit_ceil(N), kWidest);
    static constexpr std::size_t kVectors = (N + kLanes - 1) / kLanes;
    using Vector = typename VectorOf<Scalar, kLanes>::Type;

    template <class Partial, std::size_t... L>
    [[gnu::always_inline]] static Vector LanesOf(Partial& partial, std::size_t first,
                                                 std::index_sequence<L...>) {
        return Vector{(first + L < N ? static_cast<Scalar>(partial(first + L)) : 0)...};
    }

    /// Expands to straight-line code, so that the vectors can stay in registers.
    template <class OfVector>
    [[gnu::always_inline]] static Partials Map(OfVector ofVector) {
        return Map(ofVector, std::make_index_sequence<kVectors>());
    }

    template <class OfVector, std::size_t... K>
    [[gnu::always_inline]] static Partials Map(OfVector ofVector, std::index_sequence<K...>) {
        Partials result;
        ((result.vectors_[K] = ofVector(K)), ...);
        return result;
    }

    Vector vectors_[kVectors]{};
};

template <std::size_t N, std::floating_point Scalar = double>
struct Dual {
    Scalar value = 0;
    Partials<N, Scalar> partials;

    constexpr Dual() = default;
    constexpr Dual(Scalar constant) : value(constant) {}
    constexpr Dual(Scalar value, const Partials<N, Scalar>& partials)
        : value(value), partials(partials) {}

    /// The independent variable with the given index.
    static constexpr Dual Variable(Scalar value, std::size_t index) {
        return {value, Partials<N, Scalar>::Make([index](std::size_t i) { return i == index; })};
    }

    static constexpr std::array<Dual, N> Variables(const std::array<Scalar, N>& values) {
        std::array<Dual, N> variables;
        for (std::size_t i = 0; i < N; ++i) variables[i] = Variable(values[i], i);
        return variables;
    }

    /// f(*this), for a function whose value and slope here are known.
    constexpr Dual Chain(Scalar f, Scalar slope) const { return {f, slope * partials}; }

    /// f(a, b), for a function whose value and two slopes there are known.
    static constexpr Dual Chain(Scalar f, Scalar byA, const Dual& a, Scalar byB, const Dual& b) {
        return {f, byA * a.partials + byB * b.partials};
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

template <std::size_t N, class Scalar>
struct std::tuple_size<vorna::Partials<N, Scalar>> : std::integral_constant<std::size_t, N> {};

template <std::size_t I, std::size_t N, class Scalar>
struct std::tuple_element<I, vorna::Partials<N, Scalar>> {
    using type = Scalar;
};
