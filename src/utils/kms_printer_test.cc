/*
 * Pins the table of key-management settings with one key, two keys, no key and colours on.
 * Settings are decoded from JSON, where absent and null members stay unset, and printed through
 * the in-memory UI of PrinterTest. The comparison covers the whole text, so column widths and the
 * closing row are checked as well.
 */
#include "utils/kms_printer.h"

#include <gtest/gtest.h>

#include "utils/printer_test_ui.h"

namespace utils {
namespace {

using testing::Decode;
using testing::Lines;
using testing::PrinterTest;

class KMSPrinterTest : public PrinterTest {};

// The location and resource group of the input have no column. The closing row is 10 blanks: 7 for
// "primary" and 3 between columns.
TEST_F(KMSPrinterTest, PrimaryKeyOnly) {
  PrintKMSettingsTable(Decode<orbitraserviceapiv1::KMSSettings>(R"({"location": "us-south",
      "encryption_scheme": "byok", "resource_group": "rg",
      "primary_crk": {"kms_name": "kp-1", "kms_private_endpoint": "https://private.kp.example",
                      "key_crn": "crn:v1:key-1"}})"),
                       ui());
  EXPECT_EQ(
      Out(),
      Lines({
          "Type      Encryption Scheme   KMS Name   KMS Private Endpoint         Key CRN   ",
          "primary   byok                kp-1       https://private.kp.example   crn:v1:key-1   ",
          "          ",
      }));
}

// "secondary" widens the first column to 9, which also moves the primary row and makes the closing
// row 12 blanks. The second key has no endpoint, and its cell stays blank so that the key CRN
// keeps its column.
TEST_F(KMSPrinterTest, SecondaryKeyRowRepeatsTheEncryptionScheme) {
  PrintKMSettingsTable(Decode<orbitraserviceapiv1::KMSSettings>(R"({"encryption_scheme": "byok",
      "primary_crk": {"kms_name": "kp-1", "kms_private_endpoint": "https://private.kp.example",
                      "key_crn": "crn:v1:key-1"},
      "secondary_crk": {"kms_name": "kp-2", "key_crn": "crn:v1:key-2"}})"),
                       ui());
  EXPECT_EQ(
      Out(),
      Lines({
          "Type        Encryption Scheme   KMS Name   KMS Private Endpoint         Key CRN   ",
          "primary     byok                kp-1       https://private.kp.example   crn:v1:key-1   ",
          "secondary   byok                kp-2                                    crn:v1:key-2   ",
          "            ",
      }));
}

// A null primary key still gives its row, with only the type filled in.
TEST_F(KMSPrinterTest, MissingValuesPrintAsEmptyCells) {
  PrintKMSettingsTable(Decode<orbitraserviceapiv1::KMSSettings>(R"({"primary_crk": null})"), ui());
  EXPECT_EQ(Out(), Lines({
                       "Type      Encryption Scheme   KMS Name   KMS Private Endpoint   Key CRN   ",
                       "primary                                                            ",
                       "          ",
                   }));
}

// Escape sequences must not count as width: "primary" is padded as 7 characters, as without
// colours. The empty cell of the closing row gets its colour codes too.
TEST_F(KMSPrinterTest, ColoursTheHeaderLineAndTheTypeCells) {
  // Must come before the print. The destructor of PrinterTest restores the saved switch, so later
  // tests are not affected.
  runtime::terminal::SetColorSwitch(true);
  PrintKMSettingsTable(Decode<orbitraserviceapiv1::KMSSettings>(
                           R"({"encryption_scheme": "kyok", "primary_crk": {"kms_name": "hp"}})"),
                       ui());
  EXPECT_EQ(
      Out(),
      Lines({
          "\x1B[1mType\x1B[0m      \x1B[1mEncryption Scheme\x1B[0m   \x1B[1mKMS Name\x1B[0m   "
          "\x1B[1mKMS Private Endpoint\x1B[0m   \x1B[1mKey CRN\x1B[0m   ",
          "\x1B[36;1mprimary\x1B[0m   kyok                hp                                   ",
          "\x1B[36;1m\x1B[0m          ",
      }));
}

}  // namespace
}  // namespace utils
