/*
 * Registers JSON replies on a fake service, some computed for each request and others built once
 * at registration. Workspaces are not stored: the listing and the single get both rebuild them
 * from their index, so the two agree and a given count gives the same data in every run. A listing
 * request passes from the query string through RequestedPage, which bounds the numbers, to a loop
 * over the indexes of that page. No handler keeps state between requests.
 */
#include "tests/support/sample_data.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace support {
namespace {

using Json = nlohmann::ordered_json;

// Builds the record for index i, counted from 0. Index 0 is ACTIVE and created on 2026-03-01,
// index 1 is INACTIVE and created on 2026-03-02. The day is 1 + i % 9, which stays a single digit
// after the written "0": index 8 gives 09 and index 9 starts again at 01. A braced list becomes an
// object when its elements are all pairs that start with a string, and an array otherwise;
// Json::array forces the array.
Json Workspace(int i) {
  std::string n = std::to_string(i);
  return {
      {"id", "us-south.workspace.sample-" + n + ".a1b2c3d4"},
      {"name", "sample-" + n},
      {"type", {"terraform_v1.5"}},
      {"description", "Sample workspace " + n},
      {"resource_group", "Default"},
      {"location", "us-south"},
      {"tags", {"env:test"}},
      {"created_at", "2026-03-0" + std::to_string(1 + i % 9) + "T09:05:07.25Z"},
      {"created_by", "user@example.test"},
      {"status", i % 2 == 0 ? "ACTIVE" : "INACTIVE"},
      {"failure_reason", ""},
      {"workspace_status", {{"frozen", false}, {"locked", false}}},
      {"template_repo", {{"url", "https://git.example.test/sample/" + n}}},
      {"template_data", Json::array({{{"id", "template-" + n}, {"type", "terraform_v1.5"}}})},
      {"runtime_data", Json::array()},
      {"applied_shareddata_ids", nullptr},
      {"updated_at", "0001-01-01T00:00:00Z"},
      {"last_health_check_at", "0001-01-01T00:00:00Z"},
      {"cart_id", ""},
  };
}

// Splits a query string at '&' without percent-decoding. A repeated key keeps its last value and a
// part without '=' gets an empty one: "limit=5&&flag&limit=7" gives limit "7" and flag "".
std::map<std::string, std::string> QueryValues(const std::string& query) {
  std::map<std::string, std::string> values;
  size_t start = 0;
  // The last part ends at size(), so start becomes size() + 1 and the loop stops. An empty query
  // makes one pass over an empty part, which is skipped.
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    std::string part = query.substr(start, end - start);
    // Only the first '=' separates, so "a=b=c" gives the value "b=c".
    auto eq = part.find('=');
    if (!part.empty())
      values[part.substr(0, eq)] = eq == std::string::npos ? "" : part.substr(eq + 1);
    start = end + 1;
  }
  return values;
}

// std::stol reads a leading number and ignores the rest, so "12abc" gives 12. Text without a
// number, an empty value and a value out of range throw, and the fallback is used. Negative
// numbers pass through for the caller to bound.
long Number(const std::map<std::string, std::string>& q, const std::string& key, long fallback) {
  auto it = q.find(key);
  if (it == q.end()) return fallback;
  try {
    return std::stol(it->second);
  } catch (...) {
    return fallback;
  }
}

Reply JsonReply(const Json& body, int status = 200) {
  // The qualification is needed: inside the unnamed namespace the plain name would find only the
  // function being defined.
  return support::JsonReply(status, body.dump());
}

}  // namespace

// "limit=500&offset=-1" gives limit 200 and offset 0. A negative limit becomes 0, which asks for
// an empty page.
PageWindow RequestedPage(const RecordedRequest& request) {
  const auto q = QueryValues(request.query);
  return {std::clamp(Number(q, "limit", 100), 0L, 200L), std::max(0L, Number(q, "offset", 0))};
}

