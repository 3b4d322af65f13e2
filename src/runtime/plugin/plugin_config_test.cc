/*
 * Tests the settings store against real files in a temporary directory. Most tests write one value
 * under the key "v" through With, read it back with the typed getters and compare results,
 * defaults and error texts. The others change settings through Store and then look at the file's
 * exact bytes or drop the store to force a reload.
 */
#include "runtime/plugin/plugin_config.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/host_config.h"

namespace runtime::plugin {
namespace {

// Holds one store at a time over one path; resetting store_ makes the next Store call open the
// file afresh.
class PluginSettings : public ::testing::Test {
 protected:
  std::string Path() const { return dir_.Join("plugins/orbitra/config.json"); }
  PluginConfigStore& Store() {
    if (!store_) store_ = LoadPluginConfigFromPath(Path());
    return *store_;
  }
  // A store over a file holding {"v": <json>}.
  PluginConfigStore& With(const std::string& json) {
    support::WriteFile(Path(), "{\"v\":" + json + "}");
    // A store loads its file only once, so the old one has to go for the new content to be seen.
    // References returned earlier dangle after this.
    store_.reset();
    return Store();
  }

  support::TempDir dir_;
  std::unique_ptr<PluginConfigStore> store_;
};

// One JSON value with the outcome expected from three getters.
struct ScalarCase {
  std::string json;
  std::string as_string;  // "!" + expected type: the invalid-type error's type name
  std::string as_int;
  std::string as_bool;
};

TEST_F(PluginSettings, ScalarConversions) {
  // 1.5e300 is 15 followed by 299 zeros, 301 digits in all.
  const std::string plain_1_5e300 = std::string("15").append(299, '0');
  // 5e-324, the smallest positive double, has 323 zeros between the point and the 5.
  const std::string plain_5e_324 = std::string("0.").append(323, '0').append("5");
  const ScalarCase cases[] = {
      {"1.9", "1.9", "1", "!float64"},
      {"-1.9", "-1.9", "-1", "!float64"},
      {"3", "3", "3", "!float64"},
      {"1e21", "1000000000000000000000", "9223372036854775807", "!float64"},
      // An integer literal keeps its digits; any other number gives the shortest digits that read
      // back to the same double, never with an exponent.
      {"1e23", "100000000000000000000000", "9223372036854775807", "!float64"},
      {"12345678901234567890123", "12345678901234567890123", "9223372036854775807", "!float64"},
      {"-12345678901234567890123", "-12345678901234567890123", "-9223372036854775808", "!float64"},
      {"18446744073709551615", "18446744073709551615", "9223372036854775807", "!float64"},
      {"9007199254740993", "9007199254740993", "9007199254740993", "!float64"},
      {"9007199254740993.0", "9007199254740992", "9007199254740992", "!float64"},
      {"1e-7", "0.0000001", "0", "!float64"},
      {"-2.25", "-2.25", "-2", "!float64"},
      {"0.1", "0.1", "0", "!float64"},
      {"0.30000000000000004", "0.30000000000000004", "0", "!float64"},
      {"1.5e300", plain_1_5e300, "9223372036854775807", "!float64"},
      {"5e-324", plain_5e_324, "0", "!float64"},
      {"-0", "-0", "0", "!float64"},
      {"-0.0", "-0", "0", "!float64"},
      {"-0e0", "-0", "0", "!float64"},
      {"1e400", "+Inf", "9223372036854775807", "!float64"},
      {"-1e400", "-Inf", "-9223372036854775808", "!float64"},
      {"true", "true", "!bool", "true"},
      {"\"010\"", "010", "8", "!string"},
      {"\"0x1F\"", "0x1F", "31", "!string"},
      {"\"-0b1_01\"", "-0b1_01", "-5", "!string"},
      {"\"1_000\"", "1_000", "1000", "!string"},
      {"\" 1\"", " 1", "!string", "!string"},
      {"\"1_\"", "1_", "!string", "!string"},
      {"\"9223372036854775808\"", "9223372036854775808", "!string", "!string"},
      {"\"T\"", "T", "!string", "true"},
      {"\"False\"", "False", "!string", "false"},
      {"[1]", "![]interface {}", "![]interface {}", "![]interface {}"},
      {"{}", "!map[string]interface {}", "!map[string]interface {}", "!map[string]interface {}"},
  };
  // Reads the '!' convention of ScalarCase: with it, the rest of the text must be the type named
  // at the end of the message; without it, the getter must succeed and its value must print as
  // expected. A failed ASSERT leaves just this lambda, so the other getters are still checked.
  auto check = [](const auto& result, const std::string& expected, auto text_of, const char* type) {
    if (expected[0] == '!') {
      const auto* err = result.error().template As<PluginConfigInvalidTypeError>();
      ASSERT_NE(err, nullptr);
      EXPECT_EQ(err->Message(),
                std::string("plugin config: invalid type of value for key 'v', expected type ") +
                    type + ", but got " + expected.substr(1));
    } else {
      ASSERT_TRUE(result.ok()) << result.error().Message();
      EXPECT_EQ(text_of(result.value()), expected);
    }
  };
  for (const auto& c : cases) {
    // Adds the JSON text to any failure message, since the cases share the same lines of code.
    SCOPED_TRACE(c.json);
    auto& store = With(c.json);
    check(
        store.GetString("v"), c.as_string, [](const std::string& s) { return s; }, "string");
    check(
        store.GetInt("v"), c.as_int, [](int64_t i) { return std::to_string(i); }, "int");
    check(
        store.GetBool("v"), c.as_bool, [](bool b) { return std::string(b ? "true" : "false"); },
        "bool");
  }
}

TEST_F(PluginSettings, FloatConversions) {
  // The first case reads as 10.5e1, which is 105; the second is 1 times 2^-2, which is 0.25.
  const std::pair<std::string, double> cases[] = {{"\"1_0.5e1\"", 105},
                                                  {"\"0x1p-2\"", 0.25},
                                                  {"\"-Inf\"", -INFINITY},
                                                  {"\"+infinity\"", INFINITY},
                                                  {"2", 2}};
  for (const auto& [json, expected] : cases) EXPECT_EQ(*With(json).GetFloat("v"), expected) << json;
  // NaN compares unequal to itself, so it cannot stand in the table above.
  EXPECT_TRUE(std::isnan(*With("\"nan\"").GetFloat("v")));
  // In order: a hexadecimal number with no "p" exponent, an overflow, a trailing character, and a
  // boolean.
  for (const std::string bad : {"\"0x1.8\"", "\"1e999\"", "\"1.5x\"", "true"}) {
    auto result = With(bad).GetFloatWithDefault("v", 7);
    // The result carries the default and the error together, so it can be read although the
    // conversion failed.
    EXPECT_EQ(*result, 7) << bad;
    ASSERT_NE(result.error().As<PluginConfigInvalidTypeError>(), nullptr) << bad;
    EXPECT_EQ(result.error().As<PluginConfigInvalidTypeError>()->ExpectedType, "float");
  }
}

TEST_F(PluginSettings, ListsAndMapsConvertEveryElement) {
  auto& store = With(R"([1, "2", true])");
  EXPECT_EQ(*store.GetStringSlice("v"), (std::vector<std::string>{"1", "2", "true"}));
  // true has no integer form, so the two elements that would convert are dropped as well, and the
  // error names the list.
  auto ints = store.GetIntSlice("v");
  EXPECT_TRUE(ints->empty());
  EXPECT_EQ(ints.error().Message(),
            "plugin config: invalid type of value for key 'v', expected type []int, but got "
            "[]interface {}");
  // This replaces the store, so the reference `store` must not be used from here on.
  auto& map_store = With(R"({"x": 1, "y": null})");
  EXPECT_EQ(*map_store.GetStringMapString("v"),
            (std::map<std::string, std::string>{{"x", "1"}, {"y", ""}}));
  // The expected type is spelled without a space, unlike the "[]interface {}" that ValueTypeName
  // gives for the value found.
  EXPECT_EQ(map_store.GetSlice("v").error().As<PluginConfigInvalidTypeError>()->ExpectedType,
            "[]interface{}");
}

TEST_F(PluginSettings, NullCountsAsAbsent) {
  auto& store = With("null");
  EXPECT_FALSE(store.Exists("v"));
  // A stored null gives way to the default, just as a missing key does.
  EXPECT_EQ(store.GetWithDefault("v", "d"), Value("d"));
  auto text = store.GetString("v");
  EXPECT_TRUE(text.ok());
  EXPECT_EQ(*text, "");
}

TEST_F(PluginSettings, FirstAccessCreatesTheFileAndChangesRewriteItSorted) {
  // The key is missing, but asking for it triggers the load, and that leaves an empty object on
  // disk.
  EXPECT_FALSE(Store().Exists("a"));
  EXPECT_EQ(support::ReadFile(Path()), "{}");
  ASSERT_TRUE(Store().Set("b", Value::array({1, 2.5})).ok());
  // Set after "b" and with "z" before "y", so the sorted output cannot come from insertion order;
  // "<" is written as an escape.
  ASSERT_TRUE(Store().Set("a", Value{{"z", 1}, {"y", "<"}}).ok());
  EXPECT_EQ(support::ReadFile(Path()),
            "{\n  \"a\": {\n    \"y\": \"\\u003c\",\n    \"z\": 1\n  },\n  \"b\": [\n    1,\n    "
            "2.5\n  ]\n}");
  ASSERT_TRUE(Store().Erase("b").ok());
  // Erasing an unknown key succeeds and leaves the content as it was.
  ASSERT_TRUE(Store().Erase("missing").ok());
  EXPECT_EQ(support::ReadFile(Path()),
            "{\n  \"a\": {\n    \"y\": \"\\u003c\",\n    \"z\": 1\n  }\n}");
}

TEST_F(PluginSettings, ANumberSetReadsTheSameAfterAReload) {
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour through one would show
  // as a last digit of 2.
  const std::pair<Value, std::string> cases[] = {
      {Value(-0.0), "-0"},
      {Value(2.5), "2.5"},
      {Value(std::int64_t{9007199254740993}), "9007199254740993"},
  };
  for (const auto& [value, text] : cases) {
    ASSERT_TRUE(Store().Set("k", value).ok()) << text;
    EXPECT_EQ(*Store().GetString("k"), text);
    // The first read came from memory; without the store, the second has to come from the file.
    store_.reset();
    EXPECT_EQ(*Store().GetString("k"), text) << "after a reload";
  }
}

TEST_F(PluginSettings, AnUnencodableValueFailsEverySaveUntilErased) {
  // JSON has no NaN, so the save fails, but the value stays in memory and makes the next Set fail
  // too.
  auto err = Store().Set("n", std::nan(""));
  EXPECT_EQ(err.Message().rfind("Unable to save plugin config: ", 0), 0u) << err.Message();
  EXPECT_FALSE(Store().Set("other", 1).ok());
  EXPECT_TRUE(Store().Erase("n").ok());
  // "other" was kept in memory when its own save failed, and the save made by Erase writes it out.
  EXPECT_EQ(support::ReadFile(Path()), "{\n  \"other\": 1\n}");
}

TEST_F(PluginSettings, ADocumentThatIsNotAnObjectEndsTheRunAndStaysUntouched) {
  support::WriteFile(Path(), "[1]");
  try {
    // The load runs inside this call and raises its error; if it returned, FAIL would end the
    // test.
    Store().Exists("a");
    FAIL() << "no failure raised";
  } catch (const base::Raised& failure) {
    EXPECT_EQ(failure.what(), Path() + ": cannot read a list into the plug-in settings, an object");
  }
  // The file must still hold its original bytes after the failed load.
  EXPECT_EQ(support::ReadFile(Path()), "[1]");
}

}  // namespace
}  // namespace runtime::plugin
