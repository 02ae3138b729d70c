/*
 * Takes one right click on a component, or on one of its texts, from the choice of dialog to the
 * changed sheet. EditComponent builds a ComponentEditor for the click, turns away components that
 * can not be edited, and lets the modifier keys and the device letter pick the dialog. Dialogs
 * work on copies of the fields, and a cancelled one leaves the instance as it was. Accepted
 * answers go through Change, which keeps the order of undo step, edit, text placement and netlist
 * update. EditAttributeWindow handles a single text outside that class and pushes its own undo
 * step.
 */
#include "schematic/editor/properties/component_editor.h"

#include <QDialogButtonBox>

#include "base/path.h"
#include "base/text.h"
#include "platform/dialogs/form.h"
#include "platform/dialogs/messages.h"
#include "platform/qt_text.h"
#include "schematic/editor/document/hierarchy.h"
#include "schematic/editor/editing/part_attributes.h"
#include "schematic/editor/view/drx_view.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/attributes/attribute_table.h"
#include "schematic/model/attributes/instance_traits.h"
#include "schematic/model/layout/distances.h"
#include "schematic/model/layout/window_placement.h"
#include "schematic/model/library/file_search.h"
#include "schematic/model/nets/coupled_inductors.h"
#include "shell/app_context.h"
#include "symbol/attributes/component_attribute_dialog.h"
#include "symbol/dialogs/justified_text_dialogs.h"
#include "symbol/dialogs/part_info_dialog.h"
#include "symbol/dialogs/schematic_block_dialog.h"
#include "symbol/sources/source_dialog.h"
#include "text_and_parts/editor/components/monolithic_mosfet_dialog.h"
#include "text_and_parts/editor/components/passive_dialog.h"
#include "text_and_parts/editor/components/semiconductor_dialog.h"

namespace vorna {
namespace {

using enum AttributeId;

constexpr char kNotEditable[] = "This Component can not be edited.";

// Gives an empty text when the instance has no symbol, so the refusal messages also work for such
// an instance.
std::string SymbolText(const SymbolInstance& instance, AttributeId id) {
    return std::string(instance.symbol ? SymbolAttributeText(*instance.symbol, id) : "");
}

void ReportNotEditable(const SymbolInstance& instance) {
    const std::string description = SymbolText(instance, Description);
    ShowMessage(description.empty() ? kNotEditable : description + "\n\n" + kNotEditable);
}

void RunNotesDialog(const SymbolInstance& instance) {
    FormDialog dialog("Warning - " + ToQString(InstanceName(instance)));
    dialog.ButtonBox()->setStandardButtons(QDialogButtonBox::Ok);
    dialog.Body().Note(ToQString(Join(instance.runNotes, "\n")));
    dialog.Run();
}

/// Changes the justification without moving the middle of the text.
void Rejustify(const HitTester& hits, const SymbolInstance& instance, Attribute& attribute,
               Justification drawn) {
    // The dialog speaks of the justification as drawn, while the attribute stores it as it is
    // before the instance is turned. The first box has to be measured before the stored value
    // changes.
    const Orientation orientation = instance.transform.orientation;
    const Box before = hits.AttributeWindowBox(instance, attribute);
    attribute.window.justification = UnorientJustification(drawn, orientation);
    const Box after = hits.AttributeWindowBox(instance, attribute);
    // An empty box has no middle to hold on to, so the position stays as it was.
    if (after.IsEmpty()) return;
    // The shift is found on the sheet and turned back into the instance's own frame. On an
    // unrotated part, a middle that goes from (100, 50) to (130, 50) gives (-30, 0), and the
    // position moves left by 30.
    attribute.window.position +=
        InverseOrientPoint(Midpoint(before) - Midpoint(after), orientation);
}

/// One right click on one component.
class ComponentEditor {
public:
    // The editor refers to the instance on the sheet and does not own it, so the instance must
    // stay in place until the click is dealt with. The name is a copy and keeps its old value even
    // after an edit renames the component.
    ComponentEditor(CDrxView& view, SymbolInstance& instance)
        : app_(view.App()),
          document_(view.Doc()),
          model_(document_.Model()),
          instance_(instance),
          name_(InstanceName(instance)) {}

