#include "utils/workspace_page_stream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/threads/thread_pool.h"
#include "base/threads/thread_start.h"
#include "orbitra/mock_workspace_page_source.h"
#include "utils/json_printer.h"
#include "utils/printer_test_ui.h"
#include "utils/workspace_printer.h"

namespace utils {
namespace {

using ::testing::_;
using Form = WorkspacePageStream::Form;
using orbitra::PageRead;
using orbitra::WorkspaceResponseList;
using Source = ::testing::StrictMock<orbitra::MockWorkspacePageSource>;

// A page of the workspaces `ids` (ws<id>), of `count` in all. The names are built from a
// std::string rather than a literal: GCC 12 at -O3 warns (-Wstringop-overflow) on a literal plus
// a temporary string in this file.
WorkspaceResponseList Page(const std::vector<int>& ids, int64_t count) {
  WorkspaceResponseList page;
  page.Count = count;
  for (int id : ids) {
    orbitra::WorkspaceResponse workspace;
    workspace.ID = std::string("ws") + std::to_string(id);
    workspace.Name = std::string("n") + std::to_string(id);
    page.Resources.push_back(workspace);
  }
  return page;
}

// A service that answers its pages in turn (the last one again when asked further), reading
// each into the caller's page record as the client would; `wait` says whether it does the
// caller's wait-time work (twice, as a careless wait might) or leaves it. The offsets asked for
// are kept.
struct PagedService {
  explicit PagedService(std::vector<base::Result<WorkspaceResponseList>> answers, bool waits = true)
      : pages(std::move(answers)), wait(waits) {}

  std::vector<base::Result<WorkspaceResponseList>> pages;
  bool wait;
  std::vector<int64_t> offsets;
  std::vector<bool> had_work;