void ServeSampleData(FakeService& service, int workspace_count) {
  // The count is captured by value because the handler runs after this function's parameters are
  // gone.
  service.Route("GET", "/v1/workspaces", [workspace_count](const RecordedRequest& req) {
    const auto [limit, offset] = RequestedPage(req);
    Json page = Json::array();
    // With 3 workspaces, limit 2 and offset 2 give index 2 alone; offset 5 gives an empty array,
    // not an error.
    for (long i = offset; i < workspace_count && i < offset + limit; ++i)
      page.push_back(Workspace(static_cast<int>(i)));
    // The offset and limit sent back are the bounded ones, so a request for 500 reads 200 here.
    // The count is the total over all pages, not the length of this one.
    return JsonReply(
        {{"offset", offset}, {"limit", limit}, {"count", workspace_count}, {"workspaces", page}});
  });
  service.RoutePrefix("GET", "/v1/workspaces/", [workspace_count](const RecordedRequest& req) {
    // Everything after the prefix is taken as the id, so an empty rest or a longer path matches no
    // workspace and ends in the 404 below.
    std::string id = req.path.substr(std::string("/v1/workspaces/").size());
    for (int i = 0; i < workspace_count; ++i) {
      Json ws = Workspace(i);
      if (ws["id"] == id) return JsonReply(ws);
    }
    // The status is given twice, in the body and as the HTTP status, since the helper would
    // otherwise answer 200.
    return JsonReply({{"requestid", "sample"},
                      {"timestamp", "2026-03-03T09:05:07Z"},
                      {"messages", "not found"},
                      {"statuscode", 404}},
                     404);
  });
  service.Route("GET", "/v1/version",
                JsonReply({
                    {"commitsha", "0123abcd"},
                    {"builddate", "2026-03-03"},
                    {"buildno", "42"},
                    {"terraform_version", "1.5.7"},
                    {"terraform_provider_version", "1.60.0"},
                    {"helm_version", "3.12.0"},
                    {"helm_provider_version", "2.10.1"},
                    {"supported_template_types",
                     Json::array({{{"name", "terraform_v1.5"}, {"version", "1.5.7"}}})},
                }));
  // The paging fields here, and in the jobs, inventories and resource query replies below, are
  // constants: a request with offset=1 still gets the one entry and offset 0.
  service.Route("GET", "/v2/actions",
                JsonReply({{"total_count", 1},
                           {"limit", 100},
                           {"offset", 0},
                           {"actions", Json::array({{{"name", "sample-action"},
                                                     {"id", "us-south.ACTION.sample-action.0001"},
                                                     {"location", "us-south"},
                                                     {"resource_group", "Default"}}})}}));
  // Unlike the neighbouring listings, this one calls its total "count" and carries no limit or
  // offset.
  service.Route("GET", "/v2/shared_datasets",
                JsonReply({{"count", 1},
                           {"shared_datasets",
                            Json::array({{{"shared_dataset_id", "sample-dataset-0001"},
                                          {"shared_dataset_name", "sample-values"},
                                          {"description", "Values the sample workspaces share"},
                                          {"created_at", "2026-03-02T09:05:07Z"},
                                          {"state", "ACTIVE"}}})}}));
  service.Route("GET", "/v2/jobs",
                JsonReply({{"total_count", 1},
                           {"limit", 100},
                           {"offset", 0},
                           {"jobs", Json::array({{{"id", "job-0001"},
                                                  {"command_object", "action"},
                                                  {"command_name", "ansible_playbook_run"},
                                                  {"location", "us-south"}}})}}));
  service.Route("GET", "/v2/inventories",
                JsonReply({{"total_count", 1},
                           {"limit", 100},
                           {"offset", 0},
                           {"inventories",
                            Json::array({{{"name", "sample-hosts"},
                                          {"id", "us-south.INVENTORY.sample-hosts.0001"},
                                          {"description", "Hosts of the sample action"},
                                          {"location", "us-south"},
                                          {"resource_group", "Default"},
                                          {"created_at", "2026-03-02T09:05:07Z"},
                                          {"inventories_ini", "[web]\nhost-1\nhost-2\n"}}})}}));
  // The condition's value "sample-1" is the name of the workspace with index 1, which the listing
  // holds only when workspace_count is at least 2.
  service.Route(
      "GET", "/v2/resources_query",
      JsonReply({{"total_count", 1},
                 {"limit", 100},
                 {"offset", 0},
                 {"ResourceQueries",
                  Json::array({{{"type", "vsi"},
                                {"name", "sample-query"},
                                {"id", "sample-query-0001"},
                                {"created_by", "user@example.test"},
                                {"created_at", "2026-03-02T09:05:07Z"},
                                {"queries",
                                 Json::array({{{"query_type", "workspaces"},
                                               {"query_condition",
                                                Json::array({{{"name", "workspace-id"},
                                                              {"value", "sample-1"}}})}}})}}})}}));
  // The key's CRN, the instance name and the private endpoint appear again in the kms_instances
  // reply below; keep both in step, so that the primary key can be found among the instance's
  // keys.
  const Json settings = {
      {"location", "us-south"},
      {"encryption_scheme", "byok"},
      {"resource_group", "Default"},
      {"primary_crk",
       {{"kms_name", "sample-kms"},
        {"kms_private_endpoint", "https://private.us-south.kms.example.test"},
        {"key_crn", "crn:v1:cloud:public:kms:us-south:a/account-0001:sample-kms:key:root-1"}}}};
  // The reply is fixed at registration, so a PUT does not change what a later GET returns.
  service.Route("GET", "/v2/settings/kms", JsonReply(settings));
  // The settings as the service stores them: what was sent.
  service.Route("PUT", "/v2/settings/kms",
                [](const RecordedRequest& req) { return support::JsonReply(200, req.body); });
  service.Route(
      "GET", "/v2/settings/kms_instances",
      JsonReply({{"total_count", 1},
                 {"kms_instances",
                  Json::array(
                      {{{"location", "us-south"},
                        {"encryption_scheme", "byok"},
                        {"resource_group", "Default"},
                        {"kms_crn", "crn:v1:cloud:public:kms:us-south:a/account-0001:sample-kms::"},
                        {"kms_name", "sample-kms"},
                        {"kms_private_endpoint", "https://private.us-south.kms.example.test"},
                        {"kms_public_endpoint", "https://us-south.kms.example.test"},
                        {"keys", Json::array({{{"name", "root-1"},
                                               {"crn",
                                                "crn:v1:cloud:public:kms:us-south:a/"
                                                "account-0001:sample-kms:key:root-1"}}})}}})}}));
}

}  // namespace support
