// Every message id the sources pass to the translation function, to a failure step (`Fail`,
// `Failed`) or to a result step (`Show`) is held by the English catalogue of its library: the
// plug-in's (src/i18n/resources) for the plug-in's folders, the runtime's
// (src/runtime/i18n/resources) for the runtime. A missing id would print as itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/json/json.h"

namespace i18n {
namespace {

namespace fs = std::filesystem;

std::string SourceDir() { return ORBITRA_SOURCE_DIR; }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::set<std::string> CatalogueIds(const std::string& relative) {
  std::set<std::string> ids;
  auto json = base::ParseJson(ReadFile(SourceDir() + "/" + relative));
  if (!json.ok() || !json->is_array()) {
    ADD_FAILURE() << relative << ": not a JSON array";
    return ids;
  }
  for (const auto& entry : *json) {
    if (entry.is_object() && entry.contains("id") && entry["id"].is_string()) {
      ids.insert(entry["id"].get<std::string>());
    }
  }
  return ids;
}

// The text of a run of adjacent string literals ("a" "b"), escapes of quotes and backslashes
// undone.
std::string LiteralText(const std::string& run) {
  std::string text;
  bool inside = false;
  for (size_t i = 0; i < run.size(); ++i) {
    const char c = run[i];
    if (c == '"') {
      inside = !inside;
    } else if (inside && c == '\\' && i + 1 < run.size()) {
      const char escaped = run[++i];
      text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
    } else if (inside) {
      text += c;
    }
  }
  return text;
}

const std::string kLiteral = R"re(("(?:[^"\\\n]|\\.)*"(?:\s*"(?:[^"\\\n]|\\.)*")*))re";

// The arguments of the call whose opening parenthesis ends just before `at`, split at the commas
// outside nested brackets and string literals.
std::vector<std::string> TopLevelArguments(const std::string& source, size_t at) {
  std::vector<std::string> arguments(1);
  int depth = 0;
  for (size_t i = at; i < source.size(); ++i) {
    const char c = source[i];
    if (c == '"' || c == '\'') {
      const size_t begin = i;
      for (++i; i < source.size() && source[i] != c; ++i) {
        if (source[i] == '\\') ++i;
      }
      arguments.back() += source.substr(begin, i - begin + 1);
      continue;
    }
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == ']' || c == '}') {
      if (depth == 0) break;
      --depth;
    }
    if (c == ',' && depth == 0) {
      arguments.emplace_back();
    } else {
      arguments.back() += c;
    }
  }
  return arguments;
}

// The ids one source file uses, each with the line it is on.
std::vector<std::pair<std::string, int>> IdsUsed(const std::string& text) {
  // Comment lines show calls as examples; they are blanked, keeping the line numbers.
  std::string source = text;
  static const std::regex kCommentLine(R"re((^|\n)[ \t]*//[^\n]*)re");
  source = std::regex_replace(source, kCommentLine, "$1");
  // Named texts: constexpr char kName[] = "...";
  std::map<std::string, std::string> constants;
  static const std::regex kConstant(R"re(constexpr\s+char\s+(k\w+)\[\]\s*=\s*)re" + kLiteral);
  for (std::sregex_iterator it(source.begin(), source.end(), kConstant), end; it != end; ++it) {
    constants[(*it)[1]] = LiteralText((*it)[2]);
  }
  std::vector<std::pair<std::string, int>> used;
  const auto line_of = [&](std::ptrdiff_t offset) {
    return 1 + static_cast<int>(std::count(source.begin(), source.begin() + offset, '\n'));
  };
  // T("id"), Fail("id", ...): a first argument that is a literal as a whole (T("Enter " + name)
  // makes its ids at run time).
  static const std::regex kFirst(R"re(\b(?:T|Fail)\(\s*)re" + kLiteral + R"re((?=\s*[,)]))re");
  for (std::sregex_iterator it(source.begin(), source.end(), kFirst), end; it != end; ++it) {
    used.emplace_back(LiteralText((*it)[1]), line_of(it->position()));
  }
  // Fail(kName, ...).
  static const std::regex kFirstNamed(R"re(\bFail\(\s*(k\w+)\s*,)re");
  for (std::sregex_iterator it(source.begin(), source.end(), kFirstNamed), end; it != end; ++it) {
    if (auto found = constants.find((*it)[1]); found != constants.end()) {
      used.emplace_back(found->second, line_of(it->position()));
    }
  }
  // Show(context, result, "id", printer): a top-level argument that is a literal or a named text.
  static const std::regex kShow(R"re(\bShow\()re");
  static const std::regex kWholeLiteral("\\s*" + kLiteral + "\\s*");
  static const std::regex kWholeName(R"re(\s*(k\w+)\s*)re");
  for (std::sregex_iterator it(source.begin(), source.end(), kShow), end; it != end; ++it) {
    for (const std::string& argument : TopLevelArguments(source, it->position() + it->length())) {
      std::smatch match;
      if (std::regex_match(argument, match, kWholeLiteral)) {
        used.emplace_back(LiteralText(match[1]), line_of(it->position()));
      } else if (std::regex_match(argument, match, kWholeName)) {
        if (auto found = constants.find(match[1]); found != constants.end()) {
          used.emplace_back(found->second, line_of(it->position()));
        }
      }
    }
  }
  return used;
}

struct Library {
  std::vector<std::string> folders;
  std::string catalogue;
};

TEST(CatalogueIds, EveryIdTheSourcesUseIsInTheEnglishCatalogue) {
  // Ids the service's texts leave without an entry in every locale: they print as themselves.
  const std::set<std::string> kBare = {"failed_fetching_version"};
  const std::vector<Library> libraries = {
      {{"src/commands", "src/config", "src/i18n", "src/orbitra", "src/plugin", "src/utils"},
       "src/i18n/resources/en_US.all.json"},
      {{"src/runtime"}, "src/runtime/i18n/resources/en_US.all.json"},
  };
  size_t checked = 0;
  for (const Library& library : libraries) {
    const std::set<std::string> ids = CatalogueIds(library.catalogue);
    for (const std::string& folder : library.folders) {
      for (const auto& file : fs::recursive_directory_iterator(SourceDir() + "/" + folder)) {
        const std::string name = file.path().filename().string();
        if (!file.is_regular_file() || name.ends_with("_test.cc") ||
            (!name.ends_with(".cc") && !name.ends_with(".h"))) {
          continue;
        }
        for (const auto& [id, line] : IdsUsed(ReadFile(file.path()))) {
          ++checked;
          EXPECT_TRUE(ids.contains(id) || kBare.contains(id))
              << fs::relative(file.path(), SourceDir()).string() << ":" << line << ": \"" << id
              << "\" is not in " << library.catalogue;
        }
      }
    }
  }
  // The walk found the calls at all.
  EXPECT_GT(checked, 100u);
}

TEST(CatalogueIds, TheWalkReadsEachFormOfCall) {
  const std::string source = R"cc(
    constexpr char kUploadFailed[] = "failed_uploading";
    // T("in_a_comment");
    T("plain_id");
    T("Enter " + name);
    Failed(T("with \"quotes\"\n"));
    return Fail("Could not read the file", err);
    return Fail(kUploadFailed, err);
    return Show(context, api->Get(context.String("id")), "failed_getting",
                [](const auto& r) { Print(r, "not-a-key"); });
    return Show(context, result, kUploadFailed, printer);
    return Show(context, orbitra::List(), print_table);
  )cc";
  std::vector<std::string> ids;
  for (const auto& [id, line] : IdsUsed(source)) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::string>{"Could not read the file", "failed_getting",
                                           "failed_uploading", "failed_uploading", "plain_id",
                                           "with \"quotes\"\n"}));
}

}  // namespace
}  // namespace i18n
