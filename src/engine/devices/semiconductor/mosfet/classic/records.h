/// What the cards of the classic MOSFETs (levels 1, 2, 3 and 6) have in common.
#pragma once

#include "engine/core/device/model_temperature.h"
#include "engine/devices/semiconductor/mosfet/parts/bias.h"

namespace vorna::VORNA_SOLVER {

inline constexpr Real kOxidePermittivity = 3.45314379969e-11;     ///< F/m
inline constexpr Real kSiliconPermittivity = 1.035943139907e-10;  ///< F/m
inline constexpr Real kSquareCentimetre = 1e-4;                   ///< m²
inline constexpr Real kCubicCentimetre = 1e-6;                    ///< m³

/// Where a level departs from the others outside its channel.
struct LevelTraits {
    bool hasDefaultOxide = false;     ///< else, without "tox", the oxide is left out altogether
    bool oxideIsDrawnWidth = false;   ///< "wd" takes nothing from the gate capacitance
    bool toleratesLowDoping = false;  ///< "Nsub < Ni" does not end the run
    bool hasEmissionCoefficient = true;
    bool hasIdealJunctions = false;  ///< linear in reverse, and not bounded by `gmax`
    bool hasChannelGmin = true;
    bool mayBypass = true;
    const char* removalNotice = "%s: m-factor set to zero\n";
};

/// An instance's dimensions, for which a model may give defaults.
struct MosLayout {
    Given<Real> length, width;
    Given<Real> drainArea, sourceArea;
    Given<Real> drainPerimeter, sourcePerimeter;
    Given<Real> drainSquares, gateSquares, sourceSquares, bulkSquares;
};

struct MosModel : ThermalModel, MosLayout {
    Real polarity = 1;

    // The process. Set-up derives from it what is not given.
    Given<Real> tox, nsub;
    Real u0, nss;
    int tpg;
    Given<Real> vto, kp, gamma, phi;
    Real cox;             ///< per area
    Real depletionWidth;  ///< under one volt; 0 without "nsub"
    Real ld, wd;

    // Resistances.
    Real rd, rg, rs, rb, rsh, rds;

    // The bulk junctions.
    Real is, js, jssw;
    Real n = 1;
    Real tt;
    Given<Real> cbd, cbs;
    Real cj, cjsw, pb, mj, mjsw, fc;

    Real cgso, cgdo, cgbo;

    // Noise.
    Real kf, af, gdsnoi;
    int nlev;
};

struct MosInstanceCard : MosLayout, MosStart {
    Real m = 1;
    Kelvin temp;
};

/// The dimensions that every level takes from an instance, and levels 1 to 3 also from a model.
template <class Record>
inline constexpr Param<Record> kMosLayoutParams[] = {
    {"l", &Record::length},          {"w", &Record::width},
    {"ad", &Record::drainArea},      {"as", &Record::sourceArea},
    {"pd", &Record::drainPerimeter}, {"ps", &Record::sourcePerimeter},
    {"nrd", &Record::drainSquares},  {"nrs", &Record::sourceSquares},
};

template <class Instance>
inline constexpr Param<Instance> kMosInstanceParams[] = {
    {"off", &Instance::off},
    {"icvds", &Instance::icVds},
    {"icvgs", &Instance::icVgs},
    {"icvbs", &Instance::icVbs},
    {"ic", +[](Instance& mosfet, ParamValue& value) { mosfet.ReadInitialConditions(value, 3); }},
    {"temp", &Instance::temp},
};

/// Of levels 1 to 3.
template <class Instance>
inline constexpr Param<Instance> kMos123InstanceParams[] = {
    {"nrg", &Instance::gateSquares},
    {"nrb", &Instance::bulkSquares},
    {"m mfact mfactor", &Instance::m},
};

template <class Model>
inline constexpr Param<Model> kMosModelParams[] = {
    {"nmos", +[](Model& model, ParamValue&) { model.polarity = 1; }},
    {"pmos", +[](Model& model, ParamValue&) { model.polarity = -1; }},
    {"tox", &Model::tox},
    {"nsub", &Model::nsub},
    {"u0 uo", &Model::u0, 600},
    {"nss", &Model::nss},
    {"tpg", &Model::tpg, 1},
    {"vto vt0", &Model::vto},
    {"gamma", &Model::gamma},
    {"phi", &Model::phi, 0.6},
    {"ld", &Model::ld},
    {"rd", &Model::rd},
    {"rs", &Model::rs},
    {"rsh", &Model::rsh},
    {"is", &Model::is, 1e-14},
    {"js", &Model::js},
    {"cbd", &Model::cbd},
    {"cbs", &Model::cbs},
    {"cj", &Model::cj},
    {"cjsw", &Model::cjsw},
    {"pb", &Model::pb, 0.8},
    {"mj", &Model::mj, 0.5},
    {"mjsw", &Model::mjsw, 0.5},
    {"fc", &Model::fc, 0.5},
    {"cgso", &Model::cgso},
    {"cgdo", &Model::cgdo},
    {"cgbo", &Model::cgbo},
    {"lmin lmax wmin wmax vds ron qg", Ignored::Number},
    {"mfg", Ignored::Text},
};

/// Of levels 1 to 3.
template <class Model>
inline constexpr Param<Model> kMos123ModelParams[] = {
    {"kp", &Model::kp, 2e-5},
    {"wd", &Model::wd},
    {"nrg", &Model::gateSquares},
    {"nrb", &Model::bulkSquares},
    {"rg", &Model::rg},
    {"rb", &Model::rb},
    {"rds", &Model::rds},
    {"jssw", &Model::jssw},
    {"n", &Model::n},
    {"tt", &Model::tt},
    {"kf", &Model::kf},
    {"af", &Model::af, 1},
    {"nlev", &Model::nlev, 2},
    {"gdsnoi", &Model::gdsnoi, 1},
};

/// Takes a number for which a level has no use, and says so.
inline void IgnoreMosParameter(ParamValue& value, int level, std::string_view name) {
    value.Number();
    value.Log().LogPrintf("Ignoring MOS%d model parameter %s\n", level, name);
}

}  // namespace vorna::VORNA_SOLVER
