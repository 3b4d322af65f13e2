/*
 * Pins the JSON text of an account record, first nearly empty and then filled in, and checks that
 * a decoded record encodes to the same text again.
 */
#include "serverlibs/shared/account_record.h"

#include <gtest/gtest.h>

namespace serverlibs::shared {
namespace {

// The text of a KeyMetadata with no field set. It stands for both the primary and the secondary
// setting, so adding or reordering a key in KeyMetadata::Describe() has to be matched here.
const char kEmptyKeyMetadata[] =
    R"({"kms_private_endpoint":"","resource_group":"","kms_crn":"","key_crn":"","key_id":"",)"
    R"("key_name":"","kms_instance_name":"","key_status":0})";

TEST(AccountRecord, WritesTheDocumentKeysFirstAndOnlyWhenSet) {
  AccountRecord record;
  record.Type = "ACCOUNT";
  record.Account = "a1";
  EXPECT_EQ(
      *base::EncodeJson(record),
      std::string(R"({"updated_at_":"0001-01-01T00:00:00Z","type":"ACCOUNT","account":"a1",)"
                  R"("instanceid":"","starttime":"0001-01-01T00:00:00Z","status":"",)"
                  R"("deleted":false,"kms_setting":{"encryption_scheme":"","primary_setting":)") +
          kEmptyKeyMetadata + R"(,"secondary_setting":)" + kEmptyKeyMetadata + "}}");

  record.ID = "doc1";
  record.Rev = "2-x";
  record.Attachments["a.txt"] = base::Json::object();
  record.StartTime = base::Time::Date(2021, 3, 4, 5, 6, 7, 123456789);
  // Fractions lose their trailing zeros: 120000000 nanoseconds is written as ".12", while the
  // start time's 123456789 keeps all nine digits.
  record.SetLastUpdatedTime(base::FixedClock(base::Time::Date(2021, 3, 4, 5, 6, 7, 120000000)));
  record.Status = "suspended";
  record.KMSSettings.PrimarySetting.Keytatus = 5;
  const std::string json = *base::EncodeJson(record);
  // Cutting the text before the "type" key limits the comparison to the document keys.
  EXPECT_EQ(
      json.substr(0, json.find(R"(,"type")")),
      R"({"_id":"doc1","_rev":"2-x","_attachments":{"a.txt":{}},"updated_at_":"2021-03-04T05:06:07.12Z")");
  EXPECT_NE(json.find(R"("starttime":"2021-03-04T05:06:07.123456789Z","status":"suspended")"),
            std::string::npos);
  EXPECT_NE(json.find(R"("key_status":5)"), std::string::npos);
  EXPECT_EQ(record.GetLastUpdatedTime().Nanosecond(), 120000000);
}

TEST(AccountRecord, ReadsBackWhatItWrites) {
  AccountRecord record;
  record.ID = "d";
  record.Account = "a2";
  record.Deleted = true;
  record.KMSSettings.EncryptionScheme = "KMS04";
  record.KMSSettings.SecondarySetting.KeyName = "k";
  AccountRecord back;
  // DecodeJson returns an error that tests false on success, hence ASSERT_FALSE.
  ASSERT_FALSE(base::DecodeJson(*base::EncodeJson(record), back));
  EXPECT_EQ(*base::EncodeJson(back), *base::EncodeJson(record));
}

}  // namespace
}  // namespace serverlibs::shared
