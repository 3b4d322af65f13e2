/*
 * Checks the absence test, record validation, media types, list conversion and the home directory
 * lookup. Two small record types declare their rules as real ones do, one holding the other, so a
 * single ValidateStruct call runs both rule sets and joins the failures into one message. The
 * remaining tests call their functions directly, two of them through tables of cases.
 */
#include "core/utils.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "platform/env.h"

namespace core {
namespace {

struct Inner {
  std::optional<std::string> Name;
  // The return type must be exactly a const reference to this record's own Rules, or the Validated
  // concept doesn't hold. The static inside is built on the first call and shared afterwards.
  static const Rules<Inner>& ValidationRules() {
    static const Rules<Inner> rules("Inner", {Required("Name", &Inner::Name)});
    return rules;
  }
};

struct GetKmsSettingsOptions {
  std::optional<std::string> Location;
  std::optional<Inner> Nested;
  base::List<Inner> Items;  // list elements are not checked
  static const Rules<GetKmsSettingsOptions>& ValidationRules() {
    // The member named Nested hides the function of that name inside this struct, hence the
    // qualified core::Nested below.
    static const Rules<GetKmsSettingsOptions> rules(
        "GetKmsSettingsOptions", {Required("Location", &GetKmsSettingsOptions::Location),
                                  core::Nested("Nested", &GetKmsSettingsOptions::Nested)});
    return rules;
  }
};

TEST(ValidateStruct, ReportsEveryUnsetRequiredMember) {
  // The typed null pointer is caught by IsNil before anything is dereferenced.
  const GetKmsSettingsOptions* none = nullptr;
  EXPECT_EQ(ValidateStruct(none, "getKmsSettingsOptions").Message(),
            "getKmsSettingsOptions cannot be nil");
  GetKmsSettingsOptions options;
  // This element has no Name, yet the expected message reports Location alone.
  options.Items = {Inner{}};
  EXPECT_EQ(ValidateStruct(&options, "getKmsSettingsOptions").Message(),
            "getKmsSettingsOptions failed validation:\nKey: 'GetKmsSettingsOptions.Location' "
            "Error:Field validation for 'Location' failed on the 'required' tag");
  options.Location = "";  // set, though empty
  EXPECT_FALSE(ValidateStruct(&options, "getKmsSettingsOptions"));
  options.Nested = Inner{};
  // Passing the record itself takes the other branch of ValidateStruct than the pointer above. The
  // given name "o" appears only in the heading; the key path starts from the type name in the
  // rules and grows by one member per level.
  EXPECT_EQ(ValidateStruct(options, "o").Message(),
            "o failed validation:\nKey: 'GetKmsSettingsOptions.Nested.Name' Error:Field "
            "validation for 'Name' failed on the 'required' tag");
}

TEST(IsNil, OnlyAbsentValuesAreNil) {
  EXPECT_FALSE(IsNil(std::string()));
  EXPECT_FALSE(IsNil(0));
  EXPECT_TRUE(IsNil(base::List<int>()));
  // A list that exists but is empty counts as present, unlike the never-set list before it.
  EXPECT_FALSE(IsNil(base::List<int>::Empty()));
  EXPECT_TRUE(IsNil(std::optional<int>()));
  EXPECT_TRUE(IsNil(static_cast<int*>(nullptr)));
  EXPECT_TRUE(IsNil(std::any()));
}

TEST(IsJSONMimeType, JsonAndMergePatchInAnyCaseWithParameters) {
  struct Case {
    std::string type;
    bool json, patch;
  };
  // The character right after the type must be ';' or the end, so a space before the semicolon is
  // enough to refuse the last case.
  const Case cases[] = {
      {"application/json;charset=UTF-8", true, false},
      {"Application/Merge-Patch+JSON", true, false},
      {"application/json-patch+json; q=1", false, true},
      {"application/jsonx", false, false},
      {"text/json", false, false},
      {"", false, false},
      {"application/json ;charset=UTF-8", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsJSONMimeType(c.type), c.json) << c.type;
    EXPECT_EQ(IsJSONPatchMimeType(c.type), c.patch) << c.type;
  }
}

TEST(ConvertSlice, ListsBecomeTexts) {
  using Texts = std::vector<std::string>;
  EXPECT_EQ(*ConvertSlice(std::vector<int>{1, 2, 3}), (Texts{"1", "2", "3"}));
  EXPECT_EQ(*ConvertSlice(std::vector<std::string>{"a", "b"}), (Texts{"a", "b"}));
  // The space in "a b" keeps the bracket pattern from matching, so the encoded text ["a b","c"] is
  // split at its comma as it stands, and brackets and quotes remain in the pieces.
  EXPECT_EQ(*ConvertSlice(std::vector<std::string>{"a b", "c"}), (Texts{"[\"a b\"", "\"c\"]"}));
  EXPECT_EQ(*ConvertSlice(std::vector<int>{}), Texts{});
  EXPECT_EQ(ConvertSlice(base::List<int>()).error().Message(),
            "The 'slice' parameter cannot be nil");
}

TEST(UserHomeDir, FallsBackInOrder) {
  const passwd* entry = ::getpwuid(::getuid());
  // A user without a passwd entry gives a null pointer, so the expected home falls back to an
  // empty text.
  const std::string passwd_home = entry != nullptr ? entry->pw_dir : "";
  struct Case {
    std::vector<std::string> values;  // HOMEDRIVE, HOMEPATH, USERPROFILE, HOME
    std::string home;
  };
  // Each row empties the sources that the row before relied on, so the next one in order must
  // answer. The variables are present but empty, which shows that an empty value counts as not
  // given.
  const Case cases[] = {
      {{"C:", "\\u", "p", "h"}, "C:\\u"},
      {{"", "", "p", "h"}, "p"},
      {{"", "", "", "/h"}, "/h"},
      {{"", "", "", ""}, passwd_home},
  };
  for (const Case& c : cases) {
    const platform::EnvSnapshot env({{"HOMEDRIVE", c.values[0]},
                                     {"HOMEPATH", c.values[1]},
                                     {"USERPROFILE", c.values[2]},
                                     {"HOME", c.values[3]}});
    EXPECT_EQ(core::UserHomeDir(env), c.home);
  }
}

}  // namespace
}  // namespace core
