#include "commands/workspace_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_line_runner.h"
#include "orbitra/mock_api.h"
#include "orbitra/mock_workspace_page_source.h"

namespace commands {
namespace {

TEST(WorkspaceCommandsTest, SubcommandsComeInTheirOrderWithTheirUsageLinesAndOptions) {
  InitCommandTreeForTests();
  const cli::Command group = WorkspaceCommands{}.GetMetadata();
  std::vector<std::string> names;
  for (const cli::Command& sub : group.Subcommands) names.push_back(sub.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"new", "update", "list", "get", "action", "delete",
                                             "upload", "commands", "taint", "untaint", "state",
                                             "output", "import"}));
  EXPECT_EQ(group.Aliases, std::vector<std::string>{"ws"});
  EXPECT_EQ(group.Category, "orbitra");

  struct Expected {
    std::vector<std::string> path;
    std::string usage;
    std::vector<std::string> options;
  };
  const std::vector<Expected> records = {
      {{"new"},
       "tc orbitra workspace new --file FILE_NAME --state STATE_FILE_PATH [--github-token "
       "GITHUB_TOKEN][--output OUTPUT][--json]",
       {"file, f", "state, s", "github-token, g", "json, j", "output, o"}},
      {{"update"},
       "tc orbitra workspace update --id WORKSPACE_ID --file FILE_NAME [--github-token "
       "GITHUB_TOKEN][--output OUTPUT][--json]",
       {"id, i", "file, f", "github-token, g", "json, j", "output, o"}},
      {{"list"},
       "tc orbitra workspace list [--limit LIMIT] [--offset OFFSET] [--output] [--region] [--json]",
       {"limit, l", "offset, m", "json, j", "output, o", "region, r"}},
      {{"get"},
       "tc orbitra workspace get --id WORKSPACE_ID [--output OUTPUT][--json]",
       {"id, i", "json, j", "output, o"}},
      {{"action"},
       "tc orbitra workspace action --id WORKSPACE_ID [--act-id ACTION_ID] [--output "
       "OUTPUT][--json]",
       {"id, i", "act-id, a", "json, j", "output, o"}},
      {{"delete"},
       "tc orbitra workspace delete --id WORKSPACE_ID [--force]",
       {"id, i", "force, f"}},
      {{"upload"},
       "tc orbitra workspace upload --file FILE_NAME --id WORKSPACE_ID --template TEMPLATE_ID "
       "[--output OUTPUT][--json]",
       {"id, i", "template, tid", "file, f", "output, o", "json, j"}},
      {{"commands"},
       "tc orbitra workspace commands --id WORKSPACE_ID --file FILE_NAME ",
       {"id, i", "file, f"}},
      {{"taint"},
       "tc orbitra workspace taint --id WORKSPACE_ID  --address ADDRESS [--options OPTIONS]",
       {"id, i", "address, adr", "options, o"}},
      {{"untaint"},
       "tc orbitra workspace untaint --id WORKSPACE_ID --options OPTIONS --address ADDRESS",
       {"id, i", "options, o", "address, adr"}},
      {{"state"}, "tc orbitra workspace state", {}},
      {{"state", "show"},
       "tc orbitra workspace state show --id WORKSPACE_ID  --address ADDRESS [--options OPTIONS]",
       {"id, i", "address, adr", "options, o"}},
      {{"state", "rm"},
       "tc orbitra workspace state rm --id WORKSPACE_ID  --address ADDRESS [--options OPTIONS]",
       {"id, i", "address, adr", "options, o"}},
      {{"state", "mv"},
       "tc orbitra workspace state mv --id WORKSPACE_ID  --source SOURCE --destination DESTINATION",
       {"id, i", "source, s", "destination, d"}},
      {{"state", "list"},
       "tc orbitra workspace state list --id WORKSPACE_ID --options OPTIONS --address ADDRESS",
       {"id, i", "options, o", "address, adr"}},
      {{"output"},
       "tc orbitra workspace output --id WORKSPACE_ID [--options OPTIONS] [--name OUTPUT_NAME]",
       {"id, i", "options, o", "name, n"}},
      {{"import"},
       "tc orbitra workspace import --id WORKSPACE_ID --options OPTIONS --address ADDRESS "
       "--resourceID RESOURCE_ID",
       {"id, i", "options, o", "address, adr", "resourceID, rid"}},
  };
  for (const Expected& expected : records) {
    SCOPED_TRACE(expected.path.back());
    const cli::Command* record = FindCommand(group, expected.path);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Usage, expected.usage);
    std::vector<std::string> options;
    for (const cli::Flag& flag : record->Flags) options.push_back(flag.Name);
    EXPECT_EQ(options, expected.options);
    EXPECT_EQ(record->Category, "");
    EXPECT_TRUE(record->Aliases.empty());
    EXPECT_TRUE(record->Action != nullptr);
    EXPECT_TRUE(record->OnUsageError != nullptr);
  }
}

