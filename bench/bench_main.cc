// Runs the benchmark cases against services that are already running and prints one Markdown
// report on stdout (progress on stderr). scripts/bench builds everything, starts the services and
// calls this program; see bench/README.md.
//
//   orbitra_bench --orbitra PATH --service N URL [--service N URL ...] --large-id ID
//                 [--runs R] [--few-runs R] [--few-from N] [--warmup W]
//                 [--client-cpu B --service-cpu A --pinned-service N URL ...]
//
// The list and get cases run twice when a client core is given: free, placed by the scheduler,
// and pinned, against a service already held to core A (`taskset -c A`) with every process of the
// command held to core B, as `taskset -c B` holds them: a remote service never shares the
// client's cores. The targets are judged on the pinned figures; the free ones are printed beside
// them.
//
// Each command runs with stdin and stdout on /dev/null; a pipeline "curl -s ... | jq ." is two
// processes joined by a pipe, started here without a shell. Wall time is measured from the first
// start to the last exit. Peak memory comes from /usr/bin/time -v ("Maximum resident set size"),
// in separate runs so that its own start does not enter the timings; for a pipeline it is the sum
// of the peaks of its processes, which run at the same time.
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Argv = std::vector<std::string>;

// One command line, or two joined by a pipe.
struct Command {
  std::vector<Argv> stages;
  std::string server_url;  // ORBITRA_SERVER_URL for the plug-in; "" leaves the environment as it is
  int cpu = -1;            // the core every process is held to; -1: free
};

struct Figures {
  int runs = 0;
  double median_ms = 0, min_ms = 0, max_ms = 0, p25_ms = 0, p75_ms = 0;
  double peak_mib = 0;
};

[[noreturn]] void Fail(const std::string& what) {
  std::cerr << "orbitra_bench: " << what << "\n";
  std::exit(1);
}

std::vector<std::string> Environment(const std::string& server_url) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    if (!server_url.empty() && std::strncmp(*e, "ORBITRA_SERVER_URL=", 19) == 0) continue;
    env.emplace_back(*e);
  }
  if (!server_url.empty()) env.push_back("ORBITRA_SERVER_URL=" + server_url);
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

pid_t Spawn(Argv argv, std::vector<std::string>& env, int in_fd, int out_fd,
            const std::vector<int>& close_fds) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_fd, 0);
  posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
  for (int fd : close_fds) posix_spawn_file_actions_addclose(&actions, fd);
  std::vector<char*> args = Pointers(argv);
  std::vector<char*> envp = Pointers(env);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) Fail("cannot start " + argv[0] + ": " + std::strerror(rc));
  return pid;
}

void Wait(pid_t pid, const std::string& name) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) Fail("waitpid: " + std::string(std::strerror(errno)));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail(name + " did not exit with status 0");
}

// Holds the calling thread to one core while it starts a command's processes, which inherit that
// affinity at their start, as under `taskset -c`; restored when done. -1 holds nothing.
class HeldToCore {
 public:
  explicit HeldToCore(int cpu) : cpu_(cpu) {
    if (cpu_ < 0) return;
    if (sched_getaffinity(0, sizeof saved_, &saved_) != 0) Fail("sched_getaffinity failed");
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu_, &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0) {
      Fail("cannot hold to core " + std::to_string(cpu_) + ": " + std::strerror(errno));
    }
  }
  ~HeldToCore() {
    if (cpu_ >= 0) sched_setaffinity(0, sizeof saved_, &saved_);
  }
  HeldToCore(const HeldToCore&) = delete;
  HeldToCore& operator=(const HeldToCore&) = delete;

 private:
  int cpu_;
  cpu_set_t saved_{};
};

