// Runs the benchmark cases against services that are already running and prints one Markdown
// report on stdout (progress on stderr). scripts/bench builds everything, starts the services and
// calls this program; see bench/README.md.
//
//   orbitra_bench --orbitra PATH --service N URL [--service N URL ...] --large-id ID
//                 [--runs R] [--few-runs R] [--few-from N] [--warmup W]
//
// Each command runs with stdin and stdout on /dev/null; a pipeline "curl -s ... | jq ." is two
// processes joined by a pipe, started here without a shell. Wall time is measured from the first
// start to the last exit. Peak memory comes from /usr/bin/time -v ("Maximum resident set size"),
// in separate runs so that its own start does not enter the timings; for a pipeline it is the sum
// of the peaks of its processes, which run at the same time.
#include <fcntl.h>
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

// Runs the command once; every stage may be prefixed (by /usr/bin/time -v). Returns the wall time
// in milliseconds.
double RunOnce(const Command& command, const std::vector<Argv>& prefixes = {}) {
  std::vector<std::string> env = Environment(command.server_url);
  const int null_in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int null_out = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null_in < 0 || null_out < 0) Fail("cannot open /dev/null");
  std::vector<pid_t> pids;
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
};

long Pages(long workspaces) {
  // The fetch-all loop asks for pages of 200 until a page starts at or past the count.
  return workspaces / 200 + 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string orbitra, large_id;
  std::vector<Service> services;
  int runs = 21, few_runs = 7, warmup = 2;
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

  std::vector<Row> rows;
  // A target is a ratio (or a figure) that must reach `must` and aims at `aim`; lower is better.
  struct Check {
    std::string target;
    double figure, must, aim;
    std::string unit;  // "×" for ratios
  };
  std::vector<Check> checks;

  // What starting any process costs on this machine: the floor under every other figure.
  std::cerr << "process start\n";
  Figures floor = Measure("true", {{{"true"}}, ""}, warmup, runs);
  rows.push_back({"process start", "true", floor, {}, {}});

  std::cerr << "SendMetadata\n";
  Figures meta =
      Measure("orbitra SendMetadata", {{{orbitra, "SendMetadata"}}, services[0].url}, warmup, runs);
  rows.push_back({"handshake", "orbitra SendMetadata", meta, {}, {}});
  checks.push_back({"`SendMetadata` vs `true`", meta.median_ms / floor.median_ms, 2.0, 1.5, "×"});

  struct ListFigures {
    long workspaces;
    Figures table, json;
  };
  std::vector<ListFigures> lists;
  for (const Service& s : services) {
    const int n = s.workspaces >= few_from ? few_runs : runs;
    const std::string size =
        Thousands(s.workspaces) + " workspaces, " + std::to_string(Pages(s.workspaces)) + " pages";
    std::cerr << "workspace list, " << size << "\n";
    Argv curl = {"curl", "-s"};
    for (long offset = 0; offset <= s.workspaces; offset += 200) {
      curl.push_back(s.url + "/v1/workspaces?limit=200&offset=" + std::to_string(offset));
    }
    Figures table = Measure("table", {{{orbitra, "workspace", "list"}}, s.url}, warmup, n);
    Figures json =
        Measure("json", {{{orbitra, "workspace", "list", "--output", "json"}}, s.url}, warmup, n);
    Figures plain = Measure("curl -s", {{curl}, ""}, warmup, n);
    Figures jq = Measure("curl -s | jq .", {{curl, {"jq", "."}}, ""}, warmup, n);
    const std::string case_name = "list, " + size;
    rows.push_back({case_name, "orbitra workspace list", table, table.median_ms / plain.median_ms,
                    table.median_ms / jq.median_ms});
    rows.push_back({case_name, "orbitra workspace list --output json", json,
                    json.median_ms / plain.median_ms, json.median_ms / jq.median_ms});
    rows.push_back(
        {case_name, "curl -s (" + std::to_string(Pages(s.workspaces)) + " URLs)", plain, {}, {}});
    rows.push_back({case_name,
                    "curl -s (" + std::to_string(Pages(s.workspaces)) + " URLs) | jq .",
                    jq,
                    {},
                    {}});
    if (s.workspaces >= 2000) {
      checks.push_back({"`workspace list`, " + Thousands(s.workspaces) + ", vs `curl -s`",
                        table.median_ms / plain.median_ms, 2.0, 1.5, "×"});
    }
    if (s.workspaces >= few_from) {
      checks.push_back(
          {"`workspace list --output json`, " + Thousands(s.workspaces) + ", vs `curl -s`",
           json.median_ms / plain.median_ms, 2.0, 1.5, "×"});
      checks.push_back(
          {"`workspace list --output json`, " + Thousands(s.workspaces) + ", vs `curl -s | jq .`",
           json.median_ms / jq.median_ms, 0.5, 0.3, "×"});
    }
    lists.push_back({s.workspaces, table, json});
  }

  std::cerr << "workspace get, large workspace\n";
  const std::string get_url = services[0].url + "/v1/workspaces/" + large_id;
  Figures get = Measure(
      "json",
      {{{orbitra, "workspace", "get", "--id", large_id, "--output", "json"}}, services[0].url},
      warmup, runs);
  Figures get_plain = Measure("curl -s", {{{"curl", "-s", get_url}}, ""}, warmup, runs);
  Figures get_jq =
      Measure("curl -s | jq .", {{{"curl", "-s", get_url}, {"jq", "."}}, ""}, warmup, runs);
  rows.push_back({"get, one large workspace", "orbitra workspace get --id X --output json", get,
                  get.median_ms / get_plain.median_ms, get.median_ms / get_jq.median_ms});
  rows.push_back({"get, one large workspace", "curl -s", get_plain, {}, {}});
  checks.push_back({"large workspace `get --output json` vs `curl -s`",
                    get.median_ms / get_plain.median_ms, 1.5, 1.2, "×"});
  rows.push_back({"get, one large workspace", "curl -s | jq .", get_jq, {}, {}});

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
      checks.push_back({what + ": peak memory per workspace", per, must, must, " KiB"});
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
      << warmup << " warm-up runs before each measured series.\n\n"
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
  std::cout << "\n## Targets\n\n| Target | Figure | Must reach | Aim | Met |\n"
               "| --- | ---: | ---: | ---: | --- |\n";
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
