#pragma once
// The list tables over generic items (the action and job lists keep their items as free JSON):
// each item is written as JSON and read back into its typed short record before a row is made.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/error.h"
#include "base/json/json.h"
#include "base/json/json_writer.h"
#include "base/records/record.h"
#include "runtime/terminal/color.h"
#include "utils/table_printing.h"

namespace utils {

// Reads every item into an `Item` and prints the list table of their rows. An item that cannot
// be written or read prints its message ("marshal_error", "unmarshal_error") in the prompt
// colour and an empty line, prints no table and returns the failure, so that the command ends
// with exit code 1 and never says "OK". An empty list prints "no_action_found".
template <class Item>
base::Error PrintGenericListTable(UI& ui, const std::vector<base::Json>& items,
                                  const std::vector<std::string_view>& header_ids,
                                  const std::function<Row(const Item&)>& row) {
  if (items.empty()) {
    SayListMessage(ui, "no_action_found");
    return {};
  }
  std::vector<Row> rows;
  for (const base::Json& item : items) {
    base::Result<std::string> text = base::WriteJson(item);
    if (!text.ok()) {
      SayListMessage(ui, "marshal_error");
      return text.error();
    }
    Item record{};
    if (base::Error err = base::DecodeJson(*text, record)) {
      SayListMessage(ui, "unmarshal_error");
      return err;
    }
    rows.push_back(row(record));
  }
  PrintListTable(ui, header_ids, rows);
  return {};
}

}  // namespace utils