// A page of `size` workspaces named from `first` on, of `count` in all.
orbitra::WorkspaceResponseList Page(int first, int size, int64_t count) {
  orbitra::WorkspaceResponseList page;
  page.Count = count;
  for (int i = first; i < first + size; ++i) {
    orbitra::WorkspaceResponse workspace;
    workspace.ID = "ws" + std::to_string(i);
    page.Resources.push_back(workspace);
  }
  return page;
}

using orbitra::AnswerPage;
using ::testing::_;
using ::testing::Return;
// Every page of a listing without a limit comes from the page source; the service client's own
// operations are not called for it.
using PageSource = ::testing::StrictMock<orbitra::MockWorkspacePageSource>;

TEST(WorkspaceListTest, WithoutALimitEveryPageIsFetchedUntilTheCountIsReached) {
  ::testing::StrictMock<orbitra::MockAPI> api;
  PageSource pages;
  ::testing::InSequence in_order;
  // Without --offset the first page is asked for at the option's default, -1.
  EXPECT_CALL(pages, ReadPage(200, -1, "eu", _, _)).WillOnce(AnswerPage(Page(0, 200, 450)));
  EXPECT_CALL(pages, ReadPage(200, 200, "eu", _, _)).WillOnce(AnswerPage(Page(200, 200, 450)));
  EXPECT_CALL(pages, ReadPage(200, 400, "eu", _, _)).WillOnce(AnswerPage(Page(400, 50, 450)));
  CommandLineRun run =
      RunCommandLine({"workspace", "list", "--region", "eu", "--json"}, &api, "", {}, &pages);
  EXPECT_TRUE(run.exits.empty()) << run.err;
  EXPECT_NE(run.out.find("\"ws449\""), std::string::npos);
}

TEST(WorkspaceListTest, APageThatBringsNothingNewEndsTheLoop) {
  // A service that ignores the offset sends the first page again.
  ::testing::StrictMock<orbitra::MockAPI> api;
  PageSource pages;
  EXPECT_CALL(pages, ReadPage(200, _, "", _, _))
      .Times(2)
      .WillRepeatedly(AnswerPage(Page(0, 200, 1000)));
  CommandLineRun run = RunCommandLine({"workspace", "list", "--json"}, &api, "", {}, &pages);
  EXPECT_TRUE(run.exits.empty()) << run.err;
}

TEST(WorkspaceListTest, ALimitAsksForOnePageAndNoLimitNoPage) {
  {
    ::testing::StrictMock<orbitra::MockAPI> api;
    PageSource pages;  // a limit asks the service client for its one page, not the page source
    EXPECT_CALL(api, ListAllWorkspaces(5, 3, "")).WillOnce(Return(Page(3, 5, 8)));
    CommandLineRun run = RunCommandLine({"workspace", "list", "--limit", "5", "--offset", "3"},
                                        &api, "", {}, &pages);
    EXPECT_TRUE(run.exits.empty()) << run.err;
  }
  for (const char* limit : {"0", "201"}) {
    SCOPED_TRACE(limit);
    ::testing::StrictMock<orbitra::MockAPI> api;  // no call at all, of either
    PageSource pages;
    RunCommandLine({"workspace", "list", "--limit", limit}, &api, "", {}, &pages);
  }
}

TEST(ApplyTest, TargetsAndVariableFilesPassThroughInTheirOrder) {
  ::testing::StrictMock<orbitra::MockAPI> api;
  EXPECT_CALL(api, Apply("W", orbitra::Strings{"b", "a"}, orbitra::Strings{}))
      .WillOnce(Return(base::Result<orbitra::ActionResult>(orbitra::ActionResult{})));
  CommandLineRun run =
      RunCommandLine({"apply", "--id", "W", "--target", "b", "--target", "a", "--force"}, &api);
  EXPECT_TRUE(run.exits.empty()) << run.err;
}

}  // namespace
}  // namespace commands
