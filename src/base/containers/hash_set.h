// A set of 64-bit hashes in one flat table: a listing's pages are checked against the ids met so
// far, each as a hash, and thousands of them are met one after another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace base {

// Open addressing with linear probing, grown to twice its size before it is half full. Every key is
// kept: 0, which marks a free slot inside, is kept as its own flag.
class HashSet {
 public:
  // Reserves capacity for `count` keys without growing.
  void Reserve(std::size_t count);
  // True when `key` was not in the set (it is now).
  bool Insert(std::uint64_t key);
  std::size_t size() const { return used_ + (has_zero_ ? 1 : 0); }
  bool empty() const { return size() == 0; }

 private:
  void Grow(std::size_t slots);
  std::size_t Slot(std::uint64_t key) const;

  std::vector<std::uint64_t> slots_;  // a power of two of them, or none
  std::size_t used_ = 0;              // slots taken
  bool has_zero_ = false;
};

}  // namespace base
