/*
 * Checks the rules the workspace and related models follow when read from JSON and written back.
 * Replies are split into raw members and handed to a model's decoder, then the tests look at which
 * fields came out set. Other cases fill request models by hand and compare their encoded text, so
 * reading and writing are pinned separately. One test feeds a decoder bad members directly, to fix
 * which error is reported and that no model is left behind.
 */
#include "orbitraserviceapiv1/workspace_models.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "orbitraserviceapiv1/deletion_jobs.h"
#include "orbitraserviceapiv1/template_operations.h"

namespace orbitraserviceapiv1 {
namespace {

// A model read by its decoder from one reply object.
template <class M, class Decoder>
std::optional<M> Read(const std::string& reply, Decoder& decode) {
  core::RawMap raw;
  EXPECT_FALSE(core::detail::ReadRawMap(reply, raw));
  std::optional<M> model;
  base::Error e = decode(raw, model);
  EXPECT_FALSE(e) << e.Message();
  return model;
}

TEST(WorkspaceModels, ListsSentEmptyAreSetAndNullIsUnset) {
  auto resources =
      Read<TemplateResourcesList>(R"({"resources":[]})", UnmarshalTemplateResourcesList);
  EXPECT_TRUE(resources->Resources.is_set());
  EXPECT_FALSE(
      Read<TemplateResourcesList>("{}", UnmarshalTemplateResourcesList)->Resources.is_set());

  auto job = Read<WorkspaceJobResponse>(
      R"({"job_status":{"failed":[],"success":["w1"],"in_progress":null}})",
      UnmarshalWorkspaceJobResponse);
  EXPECT_TRUE(job->JobStatus->Failed.is_set());
  EXPECT_EQ(job->JobStatus->Success.items(), std::vector<std::string>{"w1"});
  EXPECT_FALSE(job->JobStatus->InProgress.is_set());
  EXPECT_FALSE(job->JobStatus->LastUpdatedOn);
  // Encoding does not restore the reply: `failed` was read as set and empty and `in_progress` as
  // unset, yet both are left out, so only `success` remains.
  EXPECT_EQ(*base::EncodeJson(*job), R"({"job_status":{"success":["w1"]}})");
  EXPECT_FALSE(Read<WorkspaceJobResponse>("{}", UnmarshalWorkspaceJobResponse)->JobStatus);
  auto running = Read<WorkspaceJobResponse>(
      R"({"job_status":{"in_progress":[],"last_updated_on":"2021-03-04 05:06:07"}})",
      UnmarshalWorkspaceJobResponse);
  EXPECT_TRUE(running->JobStatus->InProgress.is_set());
  EXPECT_TRUE(running->JobStatus->InProgress.empty());

  // The unknown key `zzz` is passed over without an error, and a null inside `template_data` still
  // counts as an element: the list has size 1 and holds a model with no field set.
  auto workspace = Read<WorkspaceResponse>(
      R"({"id":"w","zzz":1,"workspace_status":null,"template_data":[null]})",
      UnmarshalWorkspaceResponse);
  EXPECT_EQ(workspace->ID, "w");
  EXPECT_FALSE(workspace->WorkspaceStatus);
  ASSERT_EQ(workspace->TemplateData.size(), 1u);
  EXPECT_FALSE(workspace->TemplateData[0].ID);
}

TEST(WorkspaceModels, AFailingNestedModelStopsTheDecoderAndStoresNothing) {
  // Both members are bad, but `catalog_ref` is declared before `created_at`, so its error is the
  // one expected. Raw values are JSON text, which is why the string "bad" carries its own quotes.
  core::RawMap raw{{"catalog_ref", R"({"dry_run":"no"})"}, {"created_at", "\"bad\""}};
  std::optional<WorkspaceResponse> model;
  base::Error e = UnmarshalWorkspaceResponse(raw, model);
  EXPECT_EQ(e.Message().rfind("error unmarshalling property 'catalog_ref' as "
                              "orbitraserviceapiv1.CatalogRef: error unmarshalling property "
                              "'dry_run': ",
                              0),
            0u)
      << e.Message();
  EXPECT_FALSE(model);
}

TEST(WorkspaceModels, WrittenByTheirDeclarations) {
  WorkspaceStatusRequest status;
  status.Frozen = false;
  TemplateSourceDataRequest source;
  source.Folder = "";
  source.Variablestore = base::List<WorkspaceVariableRequest>::Empty();
  WorkspaceStatusUpdateRequest update;
  // The offset is folded into UTC on writing: 05:06:07+01:00 becomes 04:06:07.000Z, with
  // milliseconds even when they are zero.
  update.LockedTime = core::DateTime{*core::ParseDateTime("2021-03-04T05:06:07+01:00")};
  TemplateRepoUpdateRequest repo;
  repo.URL = "u";
  const std::pair<std::string, std::string> cases[] = {
      {*base::EncodeJson(status), R"({"frozen":false})"},
      {*base::EncodeJson(source), R"({"folder":""})"},
      {*base::EncodeJson(update), R"({"locked_time":"2021-03-04T04:06:07.000Z"})"},
      {*base::EncodeJson(repo), R"({"url":"u"})"},
      {*base::EncodeJson(WorkspaceResponseList{}), R"({"limit":null,"offset":null})"},
  };
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace orbitraserviceapiv1
