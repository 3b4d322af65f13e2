/*
 * Checks the `workspace` records, the paging of `workspace list`, and the way `apply` passes its
 * repeated options. The record test reads the command tree directly; the others run whole command
 * lines against mocks and look at the exits and the written text. The mocks are strict, so a call
 * without an expectation fails the test, and several cases rely on that to prove that no further
 * request is made. Listings run over two kinds of `API`, one that is also a page source and one
 * that is not, and the two must write the same bytes.
 */
#include "commands/workspace_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_line_runner.h"
#include "orbitra/errors.h"
#include "orbitra/mock_api.h"
#include "orbitra/mock_workspace_page_source.h"

namespace commands {
namespace {

// Pins what a user sees in the help, so a changed order, blank or option name in a record fails
// here.
TEST(WorkspaceCommandsTest, SubcommandsComeInTheirOrderWithTheirUsageLinesAndOptions) {
  InitCommandTreeForTests();
  const cli::Command group = WorkspaceCommands{}.GetMetadata();
  std::vector<std::string> names;
  for (const cli::Command& sub : group.Subcommands) names.push_back(sub.Name);
  // The names from "commands" on come from the pass-through builders, the earlier ones from
  // GetMetadata itself.
  EXPECT_EQ(names, (std::vector<std::string>{"new", "update", "list", "get", "action", "delete",
                                             "upload", "commands", "taint", "untaint", "state",
                                             "output", "import"}));
  EXPECT_EQ(group.Aliases, std::vector<std::string>{"ws"});
  EXPECT_EQ(group.Category, "orbitra");

  // `path` holds the words below `workspace`, so {"state", "rm"} names a nested record. `options`
  // are full flag names, long and short together, in the record's order.
  struct Expected {
    std::vector<std::string> path;
    std::string usage;
    std::vector<std::string> options;
  };
  // Blanks are compared exactly: `taint` has two after WORKSPACE_ID, `commands` ends with one, and
  // "[--output OUTPUT][--json]" has none between its brackets.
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
    // A fatal assertion, because the lines below dereference the pointer.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Usage, expected.usage);
    std::vector<std::string> options;
    for (const cli::Flag& flag : record->Flags) options.push_back(flag.Name);
    EXPECT_EQ(options, expected.options);
    // The group carries the category "orbitra", while the records beneath it carry none. The
    // nested `state` group is in the table too, so it must also have an action and a usage-error
    // handler although it has no options.
    EXPECT_EQ(record->Category, "");
    EXPECT_TRUE(record->Aliases.empty());
    EXPECT_TRUE(record->Action != nullptr);
    EXPECT_TRUE(record->OnUsageError != nullptr);
  }
}

// A page of `size` workspaces numbered from `first` on, of `count` in all; each has members the
// table prints and one it does not.
orbitra::WorkspaceResponseList Page(int first, int size, int64_t count) {
  orbitra::WorkspaceResponseList page;
  page.Offset = first;
  page.Limit = size;
  page.Count = count;
  // The number is the position in the whole listing, not in the page: Page(400, 50, 450) holds
  // ws400 to ws449. A test can thus tell from a name which page a row came from.
  for (int i = first; i < first + size; ++i) {
    orbitra::WorkspaceResponse workspace;
    workspace.ID = "ws" + std::to_string(i);
    workspace.Name = "name" + std::to_string(i);
    workspace.Location = "eu-de";
    page.Resources.push_back(workspace);
  }
  return page;
}

using orbitra::AnswerPage;
using ::testing::_;
using ::testing::Return;
using PageSource = ::testing::StrictMock<orbitra::MockWorkspacePageSource>;

// The service client as the run hands it in: the operations of an `API`, and the listing's pages
// read in place, here from `pages`.
class PagedMockAPI : public orbitra::MockAPI, public orbitra::WorkspacePageSource {
 public:
  // The page source is borrowed, so it must outlive this object; the tests declare `pages` before
  // `api`, which destroys them in the right order.
  explicit PagedMockAPI(orbitra::WorkspacePageSource& pages) : pages_(pages) {}

