/*
 * Pins the exact text of the two inventory printers. Each test decodes a small JSON text into a
 * record, prints it through the in-memory UI of PrinterTest and compares the whole output, so
 * column padding and trailing blanks count too. Colours are off in these tests, because the base
 * class switches them off.
 */
#include "utils/inventory_printer.h"

#include <gtest/gtest.h>

#include "utils/printer_test_ui.h"

namespace utils {
namespace {

using testing::Decode;
using testing::Lines;
using testing::PrinterTest;

class InventoryPrinterTest : public PrinterTest {};

// The value column follows the longest label: "Inventories INI" has 15 characters, and three
// blanks bring the values to column 18. Later lines of the ini text get an empty label, and the
// location in the input has no row.
TEST_F(InventoryPrinterTest, InventoryShowsTheIniOnSeveralLinesAndJoinsItsQueries) {
  PrintInventoryTable(Decode<orbitra::InventoryResourceRecord>(R"({"id": "inv-1", "name": "hosts",
      "description": "Inventory of the web hosts of the shop, v2", "location": "us-east",
      "resource_group": "default", "inventories_ini": "[web]\n10.0.0.1\n10.0.0.2",
      "resource_queries": ["a", "b"]})"),
                      ui());
  EXPECT_EQ(Out(), Lines({
                       "                     ",
                       "ID                inv-1   ",
                       "Name              hosts   ",
                       "Description       Inventory of the web hosts of the shop, v2   ",
                       "Resource Group    default   ",
                       "Inventories INI   [web]   ",
                       "                  10.0.0.1   ",
                       "                  10.0.0.2   ",
                       "Resource Query    a, b   ",
                       "                     ",
                   }));
}

// Missing values keep their rows, so the shape of the table does not depend on the data. An empty
// cell still gets its three trailing blanks, which makes 21 in the first line.
TEST_F(InventoryPrinterTest, InventoryWithoutValuesPrintsEmptyCells) {
  PrintInventoryTable(Decode<orbitra::InventoryResourceRecord>(R"({"id": "inv-2"})"), ui());
  EXPECT_EQ(Out(), Lines({
                       "                     ",
                       "ID                inv-2   ",
                       "Name                 ",
                       "Description          ",
                       "Resource Group       ",
                       "Inventories INI      ",
                       "Resource Query       ",
                       "                     ",
                   }));
}

// The description of 42 characters is cut to its first 40 and three dots. The second item has no
// creation time and shows the zero time, 1 January of year 1, without the year. The closing row is
// one empty cell, padded to the first column: 5 for "hosts" and 3 blanks.
TEST_F(InventoryPrinterTest, ListCutsDescriptions) {
  PrintInventoryListTable(Decode<orbitra::InventoryResourceRecordList>(R"({"inventories": [
      {"name": "hosts", "id": "inv-1", "description": "Inventory of the web hosts of the shop, v2",
       "created_at": "2026-03-03T09:05:07Z", "location": "us-east", "resource_group": "default"},
      {"id": "inv-2", "description": "清单"}]})"),
                          ui());
  EXPECT_EQ(Out(), Lines({
                       "Name    ID      Description                                   Creation "
                       "Time        Location   Resource Group   ",
                       "hosts   inv-1   Inventory of the web hosts of the shop, ...   Tue Mar 3 "
                       "09:05:07   us-east    default   ",
                       "        inv-2   清单                                          Mon Jan 1 "
                       "00:00:00                 ",
                       "        ",
                   }));
}

// With no items there is a message and an empty line, and no header.
TEST_F(InventoryPrinterTest, EmptyListPrintsItsMessage) {
  PrintInventoryListTable(Decode<orbitra::InventoryResourceRecordList>(R"({"inventories": []})"),
                          ui());
  EXPECT_EQ(Out(), "No Inventory found\n\n");
}

}  // namespace
}  // namespace utils
