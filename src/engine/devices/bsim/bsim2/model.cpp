/*
 * Turns the names on a level 5 model card into writes to Bsim2Model, with a third value in an
 * entry as the default. Values that need more than a plain store go through small handlers: the
 * polarity flags and xpart. The defaults alone pass the checks of CompleteModel in the channel,
 * which wants tox above zero and vbb nonzero.
 */
#include "engine/devices/bsim/bsim2/model.h"

#include <cmath>

namespace vorna::VORNA_SOLVER::bsim {
namespace {

using Model = Bsim2Model;

// An entry without a third value defaults to zero. With the defaults and no size terms, the
// channel's vt0 is -1 + 0.75 + 0.8 * sqrt(0.75) - 0, about 0.44 V. Some defaults lean on the
// channel: pb and pbsw start at zero and are raised to 0.1 there.
constexpr Param<Model> kParams[] = {
    {"nmos", +[](Model& model, ParamValue&) { model.polarity = 1; }},
    {"pmos", +[](Model& model, ParamValue&) { model.polarity = -1; }},

    {"vfb", &Model::vfb, -1},
    {"phi", &Model::phi, 0.75},
    {"k1", &Model::k1, 0.8},
    {"k2", &Model::k2},
    {"eta0", &Model::eta0},
    {"etab", &Model::etab},
    {"dl", &Model::dl},
    {"dw", &Model::dw},

    {"mu0", &Model::mu0, 400},
    {"mu0b", &Model::mu0b},
    {"mus0", &Model::mus0, 500},
    {"musb", &Model::musb},
    {"mu20", &Model::mu20, 1.5},
    {"mu2b", &Model::mu2b},
    {"mu2g", &Model::mu2g},
    {"mu30", &Model::mu30, 10},
    {"mu3b", &Model::mu3b},
    {"mu3g", &Model::mu3g},
    {"mu40", &Model::mu40},
    {"mu4b", &Model::mu4b},
    {"mu4g", &Model::mu4g},
    {"ua0", &Model::ua0, 0.2},
    {"uab", &Model::uab},
    {"ub0", &Model::ub0},
    {"ubb", &Model::ubb},
    {"u10", &Model::u10, 0.1},
    {"u1b", &Model::u1b},
    {"u1d", &Model::u1d},

    {"n0", &Model::n0, 1.4},
    {"nb", &Model::nb, 0.5},
    {"nd", &Model::nd},
    {"vof0", &Model::vof0, 1.8},
    {"vofb", &Model::vofb},
    {"vofd", &Model::vofd},
    {"ai0", &Model::ai0},
    {"aib", &Model::aib},
    {"bi0", &Model::bi0},
    {"bib", &Model::bib},
    {"vghigh", &Model::vghigh, 0.2},
    {"vglow", &Model::vglow, -0.15},

    {"tox", &Model::tox, 0.03},
    {"temp", &Model::temp, 27},
    {"vdd", &Model::vdd, 5},
    {"vgg", &Model::vgg, 5},
    // Below the source, as the body of an n-channel device is biased.
    {"vbb", &Model::vbb, -5},
    {"cgso", &Model::cgso},
    {"cgdo", &Model::cgdo},
    {"cgbo", &Model::cgbo},
    // Only its lowest bit is kept, and it changes nothing: the channel's charge always divides
    // 40/60.
    {"xpart",
     +[](Model& model, ParamValue& value) {
         // The fraction is dropped before the mask, so 3.9 becomes 3 and then 1, while 2.7 becomes
         // 2 and then 0.
         model.xpart = static_cast<int>(std::trunc(value.Number())) & 1;
     }},

    {"rsh", &Model::rsh},
    {"js", &Model::js},
    {"pb", &Model::pb},
    {"mj", &Model::mj},
    {"pbsw", &Model::pbsw},
    {"mjsw", &Model::mjsw},
    {"cj", &Model::cj},
    {"cjsw", &Model::cjsw},
    {"wdf", &Model::wdf, 10},
    {"dell", &Model::dell},

    // The front end chooses among binned cards by these.
    {"lmin", Ignored::Number},
    {"lmax", Ignored::Number},
    {"wmin", Ignored::Number},
    {"wmax", Ignored::Number},
};

}  // namespace

// Bsim12Device takes this table when MakeBsim2Device builds the device.
ParamTable<Bsim2Model> Bsim2ModelParams() {
    return kParams;
}

}  // namespace vorna::VORNA_SOLVER::bsim
