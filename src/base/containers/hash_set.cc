#include "base/containers/hash_set.h"

#include <utility>

namespace base {

std::size_t HashSet::Slot(std::uint64_t key) const {
  // The keys are hashes already, but maybe weak ones in their low bits: the high bits of a
  // multiplication pick the slot.
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
}

void HashSet::Reserve(std::size_t count) {
  std::size_t slots = 16;
  while (slots / 2 < count) slots *= 2;
  if (slots > slots_.size()) Grow(slots);
}

void HashSet::Grow(std::size_t slots) {
  std::vector<std::uint64_t> old = std::exchange(slots_, std::vector<std::uint64_t>(slots, 0));
  used_ = 0;
  for (const std::uint64_t key : old) {
    if (key == 0) continue;
    std::size_t i = Slot(key);
    while (slots_[i] != 0) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = key;
    ++used_;
  }
}

bool HashSet::Insert(std::uint64_t key) {
  if (key == 0) return !std::exchange(has_zero_, true);
  if (2 * (used_ + 1) > slots_.size()) Grow(slots_.empty() ? 16 : 2 * slots_.size());
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = Slot(key);; i = (i + 1) & mask) {
    if (slots_[i] == key) return false;
    if (slots_[i] == 0) {
      slots_[i] = key;
      ++used_;
      return true;
    }
  }
}

}  // namespace base
