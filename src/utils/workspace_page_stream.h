#pragma once
// Every page of the workspaces, read one after another: `workspace list` without a limit.
//
//   utils::WorkspacePageStream pages(utils::WorkspacePageStream::Form::kTable);
//   if (base::Error err = pages.Read(source, offset, region)) return Fail(..., err);
//   pages.Print(ui);
//   pages.SayNextPage(ui);
//
// Only what the output needs is kept of the pages: the table's rows, or the JSON form's text of
// the workspaces, made from one page while the next is read (the rows on the reading thread while
// it waits for the reply, the text on a thread beside it). Two page records serve every page in
// turn, each decoded in place, into the capacity the page before it left.
#include <cstdint>
#include <memory>
#include <string>

#include "base/errors/error.h"
#include "base/json/json.h"
#include "base/json/json_writer.h"
#include "orbitra/payloads_workspace.h"
#include "orbitra/workspace_page_source.h"
#include "runtime/terminal/table.h"
#include "runtime/terminal/ui.h"

namespace utils {

// The largest page of workspaces asked for, and the page size of a listing of every page.
inline constexpr int64_t kMaxWorkspacePage = 200;

class WorkspacePageStream {
 public:
  enum class Form { kTable, kJSON };

  explicit WorkspacePageStream(Form form) : form_(form) {}
  ~WorkspacePageStream();
  WorkspacePageStream(const WorkspacePageStream&) = delete;
  WorkspacePageStream& operator=(const WorkspacePageStream&) = delete;

  // Reads the pages of `region` (every region: "") from `offset` on (-1: not sent), 200 a page,
  // each asked for once the one before has been read, until a page is empty, brings no workspace
  // not met before, or reaches the count the service gives (a service that ignores the offset
  // cannot keep it going for ever). A page that fails ends it with that page's error; nothing is
  // printed then.
  base::Error Read(orbitra::WorkspacePageSource& source, int64_t offset, const std::string& region);

  // The table of every workspace gathered (kTable, nothing else returned), or the document one
  // reply with the last page's head and every workspace gathered would print (kJSON; its list of
  // workspaces null when no page brought any). Once, after Read.
  base::Error Print(runtime::terminal::UI& ui);

  // The hint that more workspaces follow, after the last page read.
  void SayNextPage(runtime::terminal::UI& ui) const;

 private:
  // The two page records read in turn.
  struct Pages {
    orbitra::WorkspaceResponseList turn[2];
  };

  Form form_;
  std::unique_ptr<Pages> pages_;
  // The last page's offset, limit and count; its workspaces are not kept, only marked present
  // (kJSON) once a page brought any.
  orbitra::WorkspaceResponseList head_;
  runtime::terminal::TableLines rows_;  // kTable
  // kJSON: the workspaces' text, written page by page where the whole document's writer puts
  // them (a writer made inside the document's list of workspaces).
  base::JsonWriter written_;
  int64_t end_ = 0;  // the offset after the last page read
};

// The hint that more of a listing follows a page of `limit` from `offset` (-1: from 0), when
// `count` says there is more.
void SayNextPage(int64_t limit, int64_t offset, int64_t count, runtime::terminal::UI& ui);

}  // namespace utils
