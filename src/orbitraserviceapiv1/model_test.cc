#include "orbitraserviceapiv1/model.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orbitraserviceapiv1 {
namespace {

// One member of each free and date-time kind.
struct Kinds {
  std::optional<core::DateTime> At;
  JsonValue Any;
  JsonList Values;
  JsonLists Lists;
  static const base::Record<Kinds>& Describe();
};

// clang-format off
const base::Record<Kinds>& Kinds::Describe() {
  static const base::Record<Kinds> record("Kinds", {
      Field("at", &Kinds::At),
      Field("any", &Kinds::Any),
      Field("values", &Kinds::Values),
      Field("lists", &Kinds::Lists),
  });
  return record;
}
// clang-format on

// The model decoded from a reply object and written back, or the decoding error.
std::string Decoded(const std::string& reply) {
  core::RawMap raw;
  if (base::Error e = core::detail::ReadRawMap(reply, raw)) return e.Message();
  std::optional<Kinds> model;
  if (base::Error e = UnmarshalModelOf(raw, model)) return e.Message();
  return *base::EncodeJson(*model);
}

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
    EXPECT_EQ(got.rfind(prefix, 0), 0u) << reply << ": " << got;
  }
}

TEST(ModelKinds, AnEmptyListIsSetAndNullIsNot) {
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
