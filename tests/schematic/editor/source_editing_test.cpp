/*
 * Right-clicks sources on a sheet and checks which dialog opens and what OK writes to the three
 * attributes joined by ValueTexts. The handlers are queued before the click, in the order in which
 * the dialogs appear. Clicks aim at the origins given in the SYMBOL records, and ValueTexts counts
 * sources in record order, so both depend on kSources.
 */
#include <QLineEdit>

#include "schematic/model/attributes/attribute_access.h"
#include "tests/schematic/editor/support/sheet_view_test.h"

namespace vorna {
namespace {

using enum AttributeId;

constexpr std::string_view kSources = R"(SYMBOL voltage 0 96 R0
SYMATTR InstName V1
SYMATTR Value 5
SYMBOL voltage 160 96 R0
SYMATTR InstName V2
SYMATTR Value DC 5 PULSE(0 1)
SYMBOL current 320 96 R0
SYMATTR InstName I1
SYMATTR Value wavefile="a b.wav" chan=1
)";

class SourceEditingTest : public SheetViewTest {
protected:
    /// Value, Value2 and SpiceLine of the source at `index`.
    std::string ValueTexts(std::size_t index) const {
        const SymbolInstance& source = GetSheet().instances.at(index);
        // The separators keep empty attributes visible: a source with only a Value of "5" gives
        // "5||".
        return std::string(InstanceAttributeText(source, Value)) + '|' +
               std::string(InstanceAttributeText(source, Value2)) + '|' +
               std::string(InstanceAttributeText(source, SpiceLine));
    }
};

TEST_F(SourceEditingTest, TheSourceDialogsWriteThreeAttributesThatTheirOkKeeps) {
    Open(kSources);
    // This dialog is left through Advanced, not OK, yet the 50 typed here has to reach the final
    // result as Rser=50.
    user.WillUseDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Voltage Source - V1");
        Fill(dialog, "Series Resistance[Ω]", "50");
        Click(dialog, "Advanced");
    });
    user.WillAcceptDialog([](QDialog& dialog) {
        Click(dialog, "SINE(Voffset Vamp Freq Td Theta Phi Ncycles)");
        Fill(dialog, "DC offset[V]", "0");
        Fill(dialog, "Amplitude[V]", "1");
        Fill(dialog, "Freq[Hz]", "1k");
        Fill(dialog, "AC Amplitude", "1");
    });
    RightClickAt({0, 96});
    // Parameters left blank at the end are dropped, so Td and those after it do not appear.
    EXPECT_EQ(ValueTexts(0), "SINE(0 1 1k)|AC 1|Rser=50");

    user.WillAcceptDialog(
        [](QDialog& dialog) { EXPECT_EQ(Control<QLineEdit>(dialog, "Freq[Hz]").text(), "1k"); });
    RightClickAt({0, 96});
    EXPECT_EQ(ValueTexts(0), "SINE(0 1 1k)|AC 1|Rser=50");
}

TEST_F(SourceEditingTest, WhatTheSourceDialogsCannotShowGoesToTheAttributeEditorUnharmed) {
    Open(kSources);
    const std::string before = SheetText();
    for (const Point source : {Point{160, 96}, Point{320, 96}}) {
        user.WillAcceptDialog(
            [](QDialog& dialog) { EXPECT_EQ(dialog.windowTitle(), "Component Attribute Editor"); });
        RightClickAt(source);
    }
    EXPECT_EQ(ValueTexts(1), "DC 5 PULSE(0 1)||");
    EXPECT_EQ(ValueTexts(2), "wavefile=\"a b.wav\" chan=1||");
    EXPECT_EQ(SheetText(), before);
    // OK without an edit must not even mark the document as modified.
    EXPECT_FALSE(Doc().IsModified());
}

}  // namespace
}  // namespace vorna