    // The later methods use instance_.symbol without a test, so this has to be true before any of
    // them runs.
    bool IsEditable() const {
        return instance_.symbol && !IsValue2Subcircuit(instance_) &&
               !EqualsNoCase(InstanceDefSubstrate(instance_, model_.settings), "noedit");
    }

    // A symbol whose value marks a maker's part gets the part information dialog; any other gets
    // the plain refusal. Both texts come from the symbol, not from what was typed on the instance.
    void ShowWhyNotEditable() const {
        const std::string value = SymbolText(instance_, Value);
        if (!IsMakerPartValue(value)) return ReportNotEditable(instance_);
        RunPartInfoDialog({value, SymbolText(instance_, Description), document_.Path()}, app_);
    }

    void ResetWindows() {
        Change([this] { ResetAttributeWindows(instance_); });
    }

    /// The project modes know no device dialogs.
    void EditByKind() {
        // Without a letter the component goes to EditBlock, which falls back to the attribute list
        // when there is no schematic to show. In project mode a resistor therefore ends up in the
        // attribute list.
        const char letter = model_.InProjectMode() ? '\0' : InstanceDeviceLetter(instance_);
        if (letter == '\0') return EditBlock();
        // Notes from the run come first, and the component's own dialog still follows once they
        // are closed.
        if (std::string_view("DJMQ").find(letter) != kNotFound && !instance_.runNotes.empty()) {
            RunNotesDialog(instance_);
        }
        switch (letter) {
            case 'C': return EditPart(PartKind::Capacitor);
            case 'L':
                return EditPart(IsFerriteBead(instance_) ? PartKind::FerriteBead
                                                         : PartKind::Inductor);
            case 'R': return EditPart(PartKind::Resistor);
            case 'D': return EditModel(StockModelKind::Diode);
            case 'J': return EditModel(StockModelKind::Jfet);
            case 'Q': return EditModel(StockModelKind::Bipolar);
            case 'M': return EditMosfet();
            case 'I':
            case 'V': return EditSource(letter == 'V');
            // Only an X symbol with a model file gets a list of names here; for any other letter
            // the list is empty.
            default: return EditAttributes(SpiceModelChoices());
        }
    }

    // The choices default to none, so a Ctrl click opens the list without searching for a model
    // file.
    void EditAttributes(std::vector<std::string> spiceModelChoices = {}) {
        const auto result = RunComponentAttributeDialog(
            {instance_, BlockSchematic(), std::move(spiceModelChoices)}, app_);
        if (!result) return;
        // The attributes are replaced as a whole, in one undo step. The request to open something
        // is carried out even when no attributes came back.
        if (result->attributes) Change([&] { instance_.attributes = *result->attributes; });
        Open(result->open);
    }

private:
    /// An undoable edit. Texts that it reveals are stacked under those that were shown before.
    void Change(const std::function<void()>& edit) {
        // The copy must be taken before the edit, since comparing it with the result shows which
        // texts have newly appeared. The undo step also precedes the edit, so that it holds the
        // old state, and the netlist is updated last to take in the new one.
        const SymbolInstance before = instance_;
        document_.PushUndo();
        edit();
        PlaceNewlyShownWindows(before, instance_, model_.settings);
        document_.UpdateNetlist();
    }

