#pragma once
// The terminal of the printer tests: a UI over string streams, colours off unless a test turns
// them on, and payloads decoded from small JSON fixtures.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "base/records/record.h"
#include "runtime/terminal/color.h"
#include "runtime/terminal/ui.h"

namespace utils::testing {

class PrinterTest : public ::testing::Test {
 protected:
  PrinterTest() : saved_switch_(runtime::terminal::ColorSwitch()) {
    runtime::terminal::SetColorSwitch(false);
  }
  ~PrinterTest() override { runtime::terminal::SetColorSwitch(saved_switch_); }

  runtime::terminal::UI& ui() { return *ui_; }
  std::string Out() const { return out_.str(); }
  std::string Err() const { return err_.str(); }

 private:
  bool saved_switch_;
  std::istringstream in_;
  std::ostringstream out_;
  std::ostringstream err_;
  std::unique_ptr<runtime::terminal::UI> ui_ = runtime::terminal::NewUI(in_, out_, err_);
};

// The printed lines, each followed by a line feed.
inline std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) {
    out += line;
    out += '\n';
  }
  return out;
}

// A payload decoded from its JSON form; the fixture must decode.
template <class R>
R Decode(std::string_view json) {
  R record{};
  base::Error err = base::DecodeJson(json, record);
  EXPECT_FALSE(err) << err.Message() << " in " << json;
  return record;
}

}  // namespace utils::testing
