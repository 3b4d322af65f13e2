/*
 * Renders the assembled templates with sample data and compares the complete text, blanks and line
 * breaks included. The fixture sets the English locale and then builds the templates, and each
 * test supplies the data fields that its template reads. The last test builds a second set in
 * German to show that the locale at assembly time decides the texts.
 */
#include "config/help_templates.h"

#include <gtest/gtest.h>

#include "base/format/template.h"
#include "i18n/i18n.h"

namespace config {
namespace {

using Map = base::TemplateData::Map;
using List = base::TemplateData::List;

// Reports a template failure with its message. It uses EXPECT because a fatal ASSERT needs a
// function that returns void.
std::string Render(const std::string& source, const base::TemplateData& data) {
  base::Result<std::string> text = base::RenderTemplate(source, data);
  EXPECT_TRUE(text.ok()) << text.error().Message();
  return *text;
}

class HelpTemplatesTest : public ::testing::Test {
 protected:
  // The locale comes first: the texts are fixed when the templates are assembled, not when they
  // are rendered.
  void SetUp() override {
    i18n::InitWithLocale("en_US");
    templates_ = MakeHelpTemplates();
  }

  cli::HelpTemplates templates_;
};

TEST_F(HelpTemplatesTest, ApplicationHelpEndsWithTheMoreInformationLineCarryingTheName) {
  const base::TemplateData data = Map{
      {"Name", "voreradadozo orbitra"},
      {"Usage", "Torvane Cloud Orbitra plug-in"},
      {"VisibleCommands",
       List{Map{{"Name", "workspace"}, {"ShortName", ""}, {"Description", "Workspaces"}},
            Map{{"Name", "plan"}, {"ShortName", "p"}, {"Description", "Plan"}}}},
  };
  // The line of three spaces before "Enter" is the indent left by the last command row.
  EXPECT_EQ(
      Render(templates_.app, data),
      "NAME:\n   voreradadozo orbitra - Torvane Cloud Orbitra plug-in\n\n"
      "USAGE:\n   voreradadozo orbitra command [arguments...] [options...]\n\n"
      "COMMANDS:\n   workspace\t Workspaces\n   plan, p\t Plan\n   \n"
      "Enter 'voreradadozo orbitra help [command]' for more information about a command.\n\n");
}

// The three cases cover options without an alias, neither of them, and an alias without options.
// An absent part has to take its heading and its blank line with it.
TEST_F(HelpTemplatesTest, CommandHelpShowsAliasAndOptionsOnlyWhenPresent) {
  struct Case {
    std::string shortName;
    List flags;
    std::string expected;
  } cases[] = {
      {"", List{"--id value, -i value\tID of the workspace to get."},
       "NAME:\n   get - Get a workspace\n\nUSAGE:\n   tc orbitra workspace get --id ID\n\n"
       "OPTIONS:\n   --id value, -i value\tID of the workspace to get.\n\n"},
      {"", List{},
       "NAME:\n   get - Get a workspace\n\nUSAGE:\n   tc orbitra workspace get --id ID\n\n"},
      {"g", List{},
       "NAME:\n   get - Get a workspace\nALIAS:\n   g\n\nUSAGE:\n   tc orbitra workspace get --id "
       "ID\n\n"},
  };
  for (const Case& c : cases) {
    const base::TemplateData data = Map{{"Name", "get"},
                                        {"Description", "Get a workspace"},
                                        {"ShortName", c.shortName},
                                        {"Usage", "tc orbitra workspace get --id ID"},
                                        {"VisibleFlags", c.flags}};
    EXPECT_EQ(Render(templates_.command, data), c.expected);
  }
}

TEST_F(HelpTemplatesTest, GroupHelpListsItsCommandsOnlyWhenItHasSome) {
  const List commands{Map{{"Name", "list"}, {"ShortName", ""}, {"Description", "List workspaces"}}};
  const std::string head =
      "NAME:\n   voreradadozo orbitra workspace - Workspace commands\n\n"
      "USAGE:\n   voreradadozo orbitra workspace command [arguments...] [options...]\n";
  Map data{{"Name", "voreradadozo orbitra workspace"}, {"Usage", "Workspace commands"}};
  // The template tests "Commands" to decide on the heading and loops over "VisibleCommands" for
  // the rows, so both are set together.
  data["Commands"] = commands;
  data["VisibleCommands"] = commands;
  EXPECT_EQ(Render(templates_.subcommand, data),
            head + "\nCOMMANDS:\n   list\t List workspaces\n   \n");
  data["Commands"] = List{};
  data["VisibleCommands"] = List{};
  EXPECT_EQ(Render(templates_.subcommand, data), head + "\n");
}

TEST_F(HelpTemplatesTest, AssembledInTheChosenLocale) {
  i18n::InitWithLocale("de_DE");
  const cli::HelpTemplates german = MakeHelpTemplates();
  EXPECT_NE(german.app.find(i18n::T("help_commands")), std::string::npos);
  EXPECT_NE(german.app.find("{{.Name}} help [command]"), std::string::npos);
  // The English opening must be gone, which shows that the line was translated and not just kept
  // with its command part.
  EXPECT_EQ(german.app.find("Enter '"), std::string::npos);
  // The locale outlasts this test, so it is set back to English.
  i18n::InitWithLocale("en_US");
}

}  // namespace
}  // namespace config
