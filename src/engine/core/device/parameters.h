/// Parameter tables. A row names a parameter and its aliases, the member that holds it and, where
/// that is a constant other than zero, its default. The member's type decides how the value is
/// read:
///
///     constexpr Param<DiodeModel> kModelParams[] = {
///         {"is", &DiodeModel::saturationCurrent, 1e-14},  // Real
///         {"cjo cj0", &DiodeModel::junctionCapacitance},
///         {"bv", &DiodeModel::breakdown},                 // Given<Real> also knows `.given`
///         {"mfg", Ignored::Text},
///         {"ibv", [](DiodeModel& model, ParamValue& value) { model.ibv = abs(value.Number()); }},
///     };
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/core/device/device_descriptor.h"
#include "engine/core/device/given.h"
#include "engine/core/device/param_value.h"

namespace vorna::VORNA_SOLVER {

/// A parameter that is accepted and dropped.
enum class Ignored { Flag, Number, Vector, Text };

void SkipValue(Ignored kind, ParamValue& value);

template <class Record>
struct Param {
    using Setter = void (*)(Record&, ParamValue&);

    std::string_view names;  ///< separated by blanks
    std::variant<Real Record::*, Given<Real> Record::*, Kelvin Record::*, Binned Record::*,
                 int Record::*, Given<int> Record::*, bool Record::*, std::string Record::*,
                 std::vector<Real> Record::*, Given<std::vector<Real>> Record::*,
                 std::optional<BehavioralExpression> Record::*, Ignored, Setter>
        target;
    Real defaultValue = 0;  ///< for members that are numbers
};

/// Whether the binned parameters of a record also follow the product L W, which the netlist calls
/// pp. A record whose model has no such terms declares `static constexpr bool kBinsByArea = false`.
template <class Record>
constexpr bool BinsByArea() {
    if constexpr (requires { Record::kBinsByArea; }) {
        return Record::kBinsByArea;
    } else {
        return true;
    }
}

template <class Record>
class ParamTable {
public:
    using Rows = std::span<const Param<Record>>;

    ParamTable() = default;
    template <size_t N>
    ParamTable(const Param<Record> (&rows)[N]) {
        Add(rows);
    }
    /// Of two rows with one name, the later holds.
    ParamTable(std::initializer_list<Rows> parts) {
        for (const Rows rows : parts) Add(rows);
    }

    bool Has(std::string_view name) const { return rows_.contains(name); }

    void ApplyDefaults(Record& record) const {
        for (const Param<Record>* row : defaults_) {
            std::visit([&](auto target) { SetDefault(record, target, row->defaultValue); },
                       row->target);
        }
    }

    ParamStatus Set(Record& record, std::string_view name, ParamValue& value) const {
        if (const auto found = rows_.find(name); found != rows_.end()) {
            std::visit([&](auto target) { Read(record, target, value); }, found->second->target);
        } else if (Given<Real>* sensitivity = FindSensitivity(record, name)) {
            value.ReadInto(*sensitivity);
        } else {
            return ParamStatus::Unknown;
        }
        return value.Refused() ? ParamStatus::Refused : ParamStatus::Taken;
    }

    /// A copy of the model in which every `Binned` parameter has its value for one device size.
    Record AtSize(Record model, const BinFactors& factors) const {
        for (Binned Record::*member : binned_) (model.*member).value = (model.*member).At(factors);
        return model;
    }

private:
    void Add(Rows rows) {
        for (const Param<Record>& row : rows) {
            for (std::string_view rest = row.names; !rest.empty();) {
                const size_t length = std::min(rest.find(' '), rest.size());
                rows_[rest.substr(0, length)] = &row;
                rest.remove_prefix(std::min(length + 1, rest.size()));
            }
            if (row.defaultValue != 0) defaults_.push_back(&row);
            if (const auto* member = std::get_if<Binned Record::*>(&row.target)) {
                binned_.push_back(*member);
            }
        }
    }

    Given<Real>* FindSensitivity(Record& record, std::string_view name) const {
        const auto found = name.empty() ? rows_.end() : rows_.find(name.substr(1));
        if (found == rows_.end()) return nullptr;
        const auto* member = std::get_if<Binned Record::*>(&found->second->target);
        if (!member) return nullptr;
        switch (name.front()) {
            case 'l': return &(record.**member).length;
            case 'w': return &(record.**member).width;
            case 'p': return BinsByArea<Record>() ? &(record.**member).product : nullptr;
            default: return nullptr;
        }
    }

    template <class T>
    static void Read(Record& record, T Record::*member, ParamValue& value) {
        value.ReadInto(record.*member);
    }
    static void Read(Record&, Ignored kind, ParamValue& value) { SkipValue(kind, value); }
    static void Read(Record& record, typename Param<Record>::Setter set, ParamValue& value) {
        set(record, value);
    }

    template <class Target>
    static void SetDefault([[maybe_unused]] Record& record, [[maybe_unused]] Target member,
                           [[maybe_unused]] Real value) {
        if constexpr (std::is_member_object_pointer_v<Target>) Assign(record.*member, value);
    }
    template <class T>
    static void Assign([[maybe_unused]] T& member, [[maybe_unused]] Real value) {
        if constexpr (std::is_arithmetic_v<T>) {
            member = static_cast<T>(value);
        } else if constexpr (requires { member.given; }) {
            Assign(member.value, value);
        }
    }

    std::unordered_map<std::string_view, const Param<Record>*> rows_;
    std::vector<const Param<Record>*> defaults_;
    std::vector<Binned Record::*> binned_;
};

}  // namespace vorna::VORNA_SOLVER
