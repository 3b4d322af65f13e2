// The service side of the benchmark: a local fake of the Orbitra service with many workspaces and
// one large one, whose answers are made once and then served from memory, so that the service's
// own cost stays small beside the client's.
//
//   orbitra_bench_service [--workspaces N] [--seconds S]
//
// Prints the base URL on the first line of stdout and the id of the large workspace on the
// second, then serves until S seconds have passed or it is stopped. GET /v1/workspaces pages with
// limit/offset as the real service does (at most 200 a page); GET /v1/workspaces/<id> answers
// every listed workspace and the large one.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>

#include "tests/support/fake_service.h"
#include "tests/support/sample_data.h"

namespace {

using Json = nlohmann::ordered_json;

// The signal handler does nothing but set this flag, since little else is allowed inside one; main
// polls it between its short sleeps.
volatile std::sig_atomic_t stop_requested = 0;
void OnSignal(int) { stop_requested = 1; }

// Served by id only: the large workspace is in no page of the listing and is not part of its
// count.
constexpr const char* kLargeId = "eu-de.workspace.large-inventory.7f3e91c2";

// Picks one of a few values by a number, so that neighbouring records differ.
template <size_t N>
const char* Pick(const char* const (&values)[N], long i) {
  // The remainder keeps the index below N whatever i is, so callers may pass the record number or
  // a quotient of it unchecked.
  return values[static_cast<size_t>(i) % N];
}

// The multiplier is odd, so modulo 2^32 no two inputs below 2^32 share a result: 0 gives 00000000
// and 1 gives 9e3779b1. The mask holds the value to eight digits where unsigned long is wider,
// which with the final NUL fills the nine bytes.
std::string Hex8(unsigned long v) {
  char out[9];
  std::snprintf(out, sizeof out, "%08lx", (v * 2654435761UL) & 0xffffffffUL);
  return out;
}

std::string Two(long v) {
  // Keeps the last two digits, zero-padded: 7 gives "07" and 123 gives "23".
  const unsigned long d = static_cast<unsigned long>(v) % 100;
  return {static_cast<char>('0' + d / 10), static_cast<char>('0' + d % 10)};
}

// Depends on nothing but i, so the same number yields the same record at each call. The listing
// and the answers by id are built by separate calls and agree because of this; a random value or
// the clock in here would make them differ.
Json Workspace(long i) {
  static const char* const kRegions[] = {"us-south", "us-east", "eu-de", "eu-gb", "jp-tok"};
  static const char* const kTeams[] = {"payments",         "edge", "search",
                                       "billing-platform", "data", "identity"};
  static const char* const kKinds[] = {"vpc", "cluster", "db", "network-perimeter",
                                       "observability"};
  static const char* const kGroups[] = {"Default", "production", "staging", "shared-services"};
  static const char* const kTypes[] = {"terraform_v1.5", "terraform_v1.4", "terraform_v1.3"};
  static const char* const kStatus[] = {"ACTIVE", "INACTIVE",   "DRAFT",
                                        "FAILED", "CONNECTING", "INPROGRESS"};
  static const char* const kPeople[] = {"ana.lopez@example.test", "kenji@example.test",
                                        "m.okafor@example.test", "zoë.müller@example.test"};
  // Long descriptions are written in several string literals, not a comma short.
  // NOLINTBEGIN(bugprone-suspicious-missing-comma)
  static const char* const kDescriptions[] = {
      "",
      "Network for the %s team",
      "Kubernetes cluster of %s, blue/green with two worker pools across three zones",
      "Datenbank für %s — täglich gesichert",
      "Infrastructure of %s: VPC, subnets, public gateways, security groups, load balancers and "
      "the "
      "DNS records that point at them; owned by the platform group",
      "%s のテスト環境",
  };
  // NOLINTEND(bugprone-suspicious-missing-comma)
  const std::string region = Pick(kRegions, i);
  // Each quotient changes at its own pace, so the fields do not repeat in step. For i = 7 the
  // region is entry 2 (eu-de), the team entry 7 / 3 = 2 (search) and the kind entry 7 / 7 = 1
  // (cluster), which gives the name search-cluster-7.
  const std::string team = Pick(kTeams, i / 3);
  // The number at the end keeps names, and the ids made from them, distinct when team and kind
  // come round again.
  const std::string name = team + "-" + Pick(kKinds, i / 7) + "-" + std::to_string(i);
  const std::string id = region + ".workspace." + name + "." + Hex8(static_cast<unsigned long>(i));
  std::string description = Pick(kDescriptions, i / 2);
  // A description without the placeholder stays as it is; calling replace at npos would throw.
  if (auto at = description.find("%s"); at != std::string::npos) description.replace(at, 2, team);
  const std::string type = Pick(kTypes, i / 5);
  // Days stop at 28 so that the date exists in every month: i = 40 gives day 1 + 40 % 28 = 13.
  const std::string created = "2026-" + Two(1 + i % 12) + "-" + Two(1 + i % 28) + "T" +
                              Two(i % 24) + ":" + Two(i % 60) + ":07." + Two(i % 97) + "Z";
  Json tags = Json::array({"env:" + std::string(Pick(kGroups, i))});
  // Zero to three team tags follow the env tag, so a record has one to four.
  for (long t = 0; t < i % 4; ++t) tags.push_back("team:" + team + "-" + std::to_string(t));
  const bool frozen = i % 11 == 0;
  Json status = {{"frozen", frozen}, {"locked", i % 13 == 0}};
  // These two members exist only in frozen records, so a reader of the list meets objects with
  // differing sets of keys.
  if (frozen) {
    status["frozen_at"] = created;
    // One entry further than created_by, so the two people always differ.
    status["frozen_by"] = Pick(kPeople, i + 1);
  }
  // The library makes an object of a list whose elements are all pairs starting with a string, and
  // ordered_json writes the members in the order given here. Json::array marks the places where a
  // list holding one object is meant.
  return {
      {"id", id},
      {"name", name},
      {"type", {type}},
      {"description", description},
      {"resource_group", Pick(kGroups, i)},
      {"location", region},
      {"tags", tags},
      {"created_at", created},
      {"created_by", Pick(kPeople, i)},
      {"status", Pick(kStatus, i / 4)},
      {"failure_reason", i % 17 == 0 ? "terraform apply exited with status 1" : ""},
      {"workspace_status", status},
      {"template_repo",
       {{"url", "https://git.example.test/" + team + "/" + name}, {"branch", "main"}}},
      {"template_data",
       Json::array({{{"id", name + "-" + Hex8(static_cast<unsigned long>(i) + 7)},
                     {"folder", "."},
                     {"type", type},
                     {"values_url", "https://" + region + ".example.test/v1/workspaces/" + id +
                                        "/templates/values"},
                     {"values", ""},
                     {"has_githubtoken", false}}})},
      {"runtime_data",
       Json::array({{{"id", name + "-" + Hex8(static_cast<unsigned long>(i) + 7)},
                     {"engine_name", "terraform"},
                     {"engine_version", "v1.5.7"},
                     {"state_store_url", "https://" + region + ".example.test/v1/workspaces/" + id +
                                             "/runtime_data/state"},
                     {"log_store_url", "https://" + region + ".example.test/v1/workspaces/" + id +
                                           "/runtime_data/log"}}})},
      {"applied_shareddata_ids", nullptr},
      {"updated_at", created},
      {"last_health_check_at", "0001-01-01T00:00:00Z"},
      {"cart_id", ""},
  };
}

// A workspace whose template holds a few thousand variables and whose last run left a few
// thousand resources and outputs: about 1 MiB of JSON.
Json LargeWorkspace() {
  // An ordinary record serves as the base. Only its id, name and description are replaced; the ids
  // and URLs nested in its template and runtime data remain those of record 4242.
  Json ws = Workspace(4242);
  ws["id"] = kLargeId;
  ws["name"] = "large-inventory";
  ws["description"] =
      "Every subnet, route and firewall rule of the shared network, in one template";
  Json variables = Json::array();
  for (long v = 0; v < 3700; ++v) {
    const std::string n = std::to_string(v);
    // Every fiftieth variable is secure and has an empty value. The others split v over two
    // octets, so that each stays below 256: v = 301 gives 1 and 45, and the last, 3699, gives 14
    // and 115.
    variables.push_back(
        {{"name", "subnet_" + n + "_cidr"},
         {"secure", v % 50 == 0},
         {"value", v % 50 == 0
                       ? ""
                       : "10." + std::to_string(v / 256) + "." + std::to_string(v % 256) + ".0/24"},
         {"type", v % 9 == 0 ? "list(string)" : "string"},
         {"description", "CIDR block of subnet " + n + " in zone " + std::to_string(1 + v % 3)}});
  }
  // The resources come in one list per module of the template.
  Json resources = Json::array();
  Json outputs = Json::object();
  for (long r = 0; r < 3700; ++r) {
    const std::string n = std::to_string(r);
    // Opens a new list before each fiftieth resource, 74 lists in all. It must come before the
    // push below, as back() needs a list to be there already at r = 0.
    if (r % 50 == 0) resources.push_back(Json::array());
    resources.back().push_back({{"resource_name", "subnet_" + n},
                                {"resource_type", r % 3 == 0 ? "network_subnet" : "network_route"},
                                {"resource_id", "r006-" + Hex8(static_cast<unsigned long>(r)) +
                                                    "-" + Hex8(static_cast<unsigned long>(r) + 99)},
                                {"resource_status", "active"}});
    // Every third resource has an output, 1234 in all, with the same hash as the start of its
    // resource_id.
    if (r % 3 == 0) outputs["subnet_" + n + "_id"] = "r006-" + Hex8(static_cast<unsigned long>(r));
  }
  // Index 0 relies on Workspace putting one entry in both template_data and runtime_data.
  ws["template_data"][0]["variablestore"] = variables;
  ws["runtime_data"][0]["resources"] = resources;
  ws["runtime_data"][0]["output_values"] = outputs;
  return ws;
}

}  // namespace

