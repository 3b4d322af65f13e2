/*
 * Feeds small JSON texts through the decoding stages and checks both the values and the error
 * texts. Raw turns a literal into a RawMap, kKey pairs a model name with DecodeKey, and the
 * UnmarshalModel overload is picked by the destination's type: one model, a list, a map or a map
 * of lists. An Error converts to true on failure, so EXPECT_FALSE around a call means it
 * succeeded. Several tests reuse one destination across calls, so the order of their steps
 * matters.
 */
#include "core/unmarshal_v2.h"

#include <gtest/gtest.h>

namespace core {
namespace {

struct Key {
  std::optional<std::string> Name;
  std::optional<std::int64_t> Count;
};

base::Error DecodeKey(const RawMap& m, std::optional<Key>& result) {
  Key key;
  if (base::Error e = UnmarshalPrimitive(m, "name", &key.Name)) return e;
  if (base::Error e = UnmarshalPrimitive(m, "count", &key.Count)) return e;
  // Reached only when both reads succeed, so a failing decode leaves the result as it came in,
  // which UnmarshalModel has already made empty.
  result = key;
  return {};
}

const Model<Key> kKey{"orbitraserviceapiv1.KMSSettings", DecodeKey};

// A literal that isn't a JSON object fails the test here with its text, rather than later as a
// puzzling missing property.
RawMap Raw(const std::string& json) {
  RawMap m;
  EXPECT_FALSE(detail::ReadRawMap(json, m)) << json;
  return m;
}

TEST(UnmarshalModel, OneModel) {
  std::optional<Key> key = Key{"old", 1};
  EXPECT_FALSE(UnmarshalModel(std::any(Raw(R"({"other":1})")), "primary_crk", &key, kKey));
  EXPECT_FALSE(key);  // reset even when the property is missing
  EXPECT_FALSE(UnmarshalModel(std::any(Raw(R"({"name":"n","count":2})")), "", &key, kKey));
  EXPECT_EQ(key->Name, "n");
  EXPECT_EQ(key->Count, 2);
  EXPECT_EQ(UnmarshalModel(std::any(Raw(R"({"primary_crk":"text"})")), "primary_crk", &key, kKey)
                .Message(),
            "error unmarshalling property 'primary_crk' as orbitraserviceapiv1.KMSSettings: "
            "cannot read a string into a model, a JSON object");
  // The any holds a text, so the cast to RawMap gives null and the call fails before any decoding.
  // With an empty property name the message has no "property '...'" part.
  EXPECT_EQ(UnmarshalModel(std::any(std::string("x")), "", &key, kKey).Message(),
            "error unmarshalling orbitraserviceapiv1.KMSSettings: expected 'rawInput' to be a map "
            "of raw JSON values but was text");
  const std::string wrong =
      UnmarshalModel(std::any(Raw(R"({"name":5})")), "", &key, kKey).Message();
  // Two wrappings are expected: UnmarshalPrimitive names the property, then UnmarshalModel puts
  // the model name in front. rfind with position 0 is a prefix test, which leaves the JSON
  // reader's own wording after it open.
  EXPECT_EQ(wrong.rfind("error unmarshalling orbitraserviceapiv1.KMSSettings: error unmarshalling "
                        "property 'name': ",
                        0),
            0u)
      << wrong;
  EXPECT_FALSE(UnmarshalModel(std::any(Raw(R"({"count":1.5})")), "", &key, kKey).ok());
}

TEST(UnmarshalModel, ListsOfModels) {
  // Starts with one element so that an untouched list (size 1) can be told from a replaced one
  // (size 0) in the next steps.
  std::optional<std::vector<Key>> keys = std::vector<Key>{Key{}};
  EXPECT_FALSE(
      UnmarshalModel(std::any(Raw(R"({"kms_instances":null})")), "kms_instances", &keys, kKey));
  EXPECT_EQ(keys->size(), 1u);  // as it was
  EXPECT_FALSE(
      UnmarshalModel(std::any(Raw(R"({"kms_instances":[]})")), "kms_instances", &keys, kKey));
  EXPECT_TRUE(keys && keys->empty());
  // The null element is decoded from an empty map, so it keeps its place in the list as a Key with
  // neither member set.
  EXPECT_FALSE(UnmarshalModel(std::any(Raw(R"({"k":[{"name":"a"},null]})")), "k", &keys, kKey));
  ASSERT_EQ(keys->size(), 2u);
  EXPECT_EQ((*keys)[0].Name, "a");
  EXPECT_FALSE((*keys)[1].Name);
  EXPECT_EQ(UnmarshalModel(std::any(Raw(R"({"k":{}})")), "k", &keys, kKey).Message(),
            "error unmarshalling property 'k' as []orbitraserviceapiv1.KMSSettings: cannot read "
            "an object into a list of models, a JSON list");
}

TEST(UnmarshalModel, MapsOfModelsAndOfLists) {
  std::optional<std::map<std::string, Key>> map;
  EXPECT_FALSE(
      UnmarshalModel(std::any(Raw(R"({"m":{"a":{"name":"x"},"b":null}})")), "m", &map, kKey));
  EXPECT_EQ(map->at("a").Name, "x");
  EXPECT_FALSE(map->at("b").Name);
  // Unlike the map of models above, where "b" stays as an unset model, a null entry here is
  // skipped, so only "a" remains.
  std::optional<std::map<std::string, std::vector<Key>>> lists;
  EXPECT_FALSE(
      UnmarshalModel(std::any(Raw(R"({"m":{"a":[{"name":"x"}],"b":null}})")), "m", &lists, kKey));
  EXPECT_EQ(lists->size(), 1u);
  EXPECT_EQ(lists->at("a").at(0).Name, "x");
}

TEST(UnmarshalPrimitive, ReadsPlainValues) {
  RawMap m = Raw(R"({"s":5,"b64":"aGk=","list":[104,105],"zeros":[0,-0],"bad":[300],)"
                 R"("t":"2021-03-04 05:06:07","n":null})");
  std::optional<std::string> s;
  EXPECT_EQ(UnmarshalPrimitive(m, "", &s).Message(), "the 'propertyName' parameter is required");
  const std::string wrong = UnmarshalPrimitive(m, "s", &s).Message();
  EXPECT_EQ(wrong.rfind("error unmarshalling property 's': ", 0), 0u) << wrong;
  std::optional<std::string> bytes;
  // Both forms give the same two bytes: the Base64 text decodes to "hi", and 104 and 105 are the
  // codes of h and i.
  EXPECT_FALSE(UnmarshalBytes(m, "b64", &bytes));
  EXPECT_EQ(bytes, "hi");
  EXPECT_FALSE(UnmarshalBytes(m, "list", &bytes));
  EXPECT_EQ(bytes, "hi");
  EXPECT_FALSE(UnmarshalBytes(m, "zeros", &bytes));
  // Built by count because a literal of null characters would end at the first one; this shows
  // that zero bytes, including one written -0, are kept.
  EXPECT_EQ(bytes, std::string(2, '\0'));
  // 300 doesn't fit in a byte, so the whole list is refused.
  EXPECT_TRUE(UnmarshalBytes(m, "bad", &bytes));
  std::optional<DateTime> time;
  EXPECT_FALSE(UnmarshalPrimitive(m, "t", &time));
  EXPECT_EQ(FormatDateTime(time->Time), "2021-03-04T05:06:07.000Z");
  // Null clears a value that was set, while a missing property, checked next, leaves it alone.
  std::optional<std::string> n = "x";
  EXPECT_FALSE(UnmarshalPrimitive(m, "n", &n));
  EXPECT_FALSE(n);
  std::optional<std::string> missing = "kept";
  EXPECT_FALSE(UnmarshalPrimitive(m, "missing", &missing));
  EXPECT_EQ(missing, "kept");
}

TEST(UnmarshalPrimitive, ANumberWithAFractionOrExponentIsNoIntegerAtAnyDepth) {
  struct Case {
    std::string reply;
    bool integer;
  };
  // The spelling decides, not the value: 2.0 and 2e0 are whole numbers yet are refused, while -0
  // is accepted.
  const Case cases[] = {
      {R"({"count":2})", true},    {R"({"count":-0})", true},
      {R"({"count":2.0})", false}, {R"({"count":2e0})", false},
      {R"({"count":1E2})", false}, {R"({"count":100000000000000000000.0})", false},
  };
  for (const Case& c : cases) {
    std::optional<std::int64_t> count;
    EXPECT_EQ(!UnmarshalPrimitive(Raw(c.reply), "count", &count), c.integer) << c.reply;
    // The same value one and two levels down, as nested models and list elements read it.
    const std::string inner = c.reply.substr(1, c.reply.size() - 2);
    // With inner as "count":2.0, the text becomes {"m":{"count":2.0},"l":[[{"count":2.0}]]}.
    // Reading m or l again goes through stored raw text, where a 2.0 rewritten as 2 would wrongly
    // pass as an integer.
    RawMap nested = Raw(R"({"m":{)" + inner + R"(},"l":[[{)" + inner + "}]]}");
    RawMap m = Raw(nested["m"]);
    EXPECT_EQ(!UnmarshalPrimitive(m, "count", &count), c.integer) << nested["m"];
    RawList outer, elements;
    ASSERT_FALSE(detail::ReadRawList(nested["l"], outer));
    ASSERT_FALSE(detail::ReadRawList(outer[0], elements));
    EXPECT_EQ(!UnmarshalPrimitive(Raw(elements[0]), "count", &count), c.integer) << elements[0];
  }
  std::optional<double> number;
  // The refusal concerns integer destinations only; a double takes the exponent form.
  EXPECT_FALSE(UnmarshalPrimitive(Raw(R"({"n":2e0})"), "n", &number));
  EXPECT_EQ(number, 2.0);
}

}  // namespace
}  // namespace core
