// Long lists read in pieces at once (record_parallel.cc).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/list_pieces.h"
#include "base/parallel.h"
#include "base/record.h"
#include "base/record_test_records.h"

namespace base::record_test {
namespace {

// Long lists are read in pieces at once (ReadItemsInPieces); whatever the list holds and wherever
// a fault lies in it, the value and the first failure are those of reading it in one go.
class ListsInPieces : public UtcZone {
 protected:
  void SetUp() override {
    UtcZone::SetUp();
    detail::SetListPiecesFromForTest(1);  // any list of two items or more
  }
  void TearDown() override {
    detail::SetListPiecesFromForTest(0);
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

  // Reads `text` in one go and in pieces and expects the same; returns whether pieces were read.
  // Read in pieces over what the case before left (DecodeJsonReplacing), it ends as read in one
  // go into a fresh value.
  template <class T>
  static bool Same(std::string_view text, const T& value = T{}) {
    const std::string in_one_go = Read(text, value, 1);
    const std::size_t before = detail::lists_read_in_pieces.load();
    EXPECT_EQ(Read(text, value, 2), in_one_go) << text.substr(0, 300);
    const bool pieces = detail::lists_read_in_pieces.load() != before;
    static T previous{};
    SetParallelWidthForTest(2);
    const Error e = DecodeJsonReplacing(text, previous);
    EXPECT_EQ(e.Message() + " | " + Written(previous), Read(text, T{}, 1)) << text.substr(0, 300);
    return pieces;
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
    static const Record<Page> record("Page", {
                                                 Always("count", &Page::Count),
                                                 Always("items", &Page::Items),
                                                 WhenSet("values", &Page::Values),
                                             });
    return record;
  }
};

TEST_F(ListsInPieces, RecordsWithAFaultAnywhereReadAsInOneGo) {
  std::vector<std::string> faults = {
      "null",
      "[]",
      "5",
      R"({"name":"a","name":"b","NAME":"c"})",  // keys given twice: read again carefully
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
  // Two threads share 13 items out into 8 pieces, of one or two items: the first, the last, in
  // the middle, at either side of where pieces meet, and none.
  constexpr std::size_t kItems = 13;
  bool pieces = false;
  for (const std::string& fault : faults) {
    for (std::size_t at : {0, 1, 2, 6, 7, 12, 13}) {
      const std::string list = ListOf(kItems, kFullSample, fault, at);
      pieces = Same<std::vector<Sample>>(list, std::vector<Sample>(3)) || pieces;
      if (at == 7) Same<Page>(R"({"count":1,"items":)" + list + "}");
    }
  }
  EXPECT_TRUE(pieces);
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

TEST_F(ListsInPieces, TextsFreeValuesAndNestedListsReadAsInOneGo) {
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
  // More items than the quick look keeps the places of from one list to the next.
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