// Runs the command once; every stage may be prefixed (by /usr/bin/time -v). Returns the wall time
// in milliseconds.
double RunOnce(const Command& command, const std::vector<Argv>& prefixes = {}) {
  std::vector<std::string> env = Environment(command.server_url);
  const int null_in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int null_out = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null_in < 0 || null_out < 0) Fail("cannot open /dev/null");
  std::vector<pid_t> pids;
  std::optional<HeldToCore> held(std::in_place, command.cpu);
  const auto start = std::chrono::steady_clock::now();
  int in_fd = null_in;
  for (size_t i = 0; i < command.stages.size(); ++i) {
    Argv argv = i < prefixes.size() ? prefixes[i] : Argv{};
    argv.insert(argv.end(), command.stages[i].begin(), command.stages[i].end());
    int out_fd = null_out;
    int pipe_fds[2] = {-1, -1};
    const bool last = i + 1 == command.stages.size();
    if (!last) {
      if (pipe2(pipe_fds, O_CLOEXEC) != 0) Fail("pipe");
      out_fd = pipe_fds[1];
    }
    pids.push_back(Spawn(argv, env, in_fd, out_fd, {}));
    if (in_fd != null_in) close(in_fd);
    if (!last) {
      close(pipe_fds[1]);
      in_fd = pipe_fds[0];
    }
  }
  held.reset();  // the processes keep the core; this one waits anywhere
  for (size_t i = 0; i < pids.size(); ++i) Wait(pids[i], command.stages[i][0]);
  const auto end = std::chrono::steady_clock::now();
  close(null_in);
  close(null_out);
  return std::chrono::duration<double, std::milli>(end - start).count();
}

double PeakKiB(const std::string& report) {
  std::ifstream in(report);
  std::string line;
  const std::string key = "Maximum resident set size (kbytes):";
  while (std::getline(in, line)) {
    auto at = line.find(key);
    if (at != std::string::npos) return std::stod(line.substr(at + key.size()));
  }
  Fail("no peak memory in " + report);
}

// The largest, over a few runs, of the summed peaks of the command's processes.
double PeakMiB(const Command& command, int runs) {
  double worst = 0;
  for (int r = 0; r < runs; ++r) {
    std::vector<Argv> prefixes;
    std::vector<std::string> reports;
    for (size_t i = 0; i < command.stages.size(); ++i) {
      char name[] = "/tmp/orbitra-bench-time-XXXXXX";
      const int fd = mkstemp(name);
      if (fd < 0) Fail("mkstemp");
      close(fd);
      reports.emplace_back(name);
      prefixes.push_back({"/usr/bin/time", "-v", "-o", name});
    }
    RunOnce(command, prefixes);
    double sum = 0;
    for (const auto& report : reports) {
      sum += PeakKiB(report);
      std::remove(report.c_str());
    }
    worst = std::max(worst, sum / 1024.0);
  }
  return worst;
}

double Quantile(const std::vector<double>& sorted, double q) {
  const double at = q * static_cast<double>(sorted.size() - 1);
  const size_t lo = static_cast<size_t>(std::floor(at));
  const size_t hi = std::min(sorted.size() - 1, lo + 1);
  return sorted[lo] + (sorted[hi] - sorted[lo]) * (at - static_cast<double>(lo));
}

Figures Measure(const std::string& label, const Command& command, int warmup, int runs) {
  std::cerr << "  " << label << " ..." << std::flush;
  for (int i = 0; i < warmup; ++i) RunOnce(command);
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) times.push_back(RunOnce(command));
  std::sort(times.begin(), times.end());
  Figures f;
  f.runs = runs;
  f.median_ms = Quantile(times, 0.5);
  f.p25_ms = Quantile(times, 0.25);
  f.p75_ms = Quantile(times, 0.75);
  f.min_ms = times.front();
  f.max_ms = times.back();
  f.peak_mib = PeakMiB(command, 3);
  std::cerr << " " << f.median_ms << " ms, " << f.peak_mib << " MiB\n";
  return f;
}

std::string Fixed(double v, int digits) {
  char out[64];
  std::snprintf(out, sizeof out, "%.*f", digits, v);
  return out;
}

std::string Ms(double v) { return Fixed(v, v < 10 ? 2 : v < 100 ? 1 : 0); }

std::string Thousands(long n) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

struct Row {
  std::string case_name;
  std::string command;
  Figures figures;
  std::optional<double> vs_curl, vs_jq;
};

