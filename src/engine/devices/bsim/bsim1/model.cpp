/*
 * Turns the names on a level 4 model card into writes to Bsim1Model. Most entries pair a name with
 * the member that takes its number, whether a plain Real or a Binned value. The nmos and pmos
 * entries are flags: their handlers leave the passed value alone and set the polarity to 1 or -1.
 * The four size limits at the end are accepted but reach no member.
 */
#include "engine/devices/bsim/bsim1/model.h"

namespace vorna::VORNA_SOLVER::bsim {
namespace {

using Model = Bsim1Model;

/// Every parameter that the card does not give is zero.
constexpr Param<Model> kParams[] = {
    {"nmos", +[](Model& model, ParamValue&) { model.polarity = 1; }},
    {"pmos", +[](Model& model, ParamValue&) { model.polarity = -1; }},

    {"vfb", &Model::vfb},
    {"phi", &Model::phi},
    {"k1", &Model::k1},
    {"k2", &Model::k2},
    {"eta", &Model::eta},
    {"x2e", &Model::x2e},
    {"x3e", &Model::x3e},
    {"dl", &Model::dl},
    {"dw", &Model::dw},

    {"muz", &Model::muz},
    {"x2mz", &Model::x2mz},
    {"mus", &Model::mus},
    {"x2ms", &Model::x2ms},
    {"x3ms", &Model::x3ms},
    {"u0", &Model::u0},
    {"x2u0", &Model::x2u0},
    {"u1", &Model::u1},
    {"x2u1", &Model::x2u1},
    {"x3u1", &Model::x3u1},

    {"n0", &Model::n0},
    {"nb", &Model::nb},
    {"nd", &Model::nd},

    {"tox", &Model::tox},
    {"temp", &Model::temp},
    {"vdd", &Model::vdd},
    {"cgso", &Model::cgso},
    {"cgdo", &Model::cgdo},
    {"cgbo", &Model::cgbo},
    {"xpart", &Model::xpart},

    {"rsh", &Model::rsh},
    {"js", &Model::js},
    {"pb", &Model::pb},
    {"mj", &Model::mj},
    {"pbsw", &Model::pbsw},
    {"mjsw", &Model::mjsw},
    {"cj", &Model::cj},
    {"cjsw", &Model::cjsw},
    {"wdf", &Model::wdf},
    {"dell", &Model::dell},

    // The front end chooses among binned cards by these.
    {"lmin", Ignored::Number},
    {"lmax", Ignored::Number},
    {"wmin", Ignored::Number},
    {"wmax", Ignored::Number},
};

}  // namespace

// The table is a constexpr array at namespace scope, so it lasts for the whole run and one copy
// serves every caller.
ParamTable<Bsim1Model> Bsim1ModelParams() {
    return kParams;
}

}  // namespace vorna::VORNA_SOLVER::bsim
