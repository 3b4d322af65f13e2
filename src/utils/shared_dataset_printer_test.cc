/*
 * Checks the exact output of the shared dataset printers for one dataset, a list and an empty
 * list, each decoded from a JSON reply and printed to the fixture's UI.
 */
#include "utils/shared_dataset_printer.h"

#include <gtest/gtest.h>

#include "utils/printer_test_ui.h"

namespace utils {
namespace {

using testing::Decode;
using testing::Lines;
using testing::PrinterTest;

class SharedDatasetPrinterTest : public PrinterTest {};

// The description has 22 characters of three bytes, 66 bytes in all, so it would be cut if it went
// through CutDescription with its limit of 40. The version in the reply gets no row.
TEST_F(SharedDatasetPrinterTest, DatasetShowsItsDescriptionWhole) {
  PrintSharedDataTable(Decode<orbitra::SharedDataSetResponse>(R"({"shared_dataset_id": "sd-1",
      "shared_dataset_name": "shared", "created_at": "2026-03-03T09:05:07Z",
      "description": "共享的数据集，用于开发环境和测试环境的变量值", "version": "1"})"),
                       ui());
  EXPECT_EQ(Out(), Lines({
                       "                   ",
                       "Creation Time   Tue Mar 3 09:05:07   ",
                       "Description     共享的数据集，用于开发环境和测试环境的变量值   ",
                       "ID              sd-1   ",
                       "Name            shared   ",
                       "                   ",
                   }));
}

// The second dataset has only an id, and its empty name cell still takes the width of "shared".
TEST_F(SharedDatasetPrinterTest, ListShowsIdNameAndWholeDescription) {
  PrintSharedDataListTable(Decode<orbitra::SharedDataSetResponseList>(R"({"count": 2,
      "shared_datasets": [{"shared_dataset_id": "sd-1", "shared_dataset_name": "shared",
                           "description": "共享的数据集，用于开发环境和测试环境的变量值"},
                          {"shared_dataset_id": "sd-2"}]})"),
                           ui());
  EXPECT_EQ(Out(), Lines({
                       "ID     Name     Description   ",
                       "sd-1   shared   共享的数据集，用于开发环境和测试环境的变量值   ",
                       "sd-2               ",
                       "       ",
                   }));
}

// A null array counts as an empty list, so the message replaces the table.
TEST_F(SharedDatasetPrinterTest, EmptyListPrintsItsMessage) {
  PrintSharedDataListTable(
      Decode<orbitra::SharedDataSetResponseList>(R"({"shared_datasets": null})"), ui());
  EXPECT_EQ(Out(), "No shared datas found.\n\n");
}

}  // namespace
}  // namespace utils
