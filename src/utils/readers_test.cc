#include "utils/readers.h"

#include <gtest/gtest.h>

#include <sstream>

#include "i18n/i18n.h"
#include "tests/support/host_config.h"

namespace utils {
namespace {

TEST(FileReader, ReadsWholeFilesAndNamesWhatCannotBeRead) {
  support::TempDir dir;
  support::WriteFile(dir.Join("payload.json"), "{\"name\": \"ws\"}\n");
  support::WriteFile(dir.Join("sub/inner.txt"), "inner");
  struct Case {
    std::string path, content, error;
  } cases[] = {
      {dir.Join("payload.json"), "{\"name\": \"ws\"}\n", ""},
      {dir.path() + "//sub/./../sub/inner.txt", "inner", ""},
      {dir.Join("missing.json"), "", "No such file or directory: " + dir.Join("missing.json")},
      {dir.Join("sub"), "", i18n::T("not_a_file")},
      {"", "", "No such file or directory: "},
  };
  for (const Case& c : cases) {
    base::Result<std::string> read = FileReader(c.path);
    EXPECT_EQ(read.error().Message(), c.error) << c.path;
    EXPECT_EQ(*read, c.content) << c.path;
    EXPECT_EQ(ReadStringFromFile(c.path).error().Message(), c.error) << c.path;
  }
}

TEST(UnmarshalReader, DecodesExactlyOneJsonValue) {
  struct Case {
    std::string text;
    bool ok;
  } cases[] = {
      {" {\"a\": [1, 2]} \n", true},
      {"{\"a\": 1} x", false},
      {"{\"a\": 1}{}", false},
      {"", false},
  };
  for (const Case& c : cases) {
    base::Json value;
    std::istringstream in(c.text);
    EXPECT_EQ(UnmarshalReader(in, value).ok(), c.ok) << c.text;
  }
  base::Json value;
  ASSERT_TRUE(UnmarshalReader(std::string_view("{\"a\": [1, 2]}"), value).ok());
  EXPECT_EQ(value["a"][1], 2);
}

TEST(IsValidOrbitraType, AcceptsTerraformElevenToThirteen) {
  struct Case {
    std::string type;
    bool valid;
  } cases[] = {
      {"terraform_v0.12", true},      {" Terraform_V0.13.4\t", true},
      {"terraform_v0.11.0", true},    {"terraform_v0.14", false},
      {"terraform_v1.0", false},      {"terraform_v0.12.", false},
      {"terraform", false},           {"", false},
      {"terraform_v0.123", false},    {"xterraform_v0.12", false},
      {"terraform_v0.12.1.2", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidOrbitraType(c.type), c.valid) << c.type;
}

}  // namespace
}  // namespace utils
