#pragma once
// A structured-logger output that keeps every entry, for tests.
#include <string>
#include <string_view>
#include <vector>

#include "serverlibs/shared/logger.h"

namespace serverlibs::shared {

class Captured final : public Sink {
 public:
  void Write(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

}  // namespace serverlibs::shared
