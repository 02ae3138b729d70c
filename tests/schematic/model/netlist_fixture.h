/// The fixture of the tests of netlists, reports and PCB exports.
#pragma once

#include "base/text.h"
#include "schematic/model/netlist/netlister.h"
#include "tests/schematic/support/model_fixture.h"
#include "tests/schematic/support/sheet_text.h"

namespace vorna {

class NetlistTest : public ModelTest {
protected:
    void AddBlock(const std::string& name, std::string_view pins, std::string_view schematic,
                  std::string_view attributes = {}) {
        design.Write(name + ".asy", SymbolText(pins, attributes));
        design.Write(name + ".asc", schematic);
    }

    /// The netlist, or else the message with which it was refused.
    std::string Netlist(std::string_view schematic, const NetlistOptions& options = {}) {
        Sheet sheet = ReadNormalized(schematic);
        const auto output = NetlistHierarchy(sheet, design.Path(), context, options);
        return output ? output->text : host.shown.back();
    }

    /// The line of a sheet's only component, or else the message.
    std::string ElementLine(std::string_view schematic, NetlistForm form = {}) {
        const std::string text = Netlist(schematic, {.form = form});
        if (!text.starts_with('*')) return text;
        return std::string(SplitLines(text).at(form == NetlistForm::Lvs ? 4 : 1));
    }
};

}  // namespace vorna