    void EditPart(PartKind kind) {
        PassiveComponent component{.name = name_, .fields = ReadPartAttributes(instance_, kind)};
        if (kind != PartKind::FerriteBead) {
            component.results = ReadRunResults(instance_, app_.Settings().NumberNotation());
        }
        if (kind == PartKind::Inductor) {
            // The phase dot is offered only for an inductor that is not coupled. For a coupled one
            // the field stays unset.
            component.coupled = IsInductorCoupled(document_.GetSheet(), name_);
            if (!component.coupled) component.phaseDot = HasPhaseDot(instance_, model_);
        }
        const auto result = RunPassiveDialog(kind, std::move(component), app_);
        if (!result) return;
        Change([&] {
            WritePartAttributes(instance_, kind, result->fields);
            if (kind == PartKind::Capacitor) {
                ChooseCapacitorSymbol(instance_, result->fields.type, model_);
            }
            // Without a phase dot in the answer the inductor keeps its present symbol.
            if (kind == PartKind::Inductor && result->phaseDot) {
                ChooseInductorSymbol(instance_, *result->phaseDot, model_);
            }
        });
    }

    // A diode has no polarity letter to show and a JFET gets no run results; bipolar transistors
    // and MOSFETs get both. Only the value is written back, except that a diode's symbol also
    // follows the chosen type.
    void EditModel(StockModelKind kind) {
        SemiconductorComponent component{.name = name_, .model = TypedAttribute(instance_, Value)};
        if (kind != StockModelKind::Diode)
            component.polarityLetter = InstancePrefixSubtype(instance_);
        if (kind != StockModelKind::Jfet) {
            component.results = ReadRunResults(instance_, app_.Settings().NumberNotation());
        }
        const auto result = RunSemiconductorDialog(kind, component, app_);
        if (!result) return;
        Change([&] {
            ReplaceAttribute(instance_, Value, result->name);
            if (kind == StockModelKind::Diode) ChooseDiodeSymbol(instance_, result->type, model_);
        });
    }

    void EditMosfet() {
        // The pin count picks the dialog: 3 pins lead to the stock models, 4 to the monolithic
        // dialog, and 5 to the plain attribute list.
        const std::size_t pins = InstancePinCount(instance_);
        if (pins > 4) return EditAttributes();
        if (pins < 4) return EditModel(StockModelKind::Mosfet);
        const auto line = RunMonolithicMosfetDialog(name_, ReadValueText(instance_));
        if (line) Change([&] { WriteModelAndParameters(instance_, *line); });
    }

    void EditSource(bool isVoltage) {
        const std::string text = ReadValueText(instance_);
        if (NeedsGenericSourceEditor(text, isVoltage)) return EditAttributes();
        // An attribute with nothing typed counts as shown, so a text entered there for the first
        // time starts out visible. A typed but hidden Value2 gives false and stays hidden unless
        // the dialog's answer changes that.
        const auto shown = [this](AttributeId id) {
            return IsInstanceAttributeVisible(instance_, id) ||
                   TypedAttribute(instance_, id).empty();
        };
        const auto result = RunSourceDialog(
            {isVoltage, name_, text, {shown(Value), shown(Value2), shown(SpiceLine)}},
            model_.settings);
        if (!result) return;
        // The dialog takes the value as one text and answers with three, so the old text is
        // cleared before the parts are written.
        Change([&] {
            ClearValueText(instance_);
            Write(Value, result->texts.value, result->visible.value);
            Write(Value2, result->texts.value2, result->visible.value2);
            Write(SpiceLine, result->texts.spiceLine, result->visible.spiceLine);
        });
    }

    void EditBlock() {
        const fs::path schematic = BlockSchematic();
        if (schematic.empty()) return EditAttributes();
        const BlockFields before = {name_, IsInstanceAttributeVisible(instance_, InstName),
                                    TypedAttribute(instance_, SpiceLine),
                                    IsInstanceAttributeVisible(instance_, SpiceLine)};
        const auto result = RunSchematicBlockDialog({instance_.symbol->path, schematic, before});
        if (!result) return;
        // Unchanged fields make no undo step, yet the dialog may still have asked to open the
        // symbol or the schematic.
        if (const BlockFields& fields = result->fields; fields != before) {
            Change([&] {
                Write(InstName, fields.instanceName, fields.nameVisible);
                Write(SpiceLine, fields.parameters, fields.parametersVisible);
            });
        }
        Open(result->open);
    }

