/*
 * Turns the model names on elements into models of the deck. ResolveModelCard finds the innermost
 * block that defines the name, takes the card itself or the size bin that fits, and has Define
 * read it. Define keeps one result per card and scope, so elements that reach the same card share
 * one deck model, which is added when the first of them needs it. Where no usable model results,
 * StandIn warns and supplies a default one. Overrides are merged while a card is being defined, so
 * Override has to be called before the model is first resolved.
 */
#include "engine/frontend/expansion/model_resolver.h"

#include <algorithm>
#include <ranges>

#include "base/text.h"
#include "engine/frontend/cards/model_types.h"
#include "engine/frontend/expansion/scope.h"
#include "engine/frontend/reader/logical_lines.h"
#include "engine/frontend/run_log.h"

namespace vorna {
namespace {

constexpr std::string_view kAkoPrefix = "ako:";
constexpr int kMaxAkoDepth = 100;
constexpr double kDefaultChannelSize = 100e-6;
/// Sizes that differ by this fraction are one size written in two ways.
constexpr double kSizeTolerance = 1e-9;

/// The innermost scope around `scope` whose text defines the model or its bins.
const Scope* FindHome(const std::string& name, const Scope& scope) {
    // The walk follows the nesting of the text, not the chain of calls. An inner set of bins also
    // ends it, and so hides an outer card of the same name.
    const Scope* home = &scope;
    while (home && !home->Body().models.contains(name) && !home->Body().bins.contains(name)) {
        home = home->Enclosing();
    }
    return home;
}

/// An element's "l" or "w", else the option "defl" or "defw".
double ChannelSize(const std::string& name, const ParameterList& element, const Deck& deck) {
    // Later sources win: the built-in size, then the option (for "l" that is "defl"), then the
    // element's own value. An option without a number changes nothing.
    double size = kDefaultChannelSize;
    for (const DeckOption& option : deck.options) {
        if (option.name == "def" + name) size = option.number.value_or(size);
    }
    for (ParameterCursor cursor = element.Cursor(); !cursor.AtEnd();) {
        if (cursor.Name() == name) size = cursor.Number();
    }
    return size;
}

}  // namespace

ModelResolver::ModelResolver(Deck& deck, ModelWarnings& warnings, RunLog& log)
    : deck_(deck), warnings_(warnings), log_(log) {}

bool ModelResolver::IsDefined(const std::string& name, const Scope& scope) {
    return FindHome(name, scope) != nullptr;
}

std::optional<ModelResolver::Place> ModelResolver::FindCard(const std::string& name,
                                                            const Scope& scope) {
    const Scope* home = FindHome(name, scope);
    // A name that has only bins here gives no card, which sends ResolveModelCard on to ChooseBin.
    if (!home || !home->Body().models.contains(name)) return std::nullopt;
    return Place{home->Body().models.at(name), home};
}

void ModelResolver::Override(const std::string& name, ParameterList parameter) {
    if (!IsDefined(name, *parameter.scope)) {
        parameter.card->Fail(fmt::sprintf("Can't find definition of model \"%s\"", name));
    }
    overrides_.emplace_back(name, std::move(parameter));
}

const DeckModel& ModelResolver::ResolveModelCard(const std::string& name, char letter,
                                                 const ParameterList& element) {
    const NetlistCard& user = *element.card;
    const Scope* home = FindHome(name, *element.scope);
    if (!home) return StandIn(name, letter, {}, user);

    const std::optional<Place> place = FindCard(name, *home);
    // A card with exactly this name wins over bins of that name in the same scope.
    Definition* definition = place ? &Define(*place) : ChooseBin(name, *home, element);
    if (!definition) {
        return StandIn(name, letter, fmt::sprintf("No bin of model \"%s\" has this size", name),
                       user);
    }
    // ChooseDevice has already logged why the card can't be used.
    if (!definition->usable) return StandIn(name, letter, {}, user);
    if (ElementLetterOfType(definition->model.type) != letter) {
        const std::string reason =
            fmt::sprintf("The model \"%s\" is of type %s, which %c elements can't use", name,
                         definition->model.type, ToUpper(letter));
        return StandIn(name, letter, reason, user);
    }
    // Elements keep references to this entry, so deck_.models must not move its members as it
    // grows. A card inside a subcircuit gives one deck model for each call whose elements use it.
    if (!definition->inDeck) definition->inDeck = &deck_.models.emplace_back(definition->model);
    return *definition->inDeck;
}

// Returns a reference into a std::map, which stays valid while further definitions are added;
// ChooseBin relies on that.
ModelResolver::Definition& ModelResolver::Define(Place place, int akoDepth) {
    if (const auto known = definitions_.find(place); known != definitions_.end()) {
        return known->second;
    }
    const auto [card, scope] = place;
    ParameterCursor cursor(CardArguments(*card), *card, *scope);
    const std::string name = scope->Prefix() + cursor.Name();

    Definition definition;
    if (cursor.PeekName().starts_with(kAkoPrefix)) {
        Inherit(definition, cursor, akoDepth);
    } else if (cursor.AtEnd()) {
        cursor.Fail("Missing model type");
    }
    // Without "ako:" this is still the blank definition, whose `usable` is false, so `base.usable`
    // below tells whether anything was inherited.
    const Definition base = definition;
    // A model with a base may leave out its type. The next word is then taken as a type only if it
    // is a known one, and otherwise stays for ReadOwnParameters.
    if (!base.usable || IsModelType(cursor.PeekName())) definition.model.type = cursor.Name();
    definition.model.name = name;
    ReadOwnParameters(definition, cursor);
    // This must follow ReadOwnParameters, as the level found there helps to choose the device.
    ChooseDevice(definition, *card);
    if (base.usable && definition.model.kind != base.model.kind) {
        cursor.Fail(
            fmt::sprintf("AKO syntax error: \"%s\" and \"%s\" are different kinds of device", name,
                         base.model.name));
    }
    for (const auto& [stepped, parameter] : overrides_) {
        // An override of "nch" reaches "nch" and the bin "nch.1", but not "nch2", nor "u1:nch"
        // inside a call.
        if (name == stepped || name.starts_with(stepped + ".")) {
            definition.model.parameters.push_back(parameter);
        }
    }
    // The entry is stored only when complete. A circular "ako:" thus never meets a finished entry
    // and recurses until Inherit's depth limit stops it.
    return definitions_[place] = std::move(definition);
}

void ModelResolver::Inherit(Definition& definition, ParameterCursor& cursor, int akoDepth) {
    std::string name = cursor.Name().substr(kAkoPrefix.size());
    // In "ako: base" nothing follows the colon directly, so the next word is the name.
    if (name.empty()) name = cursor.Name();
    if (akoDepth > kMaxAkoDepth) cursor.Fail("Circular \"ako:\" reference");
    if (const std::optional<Place> base = FindCard(name, cursor.CardScope())) {
        definition = Define(*base, akoDepth + 1);
        // The copy must forget the base's deck entry, or ResolveModelCard would hand out the base
        // in place of this model.
        definition.inDeck = nullptr;
    }
    // Still false if no card was found, and also if the base itself has no usable device.
    if (!definition.usable) cursor.Fail(fmt::sprintf("Can't find the AKO model \"%s\"", name));
}

/// Notes the level and the size limits, and keeps all words but those of the level for the device.
void ModelResolver::ReadOwnParameters(Definition& definition, ParameterCursor& cursor) {
    constexpr std::pair<std::string_view, double SizeLimits::*> kLimits[] = {
        {"lmin", &SizeLimits::lmin},
        {"lmax", &SizeLimits::lmax},
        {"wmin", &SizeLimits::wmin},
        {"wmax", &SizeLimits::wmax}};
    ParameterList own{{}, &cursor.Card(), &cursor.CardScope()};
    std::string_view unkept = cursor.Rest();
    while (!cursor.AtEnd()) {
        const std::string_view fromWord = cursor.Rest();
        const std::string word = cursor.Name();
        if (word == "level") {
            definition.level = cursor.Integer();
            // Keeps the text between the last cut and this word. With "vto=1 level=3 kp=2" unread
            // and 12 characters left from "level" on, the first 18 - 12 = 6 are kept.
            own.text += unkept.substr(0, unkept.size() - fromWord.size());
            unkept = cursor.Rest();
        }
        for (const auto& [name, limit] : kLimits) {
            // The limits are noted here but also stay in the kept text. Those that the card
            // doesn't set keep the base's values, or 0 and 1.
            if (word == name) definition.limits.*limit = cursor.Number();
        }
    }
    own.text += unkept;
    definition.model.parameters.push_back(std::move(own));
}

void ModelResolver::ChooseDevice(Definition& definition, const NetlistCard& card) {
    const std::string& type = definition.model.type;
    const std::optional<DeviceKind> kind = LookupModelType(type, definition.level);
    // An unknown type or level is logged but doesn't fail here, so the definition is stored as
    // unusable and the message isn't repeated for this card and scope.
    definition.usable = kind.has_value();
    if (kind) {
        definition.model.kind = *kind;
    } else if (IsModelType(type)) {
        log_.LogErrorPrintf("%s\n",
                            card.Describe(fmt::sprintf("Unknown MOS level: %d", definition.level)));
    } else {
        log_.LogErrorPrintf("%s\n", card.Describe("Unknown model type"));
    }
}

/// A bin holds its lower limits; its upper limits only when no other bin begins there.
ModelResolver::Definition* ModelResolver::ChooseBin(const std::string& name, const Scope& home,
                                                    const ParameterList& element) {
    const double length = ChannelSize("l", element, deck_);
    const double width = ChannelSize("w", element, deck_);
    Definition* best = nullptr;
    for (const std::string& bin : home.Body().bins.at(name)) {
        // Each name in a set of bins must have a card that is found from `home`; value() throws
        // otherwise.
        Definition& candidate = Define(FindCard(bin, home).value());
        const auto within = [](double size, double low, double high) {
            return size >= low * (1 - kSizeTolerance) && size <= high * (1 + kSizeTolerance);
        };
        const auto [lmin, lmax, wmin, wmax] = candidate.limits;
        if (!within(length, lmin, lmax) || !within(width, wmin, wmax)) continue;
        // With equal widths and bins of 1u to 2u and 2u to 10u, a length of 2u fits both. The
        // second wins in either order, since its lmin is the larger.
        if (!best || (lmin >= best->limits.lmin && wmin >= best->limits.wmin)) best = &candidate;
    }
    return best;
}

const DeckModel& ModelResolver::StandIn(const std::string& name, char letter,
                                        const std::string& reason, const NetlistCard& user) {
    // Missing throws if the user declines, so the lines below run only with consent.
    warnings_.Missing(name, reason, user);
    const std::string_view type = DefaultModelType(letter);
    return Parameterless(name, LookupModelType(type, 1).value(), type);
}

const DeckModel& ModelResolver::BuiltIn(const std::string& name, DeviceKind kind) {
    return Parameterless(name, kind, {});
}

const DeckModel& ModelResolver::Parameterless(const std::string& name, DeviceKind kind,
                                              std::string_view type) {
    // A new key starts as a null pointer. The type isn't part of the key, so the first call for a
    // name and kind settles it.
    const DeckModel*& model = parameterless_[{name, kind}];
    if (!model) model = &deck_.models.emplace_back(name, kind, std::string(type));
    return *model;
}

}  // namespace vorna
