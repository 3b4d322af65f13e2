// Long lists read in parallel (record_parallel.cc).
#include "base/records/record_parallel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory/no_destructor.h"
#include "base/records/record.h"
#include "base/records/record_test_records.h"
#include "base/threads/thread_pool.h"

namespace base::record_test {
namespace {

// Long lists are read in parallel (ReadItemsInParallel); whatever the list holds and wherever a
// fault lies in it, the value and the first failure are those of reading it on one thread.
class ParallelListReading : public UtcZone {
 protected:
  void SetUp() override {
    UtcZone::SetUp();
    detail::SetParallelReadBytesForTest(1);  // any list of two items or more
  }
  void TearDown() override {
    detail::SetParallelReadBytesForTest(0);
    SetParallelWidthForTest(0);
  }

  // The failure and the value written back, read with `width` threads, starting from `value`.
  template <class T>
  static std::string Read(std::string_view text, T value, std::size_t width) {
    SetParallelWidthForTest(width);
    const Error e = DecodeJson(text, value);
    const Result<std::string> written = EncodeJson(value);
    return e.Message() + " | " + (written.ok() ? *written : written.error().Message());
  }

  // Reads `text` on one thread and in parallel and expects the same; returns whether it was read
  // in parallel. Read in parallel and decoded in place over what the case before left
  // (DecodeOptions::in_place), it ends as read on one thread into a fresh value.
  template <class T>
  static bool Same(std::string_view text, const T& value = T{}) {
    const std::string on_one_thread = Read(text, value, 1);
    const std::size_t before = detail::lists_read_in_parallel.load();
    EXPECT_EQ(Read(text, value, 2), on_one_thread) << text.substr(0, 300);
    const bool parallel = detail::lists_read_in_parallel.load() != before;
    static T previous{};
    SetParallelWidthForTest(2);
    const Error e = DecodeJson(text, previous, {.in_place = true});
    EXPECT_EQ(e.Message() + " | " + Written(previous), Read(text, T{}, 1)) << text.substr(0, 300);
    return parallel;
  }

  // A list of `n` items, each `item`, with `fault` in place of item `at` (none when at >= n).
  static std::string ListOf(std::size_t n, std::string_view item, std::string_view fault,
                            std::size_t at, std::string_view comma = ",") {
    std::string text = "[";
    for (std::size_t i = 0; i < n; ++i) {
      if (i > 0) text += comma;
      text += i == at ? fault : item;
    }
    return text + "]";
  }
};

struct Page {
  std::int64_t Count = 0;
  List<Sample> Items;
  std::vector<Json> Values;
  static const Record<Page>& Describe() {
    static const NoDestructor<Record<Page>> record("Page", {
                                                               Always("count", &Page::Count),
                                                               Always("items", &Page::Items),
                                                               WhenSet("values", &Page::Values),
                                                           });
    return *record;
  }
};

TEST_F(ParallelListReading, RecordsWithAFaultAnywhereReadAsOnOneThread) {
  std::vector<std::string> faults = {
      "null",
      "[]",
      "5",
      R"({"name":"a","name":"b","NAME":"c"})",  // keys given twice: the duplicate-key pass
      R"({"repo":{"url":"a","branch":"b"},"repo":{"url":"c"}})",
      R"({"name":"]},[{\"\\","note":"\u005d,"})",  // brackets and quotes inside strings
      R"({"name":"a],[{\"})",                      // a string that never ends
      R"({"name":"x\u12G"})",
      R"({"name":"x\q"})",
      "{\"name\":\"tab\there\"}",
      R"({"name":"x",})",
      R"({"name" "x"})",
      R"({"history":[{"url":"a"} {"url":"b"}]})",
      R"({"name":"x"]})",
  };
  for (const auto& c : kWrongKinds) faults.push_back(c.input);
  for (const auto& c : kIntegerFaults) faults.push_back(c.input);
  // Two threads share 13 items out into 8 chunks, of one or two items: the first, the last, in
  // the middle, at either side of where chunks meet, and none.
  constexpr std::size_t kItems = 13;
  bool parallel = false;
  for (const std::string& fault : faults) {
    for (std::size_t at : {0, 1, 2, 6, 7, 12, 13}) {
      const std::string list = ListOf(kItems, kFullSample, fault, at);
      parallel = Same<std::vector<Sample>>(list, std::vector<Sample>(3)) || parallel;
      if (at == 7) Same<Page>(R"({"count":1,"items":)" + list + "}");
    }
  }
  EXPECT_TRUE(parallel);
  // Blanks around the items, and faults between them.
  const std::string item = R"({"name":"n","history":[{"url":"a"},{"url":"b"}],"tags":["x","y"]})";
  EXPECT_TRUE(Same<std::vector<Sample>>(ListOf(9, item, item, 9, " ,\n\t ")));
  EXPECT_TRUE(Same<std::vector<Sample>>(" [ \n" + ListOf(9, item, item, 9).substr(1)));
  for (const char* end : {",]", ",,]", " ,", "", "}", "]]", "] ,"}) {
    Same<std::vector<Sample>>(ListOf(9, item, item, 9).substr(0, 9 * item.size() + 8) + end);
  }
  Same<std::vector<Sample>>(ListOf(9, item, item, 9, ",,"));
  Same<std::vector<Sample>>(ListOf(9, item, item, 9, " "));
}

TEST_F(ParallelListReading, TextsFreeValuesAndNestedListsReadAsOnOneThread) {
  const std::string text = R"("a,b]\"[{\\")";
  for (std::size_t at = 0; at < 8; ++at) {
    for (const char* fault : {"1", "null", R"("\u00e9\ud800")", R"("x\y")", "\"x"}) {
      Same<List<std::string>>(ListOf(8, text, fault, at));
      Same<std::vector<Json>>(ListOf(8, R"({"k":[1,"]",{"z":null}],"k":2})", fault, at));
      Same<std::vector<std::vector<std::int8_t>>>(ListOf(8, "[1,2,[]]", fault, at));
      Same<std::vector<std::vector<std::int8_t>>>(ListOf(8, "[1,-128,127]", "[1,200]", at));
    }
  }
  EXPECT_TRUE(Same<List<std::string>>(ListOf(8, text, text, 8)));
  // More items than the structural scan keeps the places of from one list to the next.
  EXPECT_TRUE(Same<std::vector<std::int8_t>>(ListOf(70000, "1", "-2", 69999)));
  Same<std::vector<std::int8_t>>(ListOf(70000, "1", "300", 35000));
  // Nesting up to the reader's limit, and one level beyond it, in the last item of a list inside
  // a record.
  const auto nested = [](std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
  };
  EXPECT_TRUE(Same<Page>(R"({"values":)" + ListOf(4, nested(9998), nested(9998), 4) + "}"));
  Same<Page>(R"({"values":)" + ListOf(4, nested(9998), nested(9999), 3) + "}");
}

}  // namespace
}  // namespace base::record_test
