#include "utils/workspace_page_stream.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/containers/hash_set.h"
#include "base/format/format.h"
#include "base/json/json_writer.h"
#include "base/memory/no_destructor.h"
#include "base/process/process_tuning.h"
#include "base/records/record.h"
#include "base/threads/background.h"
#include "base/threads/thread_pool.h"
#include "base/threads/waiting_work.h"
#include "i18n/i18n.h"
#include "runtime/terminal/color.h"
#include "utils/json_printer.h"
#include "utils/workspace_printer.h"

namespace utils {
namespace {

using Listing = orbitra::WorkspaceResponseList;

// The most workspaces capacity is reserved for at once, whatever count the service claims.
constexpr int64_t kMaxReserved = 100000;

int64_t SaturatingAdd(int64_t a, int64_t b) {
  if (b > 0 && a > std::numeric_limits<int64_t>::max() - b) {
    return std::numeric_limits<int64_t>::max();
  }
  if (b < 0 && a < std::numeric_limits<int64_t>::min() - b) {
    return std::numeric_limits<int64_t>::min();
  }
  return a + b;
}

int64_t NotNegative(int64_t value) { return value < 0 ? 0 : value; }

// What the table keeps of a page: its head, and of each workspace the members its row prints
// (AddWorkspaceListRow) and the id checked for repeats. The rest of a workspace, most of its
// bytes, is read by the same rules but not stored.
const base::JsonSelection& TableMembers() {
  using orbitra::WorkspaceResponse;
  using orbitra::WorkspaceStatusResponse;
  static const base::NoDestructor<base::JsonSelection> kept(
      base::JsonSelection()
          .Keep<Listing>({&Listing::Offset, &Listing::Limit, &Listing::Count, &Listing::Resources})
          .Keep<WorkspaceResponse>({&WorkspaceResponse::ID, &WorkspaceResponse::Name,
                                    &WorkspaceResponse::Description, &WorkspaceResponse::Status,
                                    &WorkspaceResponse::WorkspaceStatus})
          .Keep<WorkspaceStatusResponse>({&WorkspaceStatusResponse::Frozen}));
  return *kept;
}

}  // namespace

// Destroying the two pages' 400 records would cost more than the rest of the command after the
// last page: they go to the process tuning, which keeps them until the process ends.
WorkspacePageStream::~WorkspacePageStream() { base::KeepUntilExit(std::move(pages_)); }

base::Error WorkspacePageStream::Read(orbitra::WorkspacePageSource& source, int64_t offset,
                                      const std::string& region) {
  const bool table = form_ == Form::kTable;
  int64_t position = offset;
  // The ids gathered so far, by a 64-bit hash of each: the pages' records are reused as they are
  // printed, and a page counts as bringing nothing new only when every one of its ids is met
  // again.
  base::HashSet seen;
  if (!table) {
    base::JsonWriter head = PrettyJSONWriter();
    Listing::Describe().WriteWith(head, head_, &Listing::Resources, [&](base::JsonWriter& out) {
      out.BeginArray();
      written_ = out.Piece();
      out.EndArray();
    });
    written_.KeepInBlocks();
  }
  // While one page's workspaces become rows or text, the next page is read into the other.
  if (!pages_) pages_ = std::make_unique<Pages>();
  Listing* const pages = pages_->turn;
  // A page's rows are made on this thread while it waits for the next page (the reply takes
  // longer than the rows), or right after that page when the wait could not be used. Its text
  // takes longer than the reply, and is written beside this thread; on one core, where a thread
  // beside would only take turns with this one (a switch and a wake-up at every page), it is
  // written in the wait as the rows are. Both declared after everything their work touches, so
  // that it is done with first on every way out.
  std::optional<base::WorkWhileWaiting> page_work;
  base::Background writer;
  const bool one_core = base::ParallelWidth() == 1;
  for (int turn = 0;; turn ^= 1) {
    Listing& page = pages[turn];
    orbitra::PageRead read;
    if (table) read.keep = &TableMembers();
    if (page_work) read.while_waiting = [work = &*page_work] { work->Do(); };
    base::Error err = source.ReadPage(kMaxWorkspacePage, position, region, page, read);
    if (page_work) {
      page_work->Finish();
      page_work.reset();
    }
    if (err) return err;
    head_.Offset = page.Offset;
    head_.Limit = page.Limit;
    head_.Count = page.Count;
    if (page.Resources.empty()) break;
    if (seen.empty() && page.Count > 0) {
      // Capacity for as many workspaces as the service says it holds, up to a bound, reserved
      // once.
      const auto capacity = static_cast<size_t>(std::min<int64_t>(page.Count, kMaxReserved));
      seen.Reserve(capacity);
      // The rows, and the empty line the table ends with: one line more would move them all.
      if (table) rows_.Reserve(capacity + 1, kWorkspaceListColumns);
    }
    bool brought_new = false;
    for (const orbitra::WorkspaceResponse& workspace : page.Resources) {
      if (seen.Insert(std::hash<std::string_view>{}(workspace.ID))) brought_new = true;
    }
    if (!brought_new) break;
    if (table) {
      page_work.emplace([this, &page] {
        for (const orbitra::WorkspaceResponse& workspace : page.Resources) {
          AddWorkspaceListRow(rows_, workspace);
        }
      });
    } else {
      head_.Resources.mutable_items();  // set: written as a list, not as null
      auto write = [this, &page] { base::WriteJsonItems(written_, page.Resources.items()); };
      if (one_core) {
        page_work.emplace(write);
      } else {
        writer.Run(write);
      }
    }
    const int64_t next = SaturatingAdd(NotNegative(position), kMaxWorkspacePage);
    if (next == position) break;  // the position cannot advance any further
    position = next;
    if (page.Count < position) break;
  }
  if (page_work) page_work->Finish();
  writer.Wait();
  end_ = NotNegative(position);
  return {};
}

base::Error WorkspacePageStream::Print(runtime::terminal::UI& ui) {
  if (form_ == Form::kTable) {
    PrintWorkspaceListRows(std::move(rows_), ui);
    return {};
  }
  // The document as the whole list's writer writes it, with the workspaces written page by page
  // in their list (null when no page brought any).
  base::JsonWriter out = PrettyJSONWriter();
  Listing::Describe().WriteWith(out, head_, &Listing::Resources, [&](base::JsonWriter& at) {
    base::WriteJsonList(at, head_.Resources, std::move(written_));
  });
  return PrintWrittenJSON(out, ui);
}

void WorkspacePageStream::SayNextPage(runtime::terminal::UI& ui) const {
  utils::SayNextPage(kMaxWorkspacePage, end_, head_.Count, ui);
}

void SayNextPage(int64_t limit, int64_t offset, int64_t count, runtime::terminal::UI& ui) {
  offset = NotNegative(offset);
  const int64_t next = SaturatingAdd(limit, offset);
  if (next >= count) return;
  ui.Say(runtime::terminal::HeaderColor(base::Sprintf(i18n::T("listing_view_next"),
                                                      SaturatingAdd(offset, 1), next, count,
                                                      base::Sprintf("--offset=%d", next))));
}

}  // namespace utils