int main(int argc, char** argv) {
  long count = 200;
  int seconds = 3600;
  // Options come as name and value pairs; the loop condition keeps argv[i + 1] within bounds.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--workspaces") == 0) {
      count = std::stol(argv[i + 1]);
    } else if (std::strcmp(argv[i], "--seconds") == 0) {
      seconds = std::stoi(argv[i + 1]);
    } else {
      std::cerr << "usage: orbitra_bench_service [--workspaces N] [--seconds S]\n";
      return 2;
    }
  }

  // Installed before the URL is printed, so a caller that stops the program once it has read that
  // line ends the loop below instead of killing the process.
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGINT, OnSignal);

  // Complete before the routes exist and only read afterwards, so its handler takes no lock. That
  // handler holds a reference to it, so it has to stay declared ahead of the service, which is
  // then destroyed first.
  std::map<std::string, std::string> by_id;
  for (long i = 0; i < count; ++i) {
    Json ws = Workspace(i);
    by_id[ws["id"].get<std::string>()] = ws.dump();
  }
  by_id[kLargeId] = LargeWorkspace().dump();

  support::FakeService service;
  auto mu = std::make_shared<std::mutex>();
  auto pages = std::make_shared<std::map<std::pair<long, long>, std::string>>();
  service.Route(
      "GET", "/v1/workspaces", [count, mu, pages, &service](const support::RecordedRequest& req) {
        const auto [limit, offset] = support::RequestedPage(req);
        // The fake keeps every request it saw; a long benchmark need not.
        service.ClearRequests();
        std::lock_guard<std::mutex> lock(*mu);
        // Inserts an empty text only when this limit and offset are new, and the page is then
        // built under the lock, so a second request for it waits rather than building it again.
        // With the benchmark's default two warm-up runs, this first build falls outside the
        // measured series.
        auto [it, fresh] = pages->try_emplace({limit, offset});
        if (fresh) {
          Json page = Json::array();
          // Stops at the page's end or at the count: with 450 workspaces and a limit of 200,
          // offset 400 gives 50 records and offset 600 an empty list, still with count 450.
          for (long i = offset; i < count && i < offset + limit; ++i) page.push_back(Workspace(i));
          it->second =
              Json{{"offset", offset}, {"limit", limit}, {"count", count}, {"workspaces", page}}
                  .dump();
        }
        return support::JsonReply(200, it->second);
      });
  service.RoutePrefix("GET", "/v1/workspaces/", [&by_id](const support::RecordedRequest& req) {
    auto it = by_id.find(req.path.substr(std::strlen("/v1/workspaces/")));
    if (it == by_id.end()) {
      return support::JsonReply(404,
                                R"({"requestid":"bench","messages":"not found","statuscode":404})");
    }
    return support::JsonReply(200, it->second);
  });

  // Both routes are registered by now, so whoever reads the URL can use it at once. endl flushes,
  // without which the lines would sit in the buffer when stdout is a pipe or a file.
  std::cout << service.BaseUrl() << "\n" << kLargeId << std::endl;
  // Sleeping in tenths of a second lets a stop request take effect at the next tick; the default
  // 3600 seconds are 36000 ticks.
  for (int tenths = 0; !stop_requested && tenths < seconds * 10; ++tenths) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return 0;
}
