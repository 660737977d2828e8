#pragma once
// The window system's windows by handle. Every message and every paint looks windows up, many
// times over, so the index is an open-addressed table: a handle's slot is a multiplicative hash
// of it, a taken slot sends it on to the next, and a removal moves later entries of its run
// back, so that no search needs a marker for a slot that was freed.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace standin {

template <typename T>
class HandleIndex {
 public:
  T* Find(std::uintptr_t key) const {
    if (slots.empty()) return nullptr;
    for (std::size_t i = Home(key);; i = Next(i)) {
      if (!slots[i].value) return nullptr;
      if (slots[i].key == key) return slots[i].value;
    }
  }

  // A key not yet in the index. Throws bad_alloc, the index unchanged, if it cannot grow.
  void Add(std::uintptr_t key, T* value) {
    if (2 * (count + 1) > slots.size()) Grow();
    Place(key, value);
    ++count;
  }

  void Remove(std::uintptr_t key) {
    if (slots.empty()) return;
    std::size_t hole = Home(key);
    while (slots[hole].value && slots[hole].key != key) hole = Next(hole);
    if (!slots[hole].value) return;
    // An entry later in the run moves into the hole unless its own slot lies after the hole:
    // searches for it would then stop at the hole.
    for (std::size_t i = Next(hole); slots[i].value; i = Next(i)) {
      const std::size_t home = Home(slots[i].key);
      if (((i - home) & Mask()) >= ((i - hole) & Mask())) {
        slots[hole] = slots[i];
        hole = i;
      }
    }
    slots[hole] = Slot{};
    --count;
  }

  std::size_t Size() const { return count; }

 private:
  struct Slot {
    std::uintptr_t key = 0;
    T* value = nullptr;  // none: a free slot
  };

  std::size_t Mask() const { return slots.size() - 1; }
  std::size_t Next(std::size_t i) const { return (i + 1) & Mask(); }
  // Fibonacci hashing: handles handed out in order spread over the whole table.
  std::size_t Home(std::uintptr_t key) const {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15u) >>
                                    (64 - bits));
  }
  void Place(std::uintptr_t key, T* value) {
    std::size_t i = Home(key);
    while (slots[i].value) i = Next(i);
    slots[i] = Slot{key, value};
  }
  void Grow() {
    const std::vector<Slot> old =
        std::exchange(slots, std::vector<Slot>(slots.empty() ? 16 : 2 * slots.size()));
    bits = 0;
    while ((std::size_t{1} << bits) < slots.size()) ++bits;
    for (const Slot& s : old) {
      if (s.value) Place(s.key, s.value);
    }
  }

  std::vector<Slot> slots;  // a power of two of them, at most half taken
  int bits = 0;             // log2 of the slots
  std::size_t count = 0;
};

}  // namespace standin
