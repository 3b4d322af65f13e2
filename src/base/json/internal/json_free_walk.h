#pragma once
// The walk that writes free JSON values, shared by the writer's two kinds of them: base::Json
// trees (Value) and values given as their JSON text (ValueText).
#include <cstddef>

#include "base/json/json_writer.h"

namespace base {

template <class Open>
void JsonWriter::WalkFree(const void* root, Open open) {
  const std::size_t bottom = free_levels_.size();
  const void* current = root;
  while (true) {
    if (current != nullptr) {
      open(current);
      current = nullptr;
    }
    if (free_levels_.size() == bottom) return;
    FreeLevel& top = free_levels_.back();
    if (top.next < top.end) {
      const FreeItem& item = free_items_[top.next++];
      if (top.object) Key(item.key);
      current = item.value;
    } else {
      if (top.object) {
        EndObject();
      } else {
        EndArray();
      }
      free_items_.resize(top.begin);
      free_levels_.pop_back();
    }
  }
}

}  // namespace base
