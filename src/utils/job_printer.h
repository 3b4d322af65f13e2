#pragma once
// The tables of jobs: one job in full or in short, and the job lists.
#include "base/errors/error.h"
#include "orbitra/payloads_job.h"
#include "runtime/terminal/ui.h"

namespace utils {

void PrintOrbitraJobTable(const orbitra::Job& job, runtime::terminal::UI& ui);
void PrintOrbitraJobSummaryTable(const orbitra::JobLite& job, runtime::terminal::UI& ui);
// The list printers return the failure of an item that cannot be read (after its message).
base::Error PrintJobListTable(const orbitra::JobList& list, runtime::terminal::UI& ui);
base::Error PrintJobIDListTable(const orbitra::JobList& list, runtime::terminal::UI& ui);

}  // namespace utils
