#include "engine/frontend/reader/definition_builder.h"

#include <algorithm>

#include "base/expression/parser.h"
#include "base/text.h"
#include "engine/frontend/fatal_error.h"
#include "engine/frontend/reader/words.h"

namespace vorna {
namespace {

constexpr std::string_view kParamsKeyword = "params:";

std::string TakeDefinedName(std::string_view& cursor, const NetlistCard& card) {
    const std::string_view name = TakeWord(cursor);
    if (name.empty()) card.Fail("Missing name");
    return ToLower(name);
}

SyntaxNode TakeExpression(std::string_view& cursor, const NetlistCard& card, Notation notation) {
    try {
        std::size_t length = 0;
        SyntaxNode tree = ParseLeadingExpression(cursor, length, {.notation = notation});
        cursor.remove_prefix(length);
        return tree;
    } catch (const SyntaxError& error) {
        card.Fail(error.what());
    }
}

void AddModel(Block& block, const NetlistCard& card) {
    std::string_view text = CardArguments(card);
    const std::string name = TakeDefinedName(text, card);
    const bool isNew = block.models.insert_or_assign(name, &card).second;
    const std::size_t dot = name.rfind('.');
    if (isNew && dot != kNotFound && std::all_of(name.begin() + dot + 1, name.end(), IsDigit)) {
        block.bins[name.substr(0, dot)].push_back(name);
    }
}

/// A name after ".ends" must be that of the subcircuit that it closes.
void CheckClosingName(const Block& block, const NetlistCard& card) {
    std::string_view text = CardArguments(card);
    const std::string_view name = TakeWord(text);
    if (!name.empty() && ToLower(name) != block.name) {
        card.Fail(fmt::format("\".ends {}\" does not close \".subckt {}\"", name, block.name));
    }
}

/// Runs a step of reading a block; a subcircuit keeps its first error for when it is used.
template <class Step>
void DeferringFaults(Block& block, Step step) {
    try {
        step();
    } catch (const EngineError&) {
        if (!block.header) throw;
        if (!block.fault) block.fault = std::current_exception();
    }
}

}  // namespace

std::vector<std::string_view> TakePositionalWords(std::string_view& cursor) {
    std::vector<std::string_view> words;
    while (!(cursor = SkipSeparators(cursor)).empty()) {
        if (HasPrefixNoCase(kParamsKeyword, cursor)) {
            cursor.remove_prefix(kParamsKeyword.size());
            break;
        }
        std::string_view rest = cursor;
        const std::string_view word = TakeNodeWord(rest);
        if (StartsWithEquals(rest)) break;
        words.push_back(word);
        cursor = rest;
    }
    return words;
}

std::vector<ParameterDefinition> ReadAssignments(std::string_view text, const NetlistCard& card,
                                                 Notation notation) {
    std::vector<ParameterDefinition> assignments;
    while (!SkipSeparators(text).empty()) {
        std::string name = TakeDefinedName(text, card);
        if (name == kParamsKeyword) continue;
        if (!IsIdentStart(name[0])) card.Fail(fmt::format("Bad parameter name \"{}\"", name));
        text = SkipEquals(text);
        if (text.starts_with('"')) {
            TakeWord(text);
        } else {
            assignments.push_back({std::move(name), TakeExpression(text, card, notation), &card});
        }
    }
    return assignments;
}

void DefinitionBuilder::Add(const NetlistCard& card, DotCard kind) {
    if (kind == DotCard::kSubckt) {
        OpenSubcircuit(card);
    } else if (kind == DotCard::kEnds) {
        if (open_.size() == 1) card.Fail("\".ends\" without \".subckt\"");
        Block& block = *open_.back();
        DeferringFaults(block, [&] { CheckClosingName(block, card); });
        open_.pop_back();
    } else {
        Block& block = *open_.back();
        DeferringFaults(block, [&] { AddToBlock(block, card, kind); });
    }
}

void DefinitionBuilder::Finish() const {
    if (open_.size() > 1) open_.back()->header->Fail("Missing \".ends\"");
}

void DefinitionBuilder::AddToBlock(Block& block, const NetlistCard& card, DotCard kind) {
    switch (kind) {
        case DotCard::kModel: return AddModel(block, card);
        case DotCard::kParam: return AddParameters(block, CardArguments(card), card);
        case DotCard::kFunc: return AddFunction(block, card);
        case DotCard::kGlobal:
            for (std::string_view text = CardArguments(card); !SkipSeparators(text).empty();) {
                definition_.globalNodes.insert(ToLower(TakeNodeWord(text)));
            }
            return;
        default: break;
    }
    // Outside its own subcircuits, a library gives only definitions.
    if (card.fromLibrary && !(block.header && block.header->fromLibrary)) return;
    (kind == DotCard::kNone ? block.elements : block.directives).push_back(&card);
}

void DefinitionBuilder::OpenSubcircuit(const NetlistCard& card) {
    std::string_view text = CardArguments(card);
    Block& block = definition_.blocks.emplace_back();
    block.name = TakeDefinedName(text, card);
    block.header = &card;
    block.enclosing = open_.back();
    open_.back()->subcircuits[block.name] = &block;
    open_.push_back(&block);
    DeferringFaults(block, [&] { ReadHeader(block, text); });
}

void DefinitionBuilder::ReadHeader(Block& block, std::string_view text) {
    for (const std::string_view word : TakePositionalWords(text)) {
        const std::string& port = block.ports.emplace_back(ToLower(word));
        if (!block.portIndex.emplace(port, block.ports.size() - 1).second) {
            block.header->Fail(fmt::format("The pin \"{}\" is named twice", word));
        }
    }
    AddParameters(block, text, *block.header);
}

void DefinitionBuilder::AddParameters(Block& block, std::string_view text,
                                      const NetlistCard& card) const {
    for (auto& parameter : ReadAssignments(text, card, definition_.settings.notation)) {
        block.parameterIndex[parameter.name] = block.parameters.size();
        block.parameters.push_back(std::move(parameter));
    }
}

void DefinitionBuilder::AddFunction(Block& block, const NetlistCard& card) const {
    std::string_view text = CardArguments(card);
    const std::string name = TakeDefinedName(text, card);
    text = TrimLeadingBlanks(text);
    const std::size_t close = text.find(')');
    if (!text.starts_with('(') || close == kNotFound) card.Fail("Missing argument list");

    FunctionDefinition function;
    for (std::string_view list = text.substr(0, close); !SkipSeparators(list).empty();) {
        function.arguments.push_back(ToLower(TakeWord(list)));
    }
    text = SkipEquals(text.substr(close + 1));
    const std::string_view body = text;
    function.body = TakeExpression(text, card, definition_.settings.notation);
    function.bodyText = TrimBlanks(body.substr(0, body.size() - text.size()));
    if (!TrimBlanks(text).empty()) card.Fail(fmt::format("Unexpected \"{}\"", TrimBlanks(text)));
    block.functions[name] = std::move(function);
}

}  // namespace vorna
