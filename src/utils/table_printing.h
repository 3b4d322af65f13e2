#pragma once
// What every result printer shares: the name/value table, the list table with its empty-list
// message, and the cell forms (table time, full time text, cut description, title case,
// booleans, the tags text). Labels and messages are catalogue ids, translated here through `T`.
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/time/times.h"
#include "runtime/terminal/ui.h"

namespace utils {

using runtime::terminal::UI;

// One row of a name/value table: the label's message id and the value.
struct Field {
  std::string_view label_id;
  std::string value;
};

// A table with two empty headers (a blank header line), one row per field with its translated
// label and its service value, a closing row of `closing_cells` empty cells, printed once.
void PrintNameValueTable(UI& ui, const std::vector<Field>& fields, int closing_cells);

using Row = std::vector<std::string>;

// Service values enter table cells here: every cell's control characters other than tab and line
// feed are shown as U+FFFD (runtime/terminal/control_characters.h), before the table adds its
// colours, so that a reply cannot drive the user's terminal. Labels and other texts of our own
// hold none and come through unchanged.
void AddValueRow(runtime::terminal::TableLines& lines,
                 std::initializer_list<std::string_view> cells);
void AddValueRow(runtime::terminal::TableLines& lines, Row cells);
void AddValueRow(runtime::terminal::Table& table, Row cells);

// A table with the translated headers, the rows in order, a closing row of one empty cell,
// printed once. The rows of `Row`s are rows of service values (`AddValueRow`); `TableLines` are
// printed as they were made.
void PrintListTable(UI& ui, const std::vector<std::string_view>& header_ids,
                    runtime::terminal::TableLines rows);
void PrintListTable(UI& ui, const std::vector<std::string_view>& header_ids,
                    const std::vector<Row>& rows);

// The same with one row per item, made by `row_of`.
template <class Items, class RowOf>
void PrintListTable(UI& ui, const std::vector<std::string_view>& header_ids, const Items& items,
                    RowOf row_of) {
  runtime::terminal::TableLines rows;
  for (const auto& item : items) AddValueRow(rows, row_of(item));
  PrintListTable(ui, header_ids, std::move(rows));
}

// A message of the list printers (an empty list, an item that cannot be read): the translated
// text in the prompt colour, then an empty line.
void SayListMessage(UI& ui, std::string_view message_id);

// "Tue Mar 3 09:05:07": the clock of the time's own offset, neither year nor zone.
std::string TableTime(const base::Time& time);
// "2021-03-04 05:06:07.25 +0000 UTC".
std::string FullTime(const base::Time& time);

// A description longer than 40 bytes: its first 40 bytes and "...". The cut never splits a
// character: a character that straddles the 40th byte is left out whole.
std::string CutDescription(std::string_view description);
// The same without allocating: a cut description is written into `buffer`, a short one is
// `description` itself.
using CutBuffer = std::array<char, 43>;
std::string_view CutDescription(std::string_view description, CutBuffer& buffer);

// Every character that begins a word in title case; a word begins at the start of the text,
// after an ASCII character other than a letter, a digit or "_", and after any other white space.
// Everything else stays as it is ("in_progress" gives "In_progress").
std::string TitleCase(std::string_view text);

// "true" or "false".
std::string BoolText(bool value);

// The texts joined with `separator` between them.
template <class Texts>
std::string JoinTexts(const Texts& texts, std::string_view separator) {
  std::string out;
  bool first = true;
  for (const auto& text : texts) {
    if (!first) out += separator;
    out += text;
    first = false;
  }
  return out;
}

// The tags text: "[TAGS]", then for each tag a line feed, "- " and the tag.
template <class Tags>
std::string tagsRow(const Tags& tags) {
  std::string text = "[TAGS]";
  for (const auto& tag : tags) {
    text += "\n- ";
    text += tag;
  }
  return text;
}

// Adds the "Tags" row when there is at least one tag.
template <class Tags>
void AddTagsField(std::vector<Field>& fields, const Tags& tags) {
  if (!tags.empty()) fields.push_back({"table_col_tags", tagsRow(tags)});
}

}  // namespace utils