std::string RowText(const Row& r) {
  const Figures& f = r.figures;
  auto ratio = [](const std::optional<double>& v) {
    return v ? Fixed(*v, 2) + "×" : std::string("");
  };
  return "| " + r.case_name + " | `" + r.command + "` | " + std::to_string(f.runs) + " | " +
         Ms(f.median_ms) + " | " + Ms(f.p25_ms) + "–" + Ms(f.p75_ms) + " | " + Ms(f.min_ms) + "–" +
         Ms(f.max_ms) + " | " + Fixed(f.peak_mib, 1) + " | " + ratio(r.vs_curl) + " | " +
         ratio(r.vs_jq) + " |";
}

struct Service {
  long workspaces = 0;
  std::string url;
  std::string pinned_url;  // the same service held to the service core; "" when not pinned
};

long Pages(long workspaces) {
  // The fetch-all loop asks for pages of 200 until a page starts at or past the count.
  return workspaces / 200 + 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string orbitra, large_id;
  std::vector<Service> services;
  std::vector<std::pair<long, std::string>> pinned_services;
  int runs = 21, few_runs = 7, warmup = 2;
  int client_cpu = -1, service_cpu = -1;
  long few_from = 20000;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) Fail("missing value after " + a);
      return argv[++i];
    };
    if (a == "--orbitra") {
      orbitra = next();
    } else if (a == "--service") {
      Service s;
      s.workspaces = std::stol(next());
      s.url = next();
      services.push_back(s);
    } else if (a == "--pinned-service") {
      const long workspaces = std::stol(next());
      pinned_services.emplace_back(workspaces, next());
    } else if (a == "--client-cpu") {
      client_cpu = std::stoi(next());
    } else if (a == "--service-cpu") {
      service_cpu = std::stoi(next());
    } else if (a == "--large-id") {
      large_id = next();
    } else if (a == "--runs") {
      runs = std::stoi(next());
    } else if (a == "--few-runs") {
      few_runs = std::stoi(next());
    } else if (a == "--few-from") {
      few_from = std::stol(next());
    } else if (a == "--warmup") {
      warmup = std::stoi(next());
    } else {
      Fail("unknown argument " + a);
    }
  }
  if (orbitra.empty() || services.empty() || large_id.empty())
    Fail("--orbitra, --service and --large-id are needed");
  for (const auto& pinned : pinned_services) {
    auto s = std::find_if(services.begin(), services.end(),
                          [&](const Service& x) { return x.workspaces == pinned.first; });
    if (s == services.end())
      Fail("--pinned-service " + std::to_string(pinned.first) + " has no --service");
    s->pinned_url = pinned.second;
  }
  if (client_cpu >= 0) {
    for (const Service& s : services) {
      if (s.pinned_url.empty()) Fail("--client-cpu needs a --pinned-service for every --service");
    }
  }

  std::vector<Row> rows;
  // A target is a ratio (or a figure) that must reach `must` and aims at `aim`; lower is better.
  struct Check {
    std::string target;
    double figure, must, aim;
    std::string unit;                // "×" for ratios
    std::optional<double> unpinned;  // the free figure, when `figure` is the pinned one
  };
  std::vector<Check> checks;

  // What starting any process costs on this machine: the floor under every other figure.
  std::cerr << "process start\n";
  Figures floor = Measure("true", {{{"true"}}, "", -1}, warmup, runs);
  rows.push_back({"process start", "true", floor, {}, {}});

  std::cerr << "SendMetadata\n";
  Figures meta = Measure("orbitra SendMetadata", {{{orbitra, "SendMetadata"}}, services[0].url, -1},
                         warmup, runs);
  rows.push_back({"handshake", "orbitra SendMetadata", meta, {}, {}});
  checks.push_back(
      {"`SendMetadata` vs `true`", meta.median_ms / floor.median_ms, 2.0, 1.5, "×", {}});

  // Free first; then pinned, when a client core is given.
  struct Placement {
    std::string suffix;  // of the case name
    int cpu;             // the client's core; -1: free
  };
  std::vector<Placement> placements = {{"", -1}};
  if (client_cpu >= 0) placements.push_back({", pinned", client_cpu});
  // A ratio taken at every placement: judged on the last (pinned when measured), the free one
  // printed beside it.
  auto judge = [&](const std::string& target, const std::vector<double>& by_placement, double must,
                   double aim) {
    Check c{target, by_placement.back(), must, aim, "×", {}};
    if (by_placement.size() > 1) c.unpinned = by_placement.front();
    checks.push_back(c);
  };

  struct ListFigures {
    long workspaces;
    Figures table, json, plain, jq;
  };
  std::vector<ListFigures> lists;  // free, for the memory per workspace
  for (const Service& s : services) {
    const int n = s.workspaces >= few_from ? few_runs : runs;
    const std::string size =
        Thousands(s.workspaces) + " workspaces, " + std::to_string(Pages(s.workspaces)) + " pages";
    std::vector<ListFigures> at;
    for (const Placement& p : placements) {
      std::cerr << "workspace list, " << size << p.suffix << "\n";
      const std::string& url = p.cpu < 0 ? s.url : s.pinned_url;
      Argv curl = {"curl", "-s"};
      for (long offset = 0; offset <= s.workspaces; offset += 200) {
        curl.push_back(url + "/v1/workspaces?limit=200&offset=" + std::to_string(offset));
      }
      ListFigures f{s.workspaces, {}, {}, {}, {}};
      f.table = Measure("table", {{{orbitra, "workspace", "list"}}, url, p.cpu}, warmup, n);
      f.json = Measure("json", {{{orbitra, "workspace", "list", "--output", "json"}}, url, p.cpu},
                       warmup, n);
      f.plain = Measure("curl -s", {{curl}, "", p.cpu}, warmup, n);
      f.jq = Measure("curl -s | jq .", {{curl, {"jq", "."}}, "", p.cpu}, warmup, n);
      const std::string case_name = "list, " + size + p.suffix;
      const std::string urls = "curl -s (" + std::to_string(Pages(s.workspaces)) + " URLs)";
      rows.push_back({case_name, "orbitra workspace list", f.table,
                      f.table.median_ms / f.plain.median_ms, f.table.median_ms / f.jq.median_ms});
      rows.push_back({case_name, "orbitra workspace list --output json", f.json,
                      f.json.median_ms / f.plain.median_ms, f.json.median_ms / f.jq.median_ms});
      rows.push_back({case_name, urls, f.plain, {}, {}});
      rows.push_back({case_name, urls + " | jq .", f.jq, {}, {}});
      at.push_back(f);
    }
    auto by_placement = [&](auto ratio) {
      std::vector<double> out;
      for (const ListFigures& f : at) out.push_back(ratio(f));
      return out;
    };
    // The 2,000 table listing aims closer to `curl -s` than the 20,000 one.
    if (s.workspaces >= 2000) {
      judge(
          "`workspace list`, " + Thousands(s.workspaces) + ", vs `curl -s`",
          by_placement([](const ListFigures& f) { return f.table.median_ms / f.plain.median_ms; }),
          2.0, s.workspaces == 2000 ? 1.4 : 1.5);
    }
    if (s.workspaces >= few_from) {
      judge("`workspace list --output json`, " + Thousands(s.workspaces) + ", vs `curl -s`",
            by_placement([](const ListFigures& f) { return f.json.median_ms / f.plain.median_ms; }),
            2.0, 1.5);
      judge("`workspace list --output json`, " + Thousands(s.workspaces) + ", vs `curl -s | jq .`",
            by_placement([](const ListFigures& f) { return f.json.median_ms / f.jq.median_ms; }),
            0.5, 0.3);
    }
    lists.push_back(at.front());
  }

  std::vector<double> get_ratios;
  for (const Placement& p : placements) {
    std::cerr << "workspace get, large workspace" << p.suffix << "\n";
    const std::string& url = p.cpu < 0 ? services[0].url : services[0].pinned_url;
    const std::string get_url = url + "/v1/workspaces/" + large_id;
    Figures get = Measure(
        "json", {{{orbitra, "workspace", "get", "--id", large_id, "--output", "json"}}, url, p.cpu},
        warmup, runs);
    Figures get_plain = Measure("curl -s", {{{"curl", "-s", get_url}}, "", p.cpu}, warmup, runs);
    Figures get_jq = Measure("curl -s | jq .", {{{"curl", "-s", get_url}, {"jq", "."}}, "", p.cpu},
                             warmup, runs);
    const std::string case_name = "get, one large workspace" + p.suffix;
    rows.push_back({case_name, "orbitra workspace get --id X --output json", get,
                    get.median_ms / get_plain.median_ms, get.median_ms / get_jq.median_ms});
    rows.push_back({case_name, "curl -s", get_plain, {}, {}});
    rows.push_back({case_name, "curl -s | jq .", get_jq, {}, {}});
    get_ratios.push_back(get.median_ms / get_plain.median_ms);
  }
  judge("large workspace `get --output json` vs `curl -s`", get_ratios, 1.5, 1.4);

  // Memory per workspace: what each further workspace costs from the smallest service to the
  // largest.
  std::sort(lists.begin(), lists.end(),
            [](const auto& a, const auto& b) { return a.workspaces < b.workspaces; });
  if (lists.size() >= 3) {
    struct Limit {
      std::string what;
      Figures ListFigures::*pick;
      double must;
    };
    for (const auto& [what, pick, must] :
         {Limit{"`workspace list`", &ListFigures::table, 3},
          Limit{"`workspace list --output json`", &ListFigures::json, 6}}) {
      const ListFigures &a = lists.front(), &c = lists.back();
      const double per = ((c.*pick).peak_mib - (a.*pick).peak_mib) * 1024 /
                         static_cast<double>(c.workspaces - a.workspaces);
      checks.push_back({what + ": peak memory per workspace", per, must, must, " KiB", {}});
    }
  }

  const std::time_t now = std::time(nullptr);
  char date[64];
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
  std::cout
      << "# orbitra benchmark\n\n"
      << "Run " << date << " on " << std::thread::hardware_concurrency()
      << " cores; Release build; local fake service on 127.0.0.1. Times are wall-clock "
         "milliseconds "
         "per command, from start to exit; peak memory is the maximum resident set size reported "
         "by "
         "`/usr/bin/time -v` (for a pipeline, the sum over its processes). Ratios compare medians. "
      << warmup << " warm-up runs before each measured series.";
  if (client_cpu >= 0) {
    std::cout << " Rows marked pinned ran against a service held to core " << service_cpu
              << " with every process of the command (the plug-in, `curl -s`, and both of "
                 "`curl -s | jq .`) held to core "
              << client_cpu
              << ", as `taskset -c` holds them; the other rows are free, placed by the scheduler. "
                 "The list and get targets are judged on the pinned rows, with the unpinned "
                 "figure beside them.";
  }
  std::cout
      << "\n\n"
      << "| Case | Command | Runs | Median ms | p25–p75 ms | min–max ms | Peak RSS MiB | × `curl "
         "-s` | × `curl -s \\| jq .` |\n"
      << "| --- | --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: |\n";
  for (const Row& r : rows) {
    std::string text = RowText(r);
    // A pipe inside a code span still ends a Markdown table cell.
    for (size_t at = text.find(" | jq"); at != std::string::npos; at = text.find(" | jq", at + 3))
      text.replace(at, 3, " \\| ");
    std::cout << text << "\n";
  }
  std::cout << "\n## Targets\n\n| Target | Figure | Unpinned | Must reach | Aim | Met |\n"
               "| --- | ---: | ---: | ---: | ---: | --- |\n";
  bool all = true;
  for (const Check& c : checks) {
    std::string target;
    for (char ch : c.target) {
      if (ch == '|') target += '\\';  // a pipe inside a code span still ends a Markdown table cell
      target += ch;
    }
    const bool met = c.figure <= c.must;
    const bool aimed = c.figure <= c.aim;
    std::cout << "| " << target << " | " << Fixed(c.figure, 2) << c.unit << " | "
              << (c.unpinned ? Fixed(*c.unpinned, 2) + c.unit : std::string()) << " | "
              << Fixed(c.must, 1) << c.unit << " | " << Fixed(c.aim, 1) << c.unit << " | "
              << (aimed ? "met, aim reached"
                  : met ? "met"
                        : "**missed**")
              << " |\n";
    all = all && met;
  }
  std::cout << "\n" << (all ? "All targets met." : "Some targets missed.") << "\n";
  return 0;
}
