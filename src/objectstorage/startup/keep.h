#pragma once
// What a package's start-up step does with its constant tables: it names them, so that linking the
// step keeps the units that define them, and reads nothing of them.

namespace objectstorage::startup {

template <class T>
inline void Keep(const T& table) {
  asm volatile("" : : "r"(&table));
}

}  // namespace objectstorage::startup
