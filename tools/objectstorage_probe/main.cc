#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tools/objectstorage_probe/probe.h"
#include "tools/objectstorage_probe/subcommands.h"

namespace probe {
namespace {

struct Subcommand {
  std::string_view name;
  std::string_view usage;  // the arguments, for the usage text
  int min_args;
  int max_args;
  std::string_view flags;  // the accepted flags, each followed by a blank; "name!" takes no value
  RunFunction run;
};

// clang-format off
constexpr Subcommand kSubcommands[] = {
    // Add a subcommand here and define it in a file of its own.
    {"error", "CODE MESSAGE [CAUSE]", 2, 3, "", RunError},
    {"unmarshal-error", "MESSAGE < BYTES", 1, 1, "", RunUnmarshalError},
    {"send", "[--method M] [--endpoint URL] [--path P] [--status N] [--log-level HEX] "
             "[--fail LIST] [--retries N]", 0, 0,
     "method endpoint path status log-level fail retries ", RunSend},
    {"sanitize-host", "HOST URL", 2, 2, "", RunSanitizeHost},
    {"user-agent", "NAME VERSION [EXTRA...] [--existing VALUE]", 2, 100, "existing ", RunUserAgent},
    {"resolve", "[--partition P] SERVICE REGION [--disable-ssl] [--dualstack] [--strict] "
                "[--resolve-unknown] [--s3-regional]", 2, 2,
     "partition disable-ssl! dualstack! strict! resolve-unknown! s3-regional! ", RunResolve},
    {"table-stats", "", 0, 0, "", RunTableStats},
    {"credentials", "[--slow-ms N] [--cancel-ms N] [--key K] [--secret S]", 0, 0,
     "slow-ms cancel-ms key secret ", RunCredentials},
    {"sign", "METHOD URL --service S --region R --time T --key K --secret S [--token T] "
             "[--header 'N: V']... [--body B] [--presign SECONDS] [--request] [--debug-signing]",
     2, 2, "service region time key secret token header body presign request! debug-signing! ",
     RunSign},
    {"escape-path", "PATH [--sep]", 1, 1, "sep! ", RunEscapePath},
    {"validate-host", "OP HOST", 2, 2, "", RunValidateHost},
    {"s3-endpoint", "--endpoint URL --op NAME --region R (--bucket B | --arn ARN) [--path-style] "
                    "[--accelerate] [--dualstack] [--use-arn-region] [--no-host-prefix]", 0, 0,
     "endpoint op region bucket arn path-style! accelerate! dualstack! use-arn-region! "
     "no-host-prefix! ", RunS3Endpoint},
    {"s3-error", "--op NAME --status N [--header 'N: V']... < BODY", 0, 0, "op status header ",
     RunS3Error},
    {"pages", "N [--unlogged-first]", 1, 1, "unlogged-first! ", RunPages},
};
// clang-format on

std::string UsageText() {
  std::string text = "usage: objectstorage_probe <subcommand> [arguments]\nsubcommands:\n";
  for (const Subcommand& s : kSubcommands) {
    text += "  " + std::string(s.name) + (s.usage.empty() ? "" : " ") + std::string(s.usage) + "\n";
  }
  return text;
}

int Dispatch(const std::vector<std::string>& argv) {
  if (argv.empty()) {
    std::fputs(UsageText().c_str(), stderr);
    return 2;
  }
  for (const Subcommand& s : kSubcommands) {
    if (argv[0] != s.name) continue;
    Args args;
    for (size_t i = 1; i < argv.size(); ++i) {
      const std::string& a = argv[i];
      if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
        std::string name = a.substr(2);
        // Whole names only: "region" is not the tail of "use-arn-region!".
        std::string flags = " " + std::string(s.flags);
        if (flags.find(" " + name + "! ") != std::string::npos) {
          args.flags[name] = "true";
          continue;
        }
        if (flags.find(" " + name + " ") == std::string::npos) {
          return UsageError(std::string(s.name) + ": unknown flag --" + name);
        }
        if (i + 1 == argv.size()) {
          return UsageError(std::string(s.name) + ": flag --" + name + " needs a value");
        }
        args.flags[name] = argv[i + 1];
        args.all_flags[name].push_back(argv[++i]);
      } else {
        args.positional.push_back(a);
      }
    }
    int n = static_cast<int>(args.positional.size());
    if (n < s.min_args || n > s.max_args) {
      return UsageError("usage: objectstorage_probe " + std::string(s.name) + " " +
                        std::string(s.usage));
    }
    return s.run(args);
  }
  std::fputs(("objectstorage_probe: unknown subcommand " + argv[0] + "\n").c_str(), stderr);
  std::fputs(UsageText().c_str(), stderr);
  return 2;
}

}  // namespace

std::vector<std::string> Args::FlagValues(std::string_view name) const {
  auto it = all_flags.find(name);
  return it == all_flags.end() ? std::vector<std::string>{} : it->second;
}

std::optional<std::string> Args::Flag(std::string_view name) const {
  auto it = flags.find(name);
  if (it == flags.end()) return std::nullopt;
  return it->second;
}

int Print(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  return 0;
}

int Fail(std::string_view text) {
  Print(text);
  return 1;
}

int UsageError(std::string_view text) {
  std::string line = "objectstorage_probe: " + std::string(text) + "\n";
  std::fputs(line.c_str(), stderr);
  return 2;
}

std::string ReadStandardInput() {
  std::string data;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) data.append(buffer, n);
  return data;
}

std::optional<HeaderFlag> SplitHeaderFlag(const std::string& text) {
  size_t colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  std::string value = text.substr(colon + 1);
  if (!value.empty() && value[0] == ' ') value.erase(0, 1);
  return HeaderFlag{text.substr(0, colon), value};
}

std::optional<long long> ParseInteger(std::string_view text) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  std::string s(text);
  char* end = nullptr;
  long long value = std::strtoll(s.c_str(), &end, base);
  if (end != s.c_str() + s.size()) return std::nullopt;
  return value;
}

}  // namespace probe

int main(int argc, char** argv) {
  return probe::Dispatch(std::vector<std::string>(argv + 1, argv + argc));
}