  // Passes its arguments on unchanged, so expectations are set on the page source mock. Having
  // WorkspacePageSource as a second base is what makes the cast in List succeed for this class.
  base::Error ReadPage(int64_t limit, int64_t offset, const std::string& region,
                       orbitra::WorkspaceResponseList& page,
                       const orbitra::PageRead& read) override {
    return pages_.ReadPage(limit, offset, region, page, read);
  }

 private:
  orbitra::WorkspacePageSource& pages_;
};

// Every page of a listing without a limit comes from the page source; the service client's own
// operations are not called for it.
using PagedAPI = ::testing::StrictMock<PagedMockAPI>;

// The pages bring 200 + 200 + 50 = 450 workspaces, which equals the count, so a fourth request
// would be an unexpected call. The second offset is 200 and not 199: the -1 of the first request
// does not enter the sum.
TEST(WorkspaceListTest, WithoutALimitEveryPageIsFetchedUntilTheCountIsReached) {
  PageSource pages;
  PagedAPI api(pages);
  ::testing::InSequence in_order;
  // Without --offset the first page is asked for at the option's default, -1.
  EXPECT_CALL(pages, ReadPage(200, -1, "eu", _, _)).WillOnce(AnswerPage(Page(0, 200, 450)));
  EXPECT_CALL(pages, ReadPage(200, 200, "eu", _, _)).WillOnce(AnswerPage(Page(200, 200, 450)));
  EXPECT_CALL(pages, ReadPage(200, 400, "eu", _, _)).WillOnce(AnswerPage(Page(400, 50, 450)));
  CommandLineRun run = RunCommandLine({"workspace", "list", "--region", "eu", "--json"}, &api);
  EXPECT_TRUE(run.exits.empty()) << run.err;
  // ws449 is the last workspace of the last page, so finding it shows that the third page reached
  // the output.
  EXPECT_NE(run.out.find("\"ws449\""), std::string::npos);
}

TEST(WorkspaceListTest, APageThatBringsNothingNewEndsTheLoop) {
  // A service that ignores the offset sends the first page again.
  PageSource pages;
  PagedAPI api(pages);
  // The count of 1000 is never reached, as both answers hold ws0 to ws199. Exactly two calls are
  // allowed: the second shows that nothing new arrives, and the loop has to stop there without
  // reporting a failure.
  EXPECT_CALL(pages, ReadPage(200, _, "", _, _))
      .Times(2)
      .WillRepeatedly(AnswerPage(Page(0, 200, 1000)));
  CommandLineRun run = RunCommandLine({"workspace", "list", "--json"}, &api);
  EXPECT_TRUE(run.exits.empty()) << run.err;
}

TEST(WorkspaceListTest, ALimitAsksForOnePageAndNoLimitNoPage) {
  {
    // The blocks give each run fresh mocks, whose expectations are verified when the block ends.
    PageSource pages;  // a limit asks the service client for its one page, not the page source
    PagedAPI api(pages);
    EXPECT_CALL(api, ListAllWorkspaces(5, 3, "")).WillOnce(Return(Page(3, 5, 8)));
    CommandLineRun run =
        RunCommandLine({"workspace", "list", "--limit", "5", "--offset", "3"}, &api);
    EXPECT_TRUE(run.exits.empty()) << run.err;
  }
  // The two values avoid the service for different reasons: 0 yields an empty listing and 201
  // exceeds the page maximum. The result of the run is not examined; the strict mocks are the
  // whole check.
  for (const char* limit : {"0", "201"}) {
    SCOPED_TRACE(limit);
    PageSource pages;
    PagedAPI api(pages);  // no call at all, of either
    RunCommandLine({"workspace", "list", "--limit", limit}, &api);
  }
}

// The answers to a listing's pages in turn: from offset -1 (not sent) on, 200 a page.
using Answers = std::vector<base::Result<orbitra::WorkspaceResponseList>>;

// Index 0 gives -1, index 1 gives 200 and index 2 gives 400, matching the offsets List asks for
// when pages are full.
int64_t OffsetOfPage(size_t index) { return index == 0 ? -1 : static_cast<int64_t>(200 * index); }

// `args` run over an `API` alone, which gives each page through ListAllWorkspaces.
CommandLineRun RunOverAPI(const std::vector<std::string>& args, const Answers& answers) {
  ::testing::StrictMock<orbitra::MockAPI> api;
  ::testing::InSequence in_order;
  // One expectation per answer, in sequence, so the run must make exactly as many requests as
  // there are answers. An answer may be an error, which the mock returns just like a page.
  for (size_t i = 0; i < answers.size(); ++i) {
    EXPECT_CALL(api, ListAllWorkspaces(200, OffsetOfPage(i), "")).WillOnce(Return(answers[i]));
  }
  return RunCommandLine(args, &api);
}

// `args` run over an `API` that reads the same pages in place, as the service client does.
CommandLineRun RunOverPageSource(const std::vector<std::string>& args, const Answers& answers) {
  PageSource pages;
  PagedAPI api(pages);
  ::testing::InSequence in_order;
  for (size_t i = 0; i < answers.size(); ++i) {
    // EXPECT_CALL yields a reference to the expectation, which lets the action be chosen
    // afterwards. A page has to be delivered through AnswerPage, while an error is simply the
    // return value of ReadPage.
    auto& page = EXPECT_CALL(pages, ReadPage(200, OffsetOfPage(i), "", _, _));
    if (answers[i].ok()) {
      page.WillOnce(AnswerPage(*answers[i]));
    } else {
      page.WillOnce(Return(answers[i].error()));
    }
  }
  return RunCommandLine(args, &api);
}

// Runs the same answers through both kinds of `API` and compares everything written, so the
// adapter for a plain `API` cannot drift from reading in place.
TEST(WorkspaceListTest, AnAPIAloneGivesEveryPageAndTheBytesOfThePageSource) {
  const base::Error down = base::Error::Make<orbitra::ErrorResponse>("down", 503);
  const std::vector<std::string> table = {"workspace", "list"};
  const std::vector<std::string> json = {"workspace", "list", "--output", "json"};
  struct Case {
    const char* name;
    std::vector<std::string> args;
    Answers answers;
    // The exit codes expected from both runs; empty means success.
    std::vector<int> exits;
  };
  const Answers three = {Page(0, 200, 450), Page(200, 200, 450), Page(400, 50, 450)};
  // The first page is good and the second fails, which is the case where rows are already held
  // when the error comes.
  const Answers second_fails = {Page(0, 200, 450), down};
  const std::vector<Case> cases = {
      {"three pages, table", table, three, {}},
      {"three pages, JSON", json, three, {}},
      {"a page that brings nothing new", json, {Page(0, 200, 1000), Page(0, 200, 1000)}, {}},
      {"a failing second page, table", table, second_fails, {1}},
      {"a failing second page, JSON", json, second_fails, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandLineRun over_api = RunOverAPI(c.args, c.answers);
    const CommandLineRun over_pages = RunOverPageSource(c.args, c.answers);
    EXPECT_EQ(over_api.out, over_pages.out);
    EXPECT_EQ(over_api.err, over_pages.err);
    EXPECT_EQ(over_api.exits, c.exits);
    EXPECT_EQ(over_pages.exits, c.exits);
    if (c.exits.empty()) {
      // The first page of the successful cases ends with name199, so this guards against two
      // outputs that agree merely because both are empty.
      EXPECT_NE(over_api.out.find("name199"), std::string::npos) << over_api.out;
    } else {
      EXPECT_NE(over_api.err.find("Message: \tdown"), std::string::npos) << over_api.err;
      // The first page did arrive, yet none of it may be on standard output: List prints only
      // after the last page has been read.
      EXPECT_EQ(over_api.out.find("name0"), std::string::npos) << over_api.out;
    }
  }
}

TEST(ApplyTest, TargetsAndVariableFilesPassThroughInTheirOrder) {
  ::testing::StrictMock<orbitra::MockAPI> api;
  // The targets are given as "b" then "a", so sorting them would break the match. With no
  // `--var-file` on the command line, the second list must arrive empty.
  EXPECT_CALL(api, Apply("W", orbitra::Strings{"b", "a"}, orbitra::Strings{}))
      .WillOnce(Return(base::Result<orbitra::ActionResult>(orbitra::ActionResult{})));
  CommandLineRun run =
      RunCommandLine({"apply", "--id", "W", "--target", "b", "--target", "a", "--force"}, &api);
  EXPECT_TRUE(run.exits.empty()) << run.err;
}

}  // namespace
}  // namespace commands
