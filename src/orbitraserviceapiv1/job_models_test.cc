/*
 * Feeds JSON text to the job models' decoders and checks what comes out, either the record written
 * back as JSON or the text of the error. Decoded turns both outcomes into one string, so the first
 * two tests are tables of string pairs. The last two tests work on records directly, to see the
 * bytes held in memory and the results of encoding, building and validating.
 */
#include "orbitraserviceapiv1/job_models.h"

#include <gtest/gtest.h>

#include "orbitraserviceapiv1/operation_table_test.h"

namespace orbitraserviceapiv1 {
namespace {

using testing::Decoded;

// Fields come back in declaration order, not input order: `log_errors` sent before `elapsed_time`
// is written after it. Details are read from Base64 text or from an array of byte values, so
// "AP8=" and [0,255] both come back as "AP8=". A null inside a list becomes an empty record and
// keeps its place, whereas a null field counts as unset.
TEST(JobModels, ReadAndWriteBack) {
  const std::pair<std::string, std::string> cases[] = {
      {Decoded<Job>("{}"), "{}"},
      {Decoded<Job>(R"({"data":null,"command_options":[],"duration":"5s"})"),
       R"({"duration":"5s"})"},
      {Decoded<Job>(
           R"({"log_summary":{"repo_download_job":{"inputs_count":"3"},"log_errors":[]}})"),
       R"({"log_summary":{"repo_download_job":{"inputs_count":"3"}}})"},
      {Decoded<Job>(R"({"log_summary":{"log_errors":[{"error_count":2}],"elapsed_time":1.25}})"),
       R"({"log_summary":{"elapsed_time":1.25,"log_errors":[{"error_count":2}]}})"},
      {Decoded<JobLite>(R"({"status":{"action_job_status":{"status_code":"ok"}},"id":"j"})"),
       R"({"id":"j","status":{"action_job_status":{"status_code":"ok"}}})"},
      {Decoded<JobList>(R"({"jobs":[]})"), R"({"limit":null,"offset":null})"},
      {Decoded<JobList>(R"({"total_count":3,"limit":1,"offset":0})"),
       R"({"total_count":3,"limit":1,"offset":0})"},
      {Decoded<JobData>("{}"), R"({"job_type":null})"},
      {Decoded<JobData>(R"({"action_job_data":{"action_name":"a"},"job_type":"action"})"),
       R"({"job_type":"action","action_job_data":{"action_name":"a"}})"},
      {Decoded<JobLog>(R"({"details":"AP8="})"), R"({"details":"AP8="})"},
      {Decoded<JobLog>(R"({"details":[0,255]})"), R"({"details":"AP8="})"},
      {Decoded<JobLog>(R"({"details":""})"), R"({"details":""})"},
      {Decoded<JobLog>(R"({"details":null})"), "{}"},
      {Decoded<JobStateData>(R"({"summary":[null,{"value":"1"}],"format":"json"})"),
       R"({"summary":[{},{"value":"1"}],"format":"json"})"},
  };
  // The comparison is of exact text, so a changed field order or an extra null fails too.
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

TEST(JobModels, AValueOfTheWrongKindFailsEveryEnclosingRecord) {
  // Each level adds the property and the type it was decoding. The outermost record is not named,
  // which is why Job, JobLite and JobLog share this prefix.
  const std::string repo_download =
      "error unmarshalling property 'log_summary' as orbitraserviceapiv1.JobLogSummary: error "
      "unmarshalling property 'repo_download_job' as "
      "orbitraserviceapiv1.JobLogSummaryRepoDownloadJob: error unmarshalling property "
      "'inputs_count': ";
  // Integers are judged by their spelling: 2.0 and 2e0 are refused although they are whole. "AP8"
  // lacks its padding, and 256 does not fit a byte.
  const std::pair<std::string, std::string> cases[] = {
      {Decoded<Job>(R"({"log_summary":{"repo_download_job":{"inputs_count":3}}})"), repo_download},
      {Decoded<JobLite>(R"({"log_summary":{"repo_download_job":{"inputs_count":3}}})"),
       repo_download},
      {Decoded<JobLog>(R"({"log_summary":{"repo_download_job":{"inputs_count":3}}})"),
       repo_download},
      {Decoded<JobLogSummaryLogErrorsItem>(R"({"error_count":"2"})"),
       "error unmarshalling property 'error_count': "},
      {Decoded<JobList>(R"({"total_count":2.5})"), "error unmarshalling property 'total_count': "},
      {Decoded<JobList>(R"({"limit":2.0})"), "error unmarshalling property 'limit': "},
      {Decoded<JobList>(R"({"offset":2e0})"), "error unmarshalling property 'offset': "},
      {Decoded<JobLog>(R"({"details":"AP8"})"), "error unmarshalling property 'details': "},
      {Decoded<JobLog>(R"({"details":[256]})"), "error unmarshalling property 'details': "},
      {Decoded<JobStateData>(R"({"details":{}})"), "error unmarshalling property 'details': "},
      {Decoded<Job>(R"({"tags":{}})"), "error unmarshalling property 'tags': "},
  };
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the rest of the message free.
  for (const auto& [got, prefix] : cases) EXPECT_EQ(got.rfind(prefix, 0), 0u) << got;
}

TEST(JobModels, BytesAreHeldDecoded) {
  core::RawMap raw{{"details", "[0,255]"}};
  std::optional<JobLog> log;
  // Stops the test on failure, because the next line dereferences the record.
  ASSERT_FALSE(UnmarshalJobLog(raw, log));
  // The length is given because the first byte is zero; without it the string would end there and
  // be empty.
  EXPECT_EQ(log->Details->data, std::string("\x00\xff", 2));
}

TEST(JobModels, WrittenByTheirDeclarations) {
  JobLogSummary summary;
  summary.LogErrors = base::List<JobLogSummaryLogErrorsItem>::Empty();
  summary.ElapsedTime = 0;
  OrbitraServiceApiV1 client;
  // An empty type passes the builder since it is set, while the unset one below fails validation.
  Built<JobData> data = client.NewJobData("");
  EXPECT_FALSE(data.Err) << data.Err.Message();
  EXPECT_EQ(*base::EncodeJson(summary), R"({"elapsed_time":0})");
  EXPECT_EQ(*base::EncodeJson(*data.Model), R"({"job_type":""})");
  EXPECT_EQ(core::ValidateStruct(JobData{}, "jobData").Message(),
            "jobData failed validation:\nKey: 'JobData.JobType' Error:Field validation for "
            "'JobType' failed on the 'required' tag");
}

}  // namespace
}  // namespace orbitraserviceapiv1
