/*
 * Checks the reading of variable files from the inside out: first the line parser and the
 * extension check on plain strings, then ReadVarFiles on real files in a temporary directory, and
 * last GetVarFiles behind the real flag parser. The tests that touch files share a fixture, which
 * writes them anew for each test and catches what the UI prints.
 */
#include "utils/tfvars.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/app.h"
#include "cli/context.h"
#include "i18n/i18n.h"
#include "runtime/terminal/color.h"
#include "runtime/terminal/ui.h"
#include "tests/support/host_config.h"
#include "utils/flags.h"

namespace utils {
namespace {

using Entries = std::vector<std::string>;

TEST(ParseVarFile, TakesKeyValueLinesAndRefusesAnyOtherLine) {
  // Taken from the same message lookup as the parser's, so the cases hold whatever the wording is.
  const std::string formatError = i18n::T("invalid_tfvars_format");
  struct Case {
    std::string content;
    Entries entries;
    std::string error;
  } cases[] = {
      {"", {}, ""},
      {"a=b\n\nc = d\n", {"a=b", "c=d"}, ""},
      {"name = \"my value \"", {"name=\"my value \""}, ""},
      {"k e y\t= \t v \r\n", {"key\t=v"}, ""},
      {"a=1\r\nb=2\r\n", {"a=1", "b=2"}, ""},
      {"a=1\r\n\r\n", {}, formatError},
      {"a=b=c", {}, formatError},
      {"# a comment", {}, formatError},
      {"# a = comment", {"#a=comment"}, ""},
      {"a=", {"a="}, ""},
  };
  for (const Case& c : cases) {
    base::Result<Entries> parsed = ParseVarFile(c.content);
    // An empty expected error stands for success, so the message of a good result must be empty
    // too.
    EXPECT_EQ(parsed.error().Message(), c.error) << c.content;
    // Entries are compared only after a success; a refused content has none to look at.
    if (c.error.empty()) {
      EXPECT_EQ(*parsed, c.entries) << c.content;
    }
  }
}

// The extension is matched by letter case and from the last dot only: "a.b.tfvars" passes,
// "vars.tfvars.json" does not, and a bare ".tfvars" counts as all extension.
TEST(HasVarFileExtension, IsExactlyDotTfvarsOnTheLastElement) {
  struct Case {
    std::string path;
    bool ok;
  } cases[] = {
      {"vars.tfvars", true},       {"dir/a.b.tfvars", true},   {"VARS.TFVARS", false},
      {"vars.tfvars.json", false}, {"tfvars", false},          {"my.tfvars/vars", false},
      {".tfvars", true},           {"my vars/a.tfvars", true},
  };
  for (const Case& c : cases) EXPECT_EQ(HasVarFileExtension(c.path), c.ok) << c.path;
}

class VarFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::terminal::SetColorSwitch(false);
    support::WriteFile(dir.Join("a.tfvars"), "a=1\n");
    support::WriteFile(dir.Join("b.tfvars"), "b = 2\n");
    // The blank in the directory name shows that a path is taken whole, and the missing line break
    // at the end that the last line still counts.
    support::WriteFile(dir.Join("my vars/c.tfvars"), "c=3");
    support::WriteFile(dir.Join("bad.tfvars"), "oops\n");
  }
  support::TempDir dir;
  // The streams stand before `ui` because members are built in the order they are declared, and
  // NewUI is given all three.
  std::istringstream in;
  std::ostringstream out, err;
  std::unique_ptr<runtime::terminal::UI> ui = runtime::terminal::NewUI(in, out, err);
};

TEST_F(VarFilesTest, ReadsEveryFileInOrderAndStopsAtTheFirstFault) {
  const std::string extensionError = i18n::T("invalid_tfvars_file");
  struct Case {
    Entries paths;
    Entries entries;
    std::string error;
  } cases[] = {
      {{dir.Join("a.tfvars"), dir.Join("b.tfvars")}, {"a=1", "b=2"}, ""},
      {{dir.Join("my vars/c.tfvars"), dir.Join("a.tfvars")}, {"c=3", "a=1"}, ""},
      {{dir.Join("a.tfvars"), dir.Join("a.json")}, {}, extensionError},
      {{dir.Join("a.tfvars"), dir.Join("bad.tfvars")}, {}, i18n::T("invalid_tfvars_format")},
      {{dir.Join("a.tfvars"), dir.Join("none.tfvars"), dir.Join("b.tfvars")},
       {"a=1"},
       "No such file or directory: " + dir.Join("none.tfvars")},
  };
  for (const Case& c : cases) {
    // All cases write to the fixture's one error stream, so it is emptied first; otherwise a
    // failure block from one case would count for the next.
    err.str("");
    base::Result<Entries> read = ReadVarFiles(c.paths, *ui);
    EXPECT_EQ(read.error().Message(), c.error) << c.paths.back();
    // Compared for failures too: the unreadable none.tfvars leaves "a=1" from the file before it,
    // while a wrong extension or format leaves nothing.
    EXPECT_EQ(*read, c.entries) << c.paths.back();
    // Only a file that cannot be read prints its failure block.
    EXPECT_EQ(err.str().find("Could not read the file") != std::string::npos,
              c.error.rfind("No such file", 0) == 0)
        << err.str();
  }
}

TEST_F(VarFilesTest, TakesThePathsFromTheOptionsRealValues) {
  cli::App app;
  // The same flag goes to the parser and the context, so "--var-file" and "-vf" must both add to
  // the one list that GetVarFiles looks up.
  const std::vector<cli::Flag> flags = {VarfileFlag};
  struct Case {
    std::vector<std::string> args;
    Entries entries;
  } cases[] = {
      {{}, {}},
      {{"--var-file", dir.Join("a.tfvars"), "-vf", dir.Join("my vars/c.tfvars")}, {"a=1", "c=3"}},
  };
  // The case without arguments covers the unset option, which must succeed with no entries.
  for (const Case& c : cases) {
    base::Result<cli::ParsedFlags> parsed = cli::ParseFlags(flags, c.args);
    ASSERT_TRUE(parsed.ok());
    cli::Context context(app, cli::Level{}, nullptr, flags, *parsed);
    base::Result<Entries> read = GetVarFiles(context, *ui);
    EXPECT_TRUE(read.ok()) << read.error().Message();
    EXPECT_EQ(*read, c.entries);
  }
}

}  // namespace
}  // namespace utils
