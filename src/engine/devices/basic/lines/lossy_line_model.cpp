/*
 * Turns the model card of a lossy line into the constants its simulation needs. Defaults come
 * first, because the tolerances they fill in feed the step limit. Which constants per length are
 * nonzero then picks the kind or ends in a fatal error, and the kind decides which derived fields
 * are set.
 */
#include "engine/devices/basic/lines/lossy_line_model.h"

namespace vorna::VORNA_SOLVER {
namespace {

using Model = LossyLineModel;

template <Model::Interpolation kChoice>
void ChooseInterpolation(Model& model, ParamValue&) {
    model.interpolation.Give(kChoice);
}

// `steplimit` and `nosteplimit` act on one flag in opposite senses, and the three interpolation
// words share one field.
constexpr Param<Model> kParams[] = {
    {"r", &Model::r},
    {"l", &Model::l},
    {"g", &Model::g},
    {"c", &Model::c},
    {"len", &Model::length},
    {"rel", &Model::slopeRelative, 1},
    {"abs", &Model::slopeAbsolute, 1},
    {"compactrel", &Model::compactRelative},
    {"compactabs", &Model::compactAbsolute},
    {"steplimit", [](Model& model, ParamValue&) { model.limitStepAtCornersOnly = false; }},
    {"nosteplimit", &Model::limitStepAtCornersOnly},
    {"truncdontcut", &Model::ignoreSafeStep},
    {"lininterp", ChooseInterpolation<Model::Interpolation::Linear>},
    {"quadinterp", ChooseInterpolation<Model::Interpolation::Quadratic>},
    {"mixedinterp", ChooseInterpolation<Model::Interpolation::Mixed>},
    {"ltra nocontrol truncnr", Ignored::Flag},
};

void ApplyDefaults(Circuit& circuit, Model& model) {
    const auto noteIf = [&](bool condition, const char* format) {
        if (condition) circuit.log.LogPrintf(format, model.name);
    };
    const bool compact = circuit.options.tryToCompact;
    noteIf(!model.r.given, "%s: lossy line series resistance not given, assumed zero\n");
    noteIf(compact && !model.interpolation.given,
           "%s: using linear interpolation because trytocompact option specified\n");
    noteIf(!model.l.given, "%s: lossy line series inductance not given, assumed zero\n");
    noteIf(!model.c.given, "%s: lossy line parallel capacitance not given, assumed zero\n");

    model.interpolation.SetDefault(compact ? Model::Interpolation::Linear
                                           : Model::Interpolation::Quadratic);
    // Zero counts as not given here, so a tolerance written as 0 on the card is replaced as well.
    if (model.compactRelative == 0) model.compactRelative = circuit.options.reltol;
    if (model.compactAbsolute == 0) model.compactAbsolute = circuit.options.abstol;
}

Model::Kind KindOf(const Model& model) {
    const std::string name = DisplayInstanceName(model.name);
    if (!model.length.given) FatalError("%s: lossy line length must be given\n", name);
    if (model.length <= 0 || std::min({*model.r, *model.l, model.g, *model.c}) < 0) {
        FatalError("%s: lossy line length must be positive, and R,L,G,C not negative", name);
    }
    const bool r = model.r != 0, l = model.l != 0, g = model.g != 0, c = model.c != 0;
    // This refusal leaves R as the only partner for G. The count below then turns away G alone, so
    // a nonzero G further down means exactly RG.
    if (g && (c || l)) FatalError("%s: Nonzero G (except RG) line not supported yet", name);
    if (r + l + g + c < 2)
        FatalError("%s: At least two of R,L,G,C must be specified and nonzero", name);
    if (g) return Model::Kind::Rg;
    if (!c) FatalError("%s: RL line not supported yet", name);
    if (!l) return Model::Kind::Rc;
    return r ? Model::Kind::Rlc : Model::Kind::Lc;
}

}  // namespace

ParamTable<Model> Model::Params() {
    return kParams;
}

void Model::Prepare(Circuit& circuit) {
    ApplyDefaults(circuit, *this);
    kind = KindOf(*this);
    // Infinity means no limit, and it stays that way for kinds other than RLC or when the card
    // ignores the limit.
    maxSafeStep = kInfinity;
    if (kind == Kind::Rc) rc = {.cByR = c / r, .diffusionTime = r * c * length * length};
    if (!HasDelay()) return;
    // Both kinds with delay have nonzero L and C, so these divisions are defined. With l = 250e-9,
    // c = 100e-12, r = 50 and length 1, the delay is 5e-9, the decay rate 1e8, the admittance 0.02
    // and the attenuation exp(-0.5), about 0.61. An LC line has decay rate 0 and attenuation 1.
    rlc = {.delay = std::sqrt(l * c) * length, .decayRate = r / (2 * l)};
    admittance = std::sqrt(c / l);
    attenuation = std::exp(-rlc.decayRate * rlc.delay);
    if (kind == Kind::Rlc && !ignoreSafeStep)
        maxSafeStep = rlc.SafeStep(compactRelative, compactAbsolute);
}

}  // namespace vorna::VORNA_SOLVER
