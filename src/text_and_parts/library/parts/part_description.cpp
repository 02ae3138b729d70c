/*
 * Holds the constant tables that describe each kind of part: archive layout, row layout, sort keys
 * and ratings. The descriptions refer to these arrays through spans, which stay valid because the
 * arrays live as long as the program. DescribeParts goes from a kind to its entry by index, and
 * PartKindOfPath goes back from a file extension to the index, so both depend on the table having
 * the order of PartKind.
 */
#include "text_and_parts/library/parts/part_description.h"

#include "base/path.h"

namespace vorna {
namespace {

using enum PartRating::Better;

constexpr PartField kManufacturer = &PartRecord::manufacturer;
constexpr PartField kPartNumber = &PartRecord::partNumber;
constexpr PartField kType = &PartRecord::type;
constexpr PartField kValue = &PartRecord::value;
constexpr PartField kVoltage = &PartRecord::voltageRating;
constexpr PartField kCurrent = &PartRecord::currentRating;
constexpr PartField kPower = &PartRecord::powerRating;
constexpr PartField kTolerance = &PartRecord::tolerance;
constexpr PartField kRser = &PartRecord::seriesResistance;
constexpr PartField kLser = &PartRecord::seriesInductance;
constexpr PartField kRpar = &PartRecord::parallelResistance;
constexpr PartField kCpar = &PartRecord::parallelCapacitance;
constexpr PartField kMtbf = &PartRecord::mtbf;
constexpr PartField kPerPackage = &PartRecord::partsPerPackage;

// The order is the byte layout of the library files. Moving, adding or removing an entry makes
// existing files unreadable or fills the wrong fields. The same holds for the other archive
// tables.
constexpr PartField kCapacitorArchive[] = {kManufacturer, kPartNumber, kType, kValue, kVoltage,
                                           kCurrent,      kRser,       kMtbf, kLser,  kPerPackage};
// Capacitance appears in microfarads and inductance in nanohenries: 4.7e-6 F becomes 4.7 in the
// row.
constexpr PartRowField kCapacitorRow[] = {{kValue, 1e6}, {kManufacturer}, {kPartNumber}, {kType},
                                          {kVoltage},    {kCurrent},      {kRser},       {kMtbf},
                                          {kLser, 1e9},  {kPerPackage}};
// Every archived field has to be among the sort keys, since records that are equal in all the keys
// count as duplicates and all but one are dropped.
constexpr PartField kCapacitorKeys[] = {kValue,        kVoltage,    kCurrent, kRser,
                                        kLser,         kPerPackage, kMtbf,    kType,
                                        kManufacturer, kPartNumber};
constexpr PartRating kCapacitorRatings[] = {
    {kVoltage, Higher},
    {kCurrent, Higher},
    {kRser, Lower},
    {kLser, Lower},
    {.field = kMtbf, .better = Higher, .breaksTies = false},
    {.field = kPerPackage, .better = Higher, .breaksTies = false},
};

constexpr PartField kInductorArchive[] = {kManufacturer, kPartNumber, kValue, kCurrent,
                                          kRser,         kRpar,       kCpar};
// Inductance is shown in microhenries and parallel capacitance in picofarads, so 2e-12 F becomes
// 2.
constexpr PartRowField kInductorRow[] = {{kValue, 1e6}, {kManufacturer}, {kPartNumber}, {kCurrent},
                                         {kRser},       {kRpar},         {kCpar, 1e12}};
constexpr PartField kInductorKeys[] = {kValue, kCurrent,      kRser,      kRpar,
                                       kCpar,  kManufacturer, kPartNumber};
constexpr PartRating kInductorRatings[] = {
    {kCurrent, Higher}, {kRser, Lower}, {kRpar, Higher}, {kCpar, Lower}};

constexpr PartField kResistorArchive[] = {kManufacturer, kPartNumber, kValue, kPower, kTolerance};
// Resistance stays in ohms, and the tolerance becomes a percentage: 0.01 is shown as 1.
constexpr PartRowField kResistorRow[] = {
    {kValue}, {kManufacturer}, {kPartNumber}, {kPower}, {kTolerance, 100}};
constexpr PartField kResistorKeys[] = {kValue, kPower, kTolerance, kManufacturer, kPartNumber};
constexpr PartRating kResistorRatings[] = {{kPower, Higher}, {kTolerance, Lower}};

// Inductors and ferrite beads differ only in their file type. Their archives even carry the same
// class name, so either decodes as the other and the extension alone tells them apart.
constexpr PartDescription InductorsIn(LibraryFileType file) {
    return {.file = file,
            .recordClass = "CInductorRec",
            .archiveFields = kInductorArchive,
            .rowFields = kInductorRow,
            .sortKeys = kInductorKeys,
            .ratings = kInductorRatings,
            .unifiesManufacturer = true};
}

/// In the order of PartKind.
constexpr PartDescription kDescriptions[] = {
    {.file = {".cap", "Capacitor Files (*.cap)", "Select Capacitor DataBase",
              &StandardLibraryPaths::capacitor},
     .recordClass = "CCapacitorRec",
     .archiveFields = kCapacitorArchive,
     .rowFields = kCapacitorRow,
     .sortKeys = kCapacitorKeys,
     .ratings = kCapacitorRatings,
     .textsIgnoreCase = true},
    InductorsIn({".ind", "Inductor Files (*.ind)", "Select Inductor DataBase",
                 &StandardLibraryPaths::inductor}),
    InductorsIn({".bead", "Ferrite Bead Files (*.bead)", "Select Ferrite Bead DataBase",
                 &StandardLibraryPaths::ferriteBead}),
    {.file = {".res", "Resistor Files (*.res)", "Select Resistor DataBase",
              &StandardLibraryPaths::resistor},
     .recordClass = "CResistorRec",
     .archiveFields = kResistorArchive,
     .rowFields = kResistorRow,
     .sortKeys = kResistorKeys,
     .ratings = kResistorRatings,
     .mergeReplacesUnnamed = true},
};

}  // namespace

const PartDescription& DescribeParts(PartKind kind) {
    // The kind is used as an index without a check, so a new PartKind needs its entry at the same
    // position.
    return kDescriptions[static_cast<std::size_t>(kind)];
}

std::optional<PartKind> PartKindOfPath(const fs::path& path) {
    for (std::size_t index = 0; index < std::size(kDescriptions); ++index) {
        if (HasExtension(path, kDescriptions[index].file.extension)) {
            return static_cast<PartKind>(index);
        }
    }
    return std::nullopt;
}

}  // namespace vorna
