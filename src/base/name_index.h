/// A hash index of items that know their own names, such as the nodes or the instances of a large
/// circuit. It holds one small slot per item and no copy of any name, where a map from names would
/// keep a second copy of each and a node of its own for every entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace vorna {

/// `nameOf(item)` gives a reference to the name of an item, which converts to a `std::string_view`;
/// it is passed to each call, so that the index holds no reference to where the names are kept. An
/// item's name must not change while it is indexed. Names are compared exactly.
template <class Item>
class NameIndex {
public:
    /// The item of that name, if there is one.
    template <class NameOf>
    std::optional<Item> Find(std::string_view name, const NameOf& nameOf) const {
        if (slots_.empty()) return std::nullopt;
        const std::uint32_t hash = HashOf(name);
        for (std::size_t i = hash & Mask(); slots_[i].hash != 0; i = (i + 1) & Mask()) {
            if (slots_[i].hash == hash && std::string_view(nameOf(slots_[i].item)) == name) {
                return slots_[i].item;
            }
        }
        return std::nullopt;
    }

    /// Indexes the item, unless one of the same name is there already, which is kept; false then.
    template <class NameOf>
    bool Add(const Item& item, const NameOf& nameOf) {
        if (4 * (count_ + 1) > 3 * slots_.size()) Grow();
        const std::string_view name = nameOf(item);
        const std::uint32_t hash = HashOf(name);
        std::size_t i = hash & Mask();
        for (; slots_[i].hash != 0; i = (i + 1) & Mask()) {
            if (slots_[i].hash == hash && std::string_view(nameOf(slots_[i].item)) == name) {
                return false;
            }
        }
        slots_[i] = {hash, item};
        ++count_;
        return true;
    }

    std::size_t Count() const { return count_; }

private:
    struct Slot {
        std::uint32_t hash = 0;  ///< 0 for an empty slot
        Item item{};
    };

    /// Never 0, which marks an empty slot.
    static std::uint32_t HashOf(std::string_view name) {
        return static_cast<std::uint32_t>(std::hash<std::string_view>{}(name)) | 0x80000000u;
    }
    std::size_t Mask() const { return slots_.size() - 1; }

    /// Doubles the slots, which stay a power of two and at most three quarters full.
    void Grow() {
        std::vector<Slot> old(slots_.empty() ? 16 : 2 * slots_.size());
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (slot.hash == 0) continue;
            std::size_t i = slot.hash & Mask();
            while (slots_[i].hash != 0) i = (i + 1) & Mask();
            slots_[i] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

}  // namespace vorna
