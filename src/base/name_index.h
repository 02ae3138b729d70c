/// A hash index of items that know their own names, such as the nodes or the instances of a large
/// circuit. It holds one small slot per item and no copy of any name, where a map from names would
/// keep a second copy of each and a node of its own for every entry.
#pragma once

#include <algorithm>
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
        for (std::size_t i = Home(hash); slots_[i].hash != 0; i = Next(i)) {
            if (slots_[i].hash == hash && std::string_view(nameOf(slots_[i].item)) == name) {
                return slots_[i].item;
            }
        }
        return std::nullopt;
    }

    /// Indexes the item, unless one of the same name is there already, which is kept; false then.
    template <class NameOf>
    bool Add(const Item& item, const NameOf& nameOf) {
        if (!Holds(count_ + 1)) Rehash(std::max<std::size_t>(kFewestSlots, 2 * slots_.size()));
        const std::string_view name = nameOf(item);
        const std::uint32_t hash = HashOf(name);
        std::size_t i = Home(hash);
        for (; slots_[i].hash != 0; i = Next(i)) {
            if (slots_[i].hash == hash && std::string_view(nameOf(slots_[i].item)) == name) {
                return false;
            }
        }
        slots_[i] = {hash, item};
        ++count_;
        return true;
    }

    /// Makes room for `count` items in all, so that adding them grows nothing. Sized this way, the
    /// slots are just over four thirds of the items, where growth by doubling may leave up to twice
    /// that.
    void Reserve(std::size_t count) {
        if (!Holds(count)) Rehash(SlotsFor(count));
    }
    /// Leaves as many slots as the items need, once no more will be added.
    void ShrinkToFit() {
        if (SlotsFor(count_) < slots_.size()) Rehash(SlotsFor(count_));
    }

    std::size_t Count() const { return count_; }

private:
    struct Slot {
        std::uint32_t hash = 0;  ///< 0 for an empty slot
        Item item{};
    };

    static constexpr std::size_t kFewestSlots = 16;

    /// Never 0, which marks an empty slot.
    static std::uint32_t HashOf(std::string_view name) {
        return static_cast<std::uint32_t>(std::hash<std::string_view>{}(name)) | 1u;
    }
    /// The first slot to try: the hash scaled to the number of slots, which need not be a power of
    /// two.
    std::size_t Home(std::uint32_t hash) const {
        return static_cast<std::size_t>((std::uint64_t{hash} * slots_.size()) >> 32);
    }
    std::size_t Next(std::size_t i) const { return i + 1 == slots_.size() ? 0 : i + 1; }
    /// Whether that many items leave at least a quarter of the slots empty.
    bool Holds(std::size_t count) const { return 4 * count <= 3 * slots_.size(); }
    static std::size_t SlotsFor(std::size_t count) {
        return std::max(kFewestSlots, (4 * count + 2) / 3);
    }

    void Rehash(std::size_t slotCount) {
        std::vector<Slot> old(slotCount);
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (slot.hash == 0) continue;
            std::size_t i = Home(slot.hash);
            while (slots_[i].hash != 0) i = Next(i);
            slots_[i] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

}  // namespace vorna
