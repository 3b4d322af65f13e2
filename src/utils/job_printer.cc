/*
 * Turns job records into terminal tables. A single job becomes a list of label and value pairs for
 * PrintNameValueTable. The lists go through PrintGenericListTable, which gets the record type to
 * read each item into, the headings and a function that makes the row; its error goes straight
 * back to the caller.
 */
#include "utils/job_printer.h"

#include "utils/generic_list_printing.h"
#include "utils/table_printing.h"

namespace utils {

void PrintOrbitraJobTable(const orbitra::Job& job, UI& ui) {
  std::vector<Field> fields = {
      {"table_col_id", job.Id},
      {"Command Object", job.CommandObject},
      {"Command Object ID", job.CommandObjectId},
      {"Command Name", job.CommandName},
      {"table_col_name", job.Name},
      {"Resource Group", job.ResourceGroup},
  };
  // Appends to the same vector, so it must run before the print, and the tags come last.
  AddTagsField(fields, job.Tags);
  PrintNameValueTable(ui, fields, 2);
}

// Shows the description and the location, which the full table leaves out, and no tags.
void PrintOrbitraJobSummaryTable(const orbitra::JobLite& job, UI& ui) {
  PrintNameValueTable(ui,
                      {{"table_col_id", job.Id},
                       {"table_col_name", job.Name},
                       {"table_col_description", job.Description},
                       {"Command Object", job.CommandObject},
                       {"Command Object ID", job.CommandObjectId},
                       {"Command Name", job.CommandName},
                       {"table_col_location", job.Location}},
                      2);
}

base::Error PrintJobListTable(const orbitra::JobList& list, UI& ui) {
  return PrintGenericListTable<orbitra::JobLite>(
      ui, list.Jobs,
      {"table_col_id", "table_col_name", "table_col_description", "Command Object",
       "Command Object ID", "Command Name", "table_col_location"},
      [](const orbitra::JobLite& j) -> Row {
        // Cells match the headings above by position, so both lists must change together.
        return {j.Id,          j.Name,    j.Description, j.CommandObject, j.CommandObjectId,
                j.CommandName, j.Location};
      });
}

// Reads the same items as PrintJobListTable, but only into JobID.
base::Error PrintJobIDListTable(const orbitra::JobList& list, UI& ui) {
  return PrintGenericListTable<orbitra::JobID>(
      ui, list.Jobs, {"table_col_id"}, [](const orbitra::JobID& j) -> Row { return {j.Id}; });
}

}  // namespace utils
