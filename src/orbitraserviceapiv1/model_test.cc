/*
 * Puts a record with free JSON, date-time, number and bytes members through UnmarshalModelOf and
 * checks the outcome. Decoded turns a reply into either the rewritten JSON or the error message,
 * so one table of strings can cover success and failure alike. Where the output cannot tell two
 * states apart, such as an empty list and an unset one, the tests build a raw map and inspect the
 * model itself.
 */
#include "orbitraserviceapiv1/model.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/memory/no_destructor.h"

namespace orbitraserviceapiv1 {
namespace {

// One member of each free, date-time, number and bytes kind.
struct Kinds {
  std::optional<core::DateTime> At;
  // Not wrapped in std::optional: a null JSON value is itself the unset state, so null and a
  // missing key look the same.
  JsonValue Any;
  JsonList Values;
  JsonLists Lists;
  std::optional<double> Float;
  std::optional<std::int64_t> Count;
  std::optional<Bytes> Raw;
  static const base::Record<Kinds>& Describe();
};

// clang-format off
const base::Record<Kinds>& Kinds::Describe() {
  // Members are decoded in this order, so a reply with several bad values reports the one listed
  // first here.
  static const base::NoDestructor<base::Record<Kinds>> record("Kinds", {
      Field("at", &Kinds::At),
      Field("any", &Kinds::Any),
      Field("values", &Kinds::Values),
      Field("lists", &Kinds::Lists),
      Field("float", &Kinds::Float),
      Field("count", &Kinds::Count),
      Field("raw", &Kinds::Raw),
  });
  return *record;
}
// clang-format on

// The model decoded from a reply object and written back, or the decoding error.
std::string Decoded(const std::string& reply) {
  // The raw map keeps each top-level property as undecoded JSON text; the typed reading happens in
  // UnmarshalModelOf.
  core::RawMap raw;
  if (base::Error e = core::detail::ReadRawMap(reply, raw)) return e.Message();
  std::optional<Kinds> model;
  if (base::Error e = UnmarshalModelOf(raw, model)) return e.Message();
  return *base::EncodeJson(*model);
}

// Times are converted to UTC with three decimals, so 05:06:07.5 at +01:00 becomes 04:06:07.500Z,
// and an empty text reads as the Unix epoch. The long integers would lose digits if they passed
// through a double: 9007199254740993 is 2^53 + 1, which a double cannot hold.
TEST(ModelKinds, DateTimesAndFreeJsonReadAndWriteBack) {
  struct Case {
    std::string reply, want;
  };
  // clang-format off
  const Case cases[] = {
      {R"({"at":"2021-03-04T05:06:07.5+01:00"})", R"({"at":"2021-03-04T04:06:07.500Z"})"},
      {R"({"at":""})", R"({"at":"1970-01-01T00:00:00.000Z"})"},
      {R"({"at":null,"any":null,"values":null,"lists":null})", "{}"},
      {R"({"any":{"b":[12345678901234567890123,-9007199254740993],"a":false}})",
       R"({"any":{"a":false,"b":[12345678901234567890123,-9007199254740993]}})"},
      {R"({"any":"x"})", R"({"any":"x"})"},
      {R"({"values":[null,1.5,"s",{"z":1,"y":[]}]})", R"({"values":[null,1.5,"s",{"y":[],"z":1}]})"},
      {R"({"values":[]})", "{}"},
      {R"({"lists":[[1,{"b":1,"a":2}],[]]})", R"({"lists":[[1,{"a":2,"b":1}],[]]})"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Decoded(c.reply), c.want) << c.reply;
}

TEST(ModelKinds, AValueOfTheWrongKindNamesItsProperty) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"at":"yesterday"})", "error unmarshalling property 'at': "},
      {R"({"at":5})", "error unmarshalling property 'at': "},
      {R"({"values":{}})", "error unmarshalling property 'values': "},
      {R"({"lists":[1]})", "error unmarshalling property 'lists': "},
      {R"({"lists":[[],{}]})", "error unmarshalling property 'lists': "},
  };
  for (const auto& [reply, prefix] : cases) {
    const std::string got = Decoded(reply);
    // Searching backwards from position 0 can match only at the start, so the result is 0 when the
    // message begins with the prefix and npos otherwise.
    EXPECT_EQ(got.rfind(prefix, 0), 0u) << reply << ": " << got;
  }
}

// The count cases sit on the 64-bit limits: -9223372036854775808 is the lowest value and is
// accepted, 9223372036854775808 is one past the highest and fails. 1e3 fails despite being a whole
// number, because of its exponent. An empty byte list or text gives set, empty bytes, written as
// "" and not left out.
TEST(ModelKinds, FloatsTakeAnyNumberIntegersOnlyIntegralOnesBytesBase64OrByteLists) {
  struct Case {
    std::string reply, want;  // the model written back, or the start of the error
  };
  const std::string raw_error = "error unmarshalling property 'raw': ";
  const std::string count_error = "error unmarshalling property 'count': ";
  // clang-format off
  const Case cases[] = {
      {R"({"float":12})", R"({"float":12})"},
      {R"({"float":-2.5e-3})", R"({"float":-0.0025})"},
      {R"({"float":0})", R"({"float":0})"},
      {R"({"float":1e400})", "error unmarshalling property 'float': "},
      {R"({"float":"1"})", "error unmarshalling property 'float': "},
      {R"({"count":-9223372036854775808})", R"({"count":-9223372036854775808})"},
      {R"({"count":9223372036854775808})", count_error},
      {R"({"count":12.5})", count_error},
      {R"({"count":1e3})", count_error},
      {R"({"raw":"AP8="})", R"({"raw":"AP8="})"},
      {R"({"raw":[0,255]})", R"({"raw":"AP8="})"},
      {R"({"raw":[]})", R"({"raw":""})"},
      {R"({"raw":""})", R"({"raw":""})"},
      {R"({"raw":null})", "{}"},
      {R"({"raw":"AP8"})", raw_error},
      {R"({"raw":"AP-_"})", raw_error},
      {R"({"raw":[256]})", raw_error},
      {R"({"raw":[-1]})", raw_error},
      {R"({"raw":[1.0]})", raw_error},
      {R"({"raw":7})", raw_error},
  };
  // clang-format on
  for (const Case& c : cases) {
    const std::string got = Decoded(c.reply);
    // The result is cut to the length of the expected text, so an error case needs to give only
    // the start of the message.
    EXPECT_EQ(got.substr(0, c.want.size()), c.want) << c.reply;
  }
  // Map values are raw JSON, so the Base64 text carries its own quotes while the number has none.
  core::RawMap raw{{"float", "12"}, {"raw", R"("AP8=")"}};
  std::optional<Kinds> model;
  ASSERT_FALSE(UnmarshalModelOf(raw, model));
  EXPECT_EQ(model->Float, 12.0);
  // The length is given because the first byte is zero, and a string built from the bare literal
  // would end there and be empty.
  EXPECT_EQ(model->Raw->data, std::string("\x00\xff", 2));
}

TEST(ModelKinds, AnEmptyListIsSetAndNullIsNot) {
  // The at and any keys are missing from the map, which covers absence next to an explicit null.
  core::RawMap raw{{"values", "[]"}, {"lists", "null"}};
  std::optional<Kinds> model;
  ASSERT_FALSE(UnmarshalModelOf(raw, model));
  EXPECT_TRUE(model->Values.is_set());
  EXPECT_FALSE(model->Lists.is_set());
  EXPECT_TRUE(model->Any.is_null());
  EXPECT_FALSE(model->At);
}

}  // namespace
}  // namespace orbitraserviceapiv1
