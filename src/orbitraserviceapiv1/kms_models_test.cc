/*
 * Decodes the key-management models from JSON text and checks what they hold or how they are
 * written back. RoundTrip serves the first test, where comparing exact text pins key order,
 * left-out fields and nulls. The other tests decode directly, because the state of a list and the
 * wording of an error do not show in the output.
 */
#include "orbitraserviceapiv1/kms_models.h"

#include <gtest/gtest.h>

#include <string>

namespace orbitraserviceapiv1 {
namespace {

// A decoding error is recorded without stopping, so the model is still encoded and the caller's
// comparison runs too.
template <class R>
std::string RoundTrip(const std::string& json) {
  R model;
  base::Error err = base::DecodeJson(json, model);
  EXPECT_FALSE(err) << err.Message();
  return *base::EncodeJson(model);
}

TEST(KMSModelsTest, JsonFormLeavesOutUnsetFieldsAndWritesLimitAndOffsetAlways) {
  struct Case {
    std::string in, want;
  } discovery[] = {
      {R"({})", R"({"limit":null,"offset":null})"},
      {R"({"total_count": 0, "limit": 0, "offset": 5, "kms_instances": []})",
       R"({"total_count":0,"limit":0,"offset":5})"},
      {R"({"kms_instances": null})", R"({"limit":null,"offset":null})"},
      {R"({"kms_instances": [{"kms_name": "kp", "keys": [{"error": "denied"}, {"name": "", "crn": "c"}]}]})",
       R"({"limit":null,"offset":null,"kms_instances":[{"kms_name":"kp","keys":[{"error":"denied"},{"name":"","crn":"c"}]}]})"},
  };
  for (const Case& c : discovery) EXPECT_EQ(RoundTrip<KMSDiscovery>(c.in), c.want) << c.in;

  // A null primary_crk disappears, but an empty location and an empty secondary_crk object are set
  // values and survive.
  struct Case settings[] = {
      {R"({"primary_crk": null, "location": ""})", R"({"location":""})"},
      {R"({"encryption_scheme": "byok", "primary_crk": {"key_crn": "k"}, "secondary_crk": {}})",
       R"({"encryption_scheme":"byok","primary_crk":{"key_crn":"k"},"secondary_crk":{}})"},
  };
  for (const Case& c : settings) EXPECT_EQ(RoundTrip<KMSSettings>(c.in), c.want) << c.in;
}

TEST(KMSModelsTest, ListsKnowWhetherTheyWereSent) {
  KMSDiscovery empty, absent;
  ASSERT_FALSE(base::DecodeJson(R"({"kms_instances": []})", empty));
  ASSERT_FALSE(base::DecodeJson(R"({"kms_instances": null})", absent));
  EXPECT_TRUE(empty.KmsInstances.is_set());
  EXPECT_FALSE(absent.KmsInstances.is_set());
  EXPECT_FALSE(empty.Limit.has_value());
}

TEST(KMSModelsTest, AKeyOfTheWrongKindNamesTheKeyAndTheModel) {
  KMSSettings settings;
  base::Error err = base::DecodeJson(R"({"primary_crk": "x"})", settings);
  ASSERT_TRUE(err);
  // Only the two names are searched for, so the wording around them may change.
  EXPECT_NE(err.Message().find("primary_crk"), std::string::npos) << err.Message();
  EXPECT_NE(err.Message().find("KMSSettingsPrimaryCrk"), std::string::npos) << err.Message();
}

}  // namespace
}  // namespace orbitraserviceapiv1