  void Serve(orbitra::MockWorkspacePageSource& source) {
    EXPECT_CALL(source, ReadPage(kMaxWorkspacePage, _, "eu", _, _))
        .WillRepeatedly([this](int64_t limit, int64_t offset, const std::string& region,
                               WorkspaceResponseList& into, const PageRead& read) {
          offsets.push_back(offset);
          had_work.push_back(static_cast<bool>(read.while_waiting));
          if (wait && read.while_waiting) {
            read.while_waiting();
            read.while_waiting();
          }
          const auto& page = pages[std::min(pages.size(), offsets.size()) - 1];
          if (!page.ok()) return page.error();
          return orbitra::AnswerPage(*page)(limit, offset, region, into, read);
        });
  }
};

class WorkspacePageStreamTest : public testing::PrinterTest {};

TEST_F(WorkspacePageStreamTest, ThePagesEndWhenEmptyWithNothingNewOrAtTheCount) {
  struct Case {
    const char* name;
    std::vector<base::Result<WorkspaceResponseList>> pages;
    int64_t offset;
    std::vector<int64_t> asked;
    int rows;
  };
  const Case cases[] = {
      {"every id met again", {Page({1, 2}, 900), Page({2, 1}, 900)}, -1, {-1, 200}, 2},
      {"one id new goes on",
       {Page({1, 2}, 900), Page({2, 3}, 900), Page({3, 2}, 900)},
       -1,
       {-1, 200, 400},
       4},  // a page that brings something new is shown whole
      {"an empty page", {Page({1}, 900), Page({}, 900)}, 100, {100, 300}, 1},
      {"the count reached", {Page({1}, 300), Page({2}, 300), Page({3}, 300)}, 0, {0, 200}, 2},
      {"nothing at all", {Page({}, 0)}, -1, {-1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Source source;
    PagedService service(c.pages);
    service.Serve(source);
    WorkspacePageStream pages(Form::kTable);
    ASSERT_FALSE(pages.Read(source, c.offset, "eu"));
    EXPECT_EQ(service.offsets, c.asked);
    std::vector<bool> had_work(c.asked.size(), true);
    had_work[0] = false;  // the rows of a page are made while the next one is awaited
    EXPECT_EQ(service.had_work, had_work);
    const size_t before = Out().size();
    ASSERT_FALSE(pages.Print(ui()));
    const std::string table = Out().substr(before);
    int rows = 0;
    for (size_t at = table.find(" ws"); at != std::string::npos; at = table.find(" ws", at + 1)) {
      ++rows;
    }
    EXPECT_EQ(rows, c.rows);
  }
}

// The rows are made once each, in their order, whether the wait did the work or left it.
TEST_F(WorkspacePageStreamTest, WorkSetForTheWaitIsDoneOnceWithOrWithoutAWait) {
  std::string printed[2];
  for (bool wait : {true, false}) {
    SCOPED_TRACE(wait);
    Source source;
    PagedService service({Page({1, 2}, 500), Page({3, 4}, 500), Page({5, 6}, 500)}, wait);
    service.Serve(source);
    WorkspacePageStream pages(Form::kTable);
    ASSERT_FALSE(pages.Read(source, -1, "eu"));
    const size_t before = Out().size();
    ASSERT_FALSE(pages.Print(ui()));
    printed[wait] = Out().substr(before);
  }
  EXPECT_EQ(printed[0], printed[1]);
  for (int id = 1; id <= 6; ++id) {
    const std::string name = std::string("n") + std::to_string(id) + " ";
    EXPECT_NE(printed[0].find(name), std::string::npos) << name;
    EXPECT_EQ(printed[0].find(name), printed[0].rfind(name)) << name;
    if (id > 1) {
      EXPECT_LT(printed[0].find(std::string("n") + std::to_string(id - 1)), printed[0].find(name));
    }
  }
}

// The JSON form: the document of one reply with the last page's head and every workspace; a page
// that fails is its error, and nothing of the pages before it is printed.
TEST_F(WorkspacePageStreamTest, TheJSONFormIsTheDocumentOfOneReplyOrNothingWhenAPageFails) {
  {
    Source source;
    PagedService service({Page({1, 2}, 300), Page({3}, 300)});
    service.Serve(source);
    WorkspacePageStream pages(Form::kJSON);
    ASSERT_FALSE(pages.Read(source, -1, "eu"));
    ASSERT_FALSE(pages.Print(ui()));
    const std::string all = Out();
    ASSERT_FALSE(PrintPrettyJSON(Page({1, 2, 3}, 300), ui()));
    EXPECT_EQ(all, Out().substr(all.size()));
  }
  Source source;
  const base::Error down = base::Error::New("down");
  PagedService service({Page({1, 2}, 900), base::Result<WorkspaceResponseList>(down)});
  service.Serve(source);
  const size_t before = Out().size();
  WorkspacePageStream pages(Form::kJSON);
  EXPECT_EQ(pages.Read(source, -1, "eu").Message(), "down");
  EXPECT_EQ(service.offsets, (std::vector<int64_t>{-1, 200}));
  EXPECT_EQ(Out().size(), before);
}

// However the text is written, the document is the same, byte for byte: beside the reading
// thread, on it when the system refuses the thread, and on one core in the wait for the next page
// (or right after it when the wait leaves the work), as the table's rows are.
TEST_F(WorkspacePageStreamTest, TheJSONFormIsTheSameWhereverItsTextIsWritten) {
  ASSERT_FALSE(PrintPrettyJSON(Page({1, 2, 3, 4, 5}, 500), ui()));
  const std::string whole = Out();
  struct Case {
    const char* name;
    bool refused;  // no thread is given
    size_t width;  // the cores the listing may use
    bool wait;     // the wait does the work it is given
  };
  const Case cases[] = {
      {"a writer thread", false, 2, true},
      {"the thread refused", true, 2, true},
      {"one core, in the wait", false, 1, true},
      {"one core, after the wait", false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<base::ThreadStartLimitForTest> limit;
    if (c.refused) limit.emplace(0);
    base::SetParallelWidthForTest(c.width);
    Source source;
    PagedService service({Page({1, 2}, 500), Page({3, 4}, 500), Page({5}, 500)}, c.wait);
    service.Serve(source);
    WorkspacePageStream pages(Form::kJSON);
    const base::Error err = pages.Read(source, -1, "eu");
    base::SetParallelWidthForTest(0);
    ASSERT_FALSE(err);
    // Only on one core is a page's text left to the wait for the next.
    EXPECT_EQ(service.had_work, (std::vector<bool>{false, c.width == 1, c.width == 1}));
    const size_t before = Out().size();
    ASSERT_FALSE(pages.Print(ui()));
    EXPECT_EQ(Out().substr(before), whole);
  }
}

// Each form stores what it prints of a page: the table only the members of its rows (the same
// rows the table of one reply prints), the JSON form whole workspaces.
TEST_F(WorkspacePageStreamTest, EachFormStoresOfAPageWhatItPrints) {
  using testing::Decode;
  const auto page = Decode<WorkspaceResponseList>(
      R"({"count":2,"workspaces":[{"id":"ws1","name":"one","description":"first",)"
      R"("status":"active","location":"eu-de","tags":["a"],"created_by":"me",)"
      R"("workspace_status":{"frozen":true,"locked_by":"me"}},)"
      R"({"id":"ws2","name":"two","status":"draft","template_data":[{"id":"t1"}]}]})");
  const auto table_members = Decode<WorkspaceResponseList>(
      R"({"count":2,"workspaces":[{"id":"ws1","name":"one","description":"first",)"
      R"("status":"active","workspace_status":{"frozen":true}},)"
      R"({"id":"ws2","name":"two","status":"draft"}]})");
  struct Case {
    Form form;
    const WorkspaceResponseList* stored;
  };
  for (const Case& c : {Case{Form::kTable, &table_members}, Case{Form::kJSON, &page}}) {
    SCOPED_TRACE(c.form == Form::kTable ? "table" : "JSON");
    Source source;
    WorkspaceResponseList stored;
    EXPECT_CALL(source, ReadPage(kMaxWorkspacePage, -1, "eu", _, _))
        .WillOnce([&](int64_t limit, int64_t offset, const std::string& region,
                      WorkspaceResponseList& into, const PageRead& read) {
          base::Error err = orbitra::AnswerPage(page)(limit, offset, region, into, read);
          stored = into;
          return err;
        });
    WorkspacePageStream pages(c.form);
    ASSERT_FALSE(pages.Read(source, -1, "eu"));
    EXPECT_EQ(*base::EncodeJson(stored), *base::EncodeJson(*c.stored));
    const size_t before = Out().size();
    ASSERT_FALSE(pages.Print(ui()));
    const std::string streamed = Out().substr(before);
    if (c.form == Form::kTable) {
      PrintWorkspaceListTable(page, ui());
    } else {
      ASSERT_FALSE(PrintPrettyJSON(page, ui()));
    }
    EXPECT_EQ(streamed, Out().substr(before + streamed.size()));
  }
}

}  // namespace
}  // namespace utils
