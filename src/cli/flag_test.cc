/*
 * Pins the two uses of an option's declared name text: the help line built from it and the trimmed
 * names matched on the command line. Both tests build options with the factory functions and
 * compare exact text, so a changed dash, separator or tab is a failure.
 */
#include "cli/flag.h"

#include <gtest/gtest.h>

namespace cli {
namespace {

TEST(FlagTest, HelpLineShowsEveryNameThenATabAndTheUsage) {
  struct Case {
    Flag flag;
    std::string line;
  };
  // Dashes follow the length of a name and not its position: "i" gets one, "vf" and "sn" get two.
  const Case cases[] = {
      {StringFlag("id, i", "ID of the workspace to get."),
       "--id value, -i value\tID of the workspace to get."},
      {BoolFlag("json, j", "[Deprecated] Prints the output as JSON. Use --output JSON instead"),
       "--json, -j\t[Deprecated] Prints the output as JSON. Use --output JSON instead"},
      {IntFlag("limit, l", "Maximum.", -1), "--limit value, -l value\tMaximum."},
      {StringSliceFlag("var-file, vf", "Files."), "--var-file value, --vf value\tFiles."},
      {BoolFlag("no-prompt", "Stop prompting."), "--no-prompt\tStop prompting."},
      {StringFlag("secondary_name , sn", "Name."), "--secondary_name value, --sn value\tName."},
  };
  // EXPECT_EQ lets later rows run after a mismatch, and the declared name tells which row failed.
  for (const Case& c : cases) EXPECT_EQ(c.flag.HelpLine(), c.line) << c.flag.Name;
}

TEST(FlagTest, NameTextIsKeptAsDeclaredWhileNamesAreTrimmed) {
  const Flag flag = StringFlag("scheme , s", "usage");
  EXPECT_EQ(flag.Name, "scheme , s");
  EXPECT_EQ(flag.Names(), (std::vector<std::string>{"scheme", "s"}));
  EXPECT_EQ(flag.LongName(), "scheme");
  EXPECT_TRUE(flag.TakesValue());
  EXPECT_FALSE(BoolFlag("force, f", "").TakesValue());
}

}  // namespace
}  // namespace cli