    void Write(AttributeId id, std::string_view text, bool visible) {
        ReplaceAttribute(instance_, id, text);
        ShowAttribute(instance_, id, visible);
    }

    /// Empty unless the instance is a block with a schematic other than this one.
    fs::path BlockSchematic() const {
        if (InstanceDeviceLetter(instance_) != '\0') return {};
        const auto path =
            FindBlockSchematic(instance_.symbolName, document_.Path().parent_path(), model_);
        // A block whose schematic is this very document counts as having none, so EditBlock shows
        // the attribute list for it.
        return path && !IsSameFile(*path, document_.Path()) ? *path : fs::path();
    }

    /// The subcircuits in the model file of an X symbol.
    std::vector<std::string> SpiceModelChoices() const {
        const std::string modelFile = TypedAttribute(instance_, ModelFile);
        if (InstanceDeviceLetter(instance_) != 'X' || modelFile.empty()) return {};
        // A file that can not be found gives an empty list, and the attribute dialog still opens.
        const auto file = FindSubcircuitFile(modelFile, document_.Root().directory, model_);
        return file ? ListSubcktNames(*file, model_) : std::vector<std::string>();
    }

    // Any target other than these two does nothing. An opened schematic is bound to this instance
    // and the parent document, and that is skipped when no document came back.
    void Open(const OpenRequest& request) const {
        if (request.target == OpenRequest::Target::Symbol) {
            OpenSymbolInHierarchy(document_, instance_.symbol->path);
        } else if (request.target == OpenRequest::Target::Schematic) {
            CDrxDoc* block = OpenOrActivateSchematic(app_, BlockSchematic());
            if (block) block->BindToBlockInstance(document_, instance_, request.member);
        }
    }

    AppContext& app_;
    CDrxDoc& document_;
    const ModelContext& model_;
    SymbolInstance& instance_;
    const std::string name_;
};

}  // namespace

void EditComponent(CDrxView& view, SymbolInstance& instance, const PointerEvent& click) {
    ComponentEditor editor(view, instance);
    if (!editor.IsEditable()) return editor.ShowWhyNotEditable();

    // The status text is set only after the check, so a refused component leaves the status line
    // alone.
    StatusLine& status = view.App().Status();
    status.ShowStatusText(fmt::sprintf("Editing component: %s", InstanceName(instance)));
    // Ctrl is tested first, so Shift alone still opens the component's own dialog.
    if (!click.Ctrl()) {
        editor.EditByKind();
    } else if (click.Shift()) {
        editor.ResetWindows();
    } else {
        editor.EditAttributes();
    }
    status.ShowStatusText("");
}

void EditAttributeWindow(CDrxView& view, SymbolInstance& instance, Attribute& attribute) {
    const bool isName = attribute.id == InstName;
    // The name may be changed even on a component that is otherwise closed to editing for this
    // reason.
    if (!isName && IsValue2Subcircuit(instance)) return ReportNotEditable(instance);

    const Justification drawn =
        OrientJustification(attribute.window.justification, instance.transform.orientation);
    const std::optional<JustifiedText> edited = RunAttributeEditDialog(
        {.title = fmt::sprintf("Enter new %s for %s",
                               isName ? "reference designator" : AttributeName(attribute.id),
                               InstanceName(instance)),
         .window = {attribute.value.value_or(""), drawn},
         .isInstanceName = isName});
    if (!edited) return;

    view.Doc().PushUndo();
    // The new text goes in before Rejustify, so that both boxes measured there belong to it and
    // differ only by the justification.
    SetInstanceAttribute(instance, attribute.id, edited->text);
    Rejustify(view.Hits(), instance, attribute, edited->justification);
    view.Doc().UpdateNetlist();
}

}  // namespace vorna
