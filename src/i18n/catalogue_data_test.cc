// The contents of the ten plug-in catalogues in src/i18n/resources: their shape, their sizes, the
// ids each locale holds, and for every translated text the placeholders, edge blanks and template
// syntax it must keep from the English text.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/format/template.h"
#include "i18n/i18n.h"

namespace i18n {
namespace {

using Entry = std::pair<std::string, std::string>;  // id, translation

// Sizes of the catalogues as shipped. The English catalogue holds every message; each other
// locale holds the ids whose English text differs from the id (the English-sentence ids print as
// themselves there). Three ids repeat in English, two in the others (see RepeatedIds).
constexpr std::size_t kEnglishEntries = 327;
constexpr std::size_t kEnglishIds = 324;
constexpr std::size_t kTranslatedEntries = 201;
constexpr std::size_t kTranslatedIds = 199;
// Messages the English catalogue holds beside those of the command texts: the shared-dataset delete
// question and failure messages, the action-get missing-id message and the resource-query
// create/update/run missing-value messages.
const std::vector<std::string> kAddedIds = {
    "confirm_delete_shared_dataset",
    "failed_creating_shared_dataset",
    "failed_updating_shared_dataset",
    "failed_deleting_shared_dataset",
    "required_flags_for_get_action_not_passed",
    "Missing required fields(name, query-file) or pass complete payload in file",
    "Missing required fields(id, name, query-file) to update the resource query",
    "Missing required field 'id' to run the resource query",
};

std::string ResourceDir() { return std::string(ORBITRA_SOURCE_DIR) + "/src/i18n/resources/"; }

std::vector<Entry> ReadCatalogue(std::string_view locale) {
  std::ifstream in(ResourceDir() + std::string(locale) + ".all.json", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::vector<Entry> entries;
  const auto json = nlohmann::json::parse(bytes.str(), nullptr, /*allow_exceptions=*/false);
  if (!json.is_array()) {
    ADD_FAILURE() << locale << ": not a JSON array";
    return entries;
  }
  for (const auto& item : json) {
    if (!item.is_object() || item.size() != 2 || !item.contains("id") ||
        !item.contains("translation") || !item["id"].is_string() ||
        !item["translation"].is_string()) {
      ADD_FAILURE() << locale << ": entry is not {\"id\", \"translation\"}: " << item.dump();
      continue;
    }
    entries.emplace_back(item["id"].get<std::string>(), item["translation"].get<std::string>());
  }
  return entries;
}

// The texts in force: a later entry replaces an earlier one unless it is empty.
std::map<std::string, std::string> InForce(const std::vector<Entry>& entries) {
  std::map<std::string, std::string> texts;
  for (const auto& [id, text] : entries) {
    if (!text.empty() || !texts.contains(id)) texts[id] = text;
  }
  return texts;
}

std::multiset<std::string> RepeatedIds(const std::vector<Entry>& entries) {
  std::multiset<std::string> all, repeated;
  for (const auto& [id, text] : entries) {
    if (all.contains(id)) repeated.insert(id);
    all.insert(id);
  }
  return repeated;
}

std::vector<std::string> Matches(const std::string& text, const std::regex& pattern) {
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
       it != std::sregex_iterator(); ++it) {
    found.push_back(it->str());
  }
  return found;
}

// Printf verbs are filled by position after translation, so a translation keeps them in order.
std::vector<std::string> PrintfVerbs(const std::string& text) {
  static const std::regex kVerb(R"(%[-+# 0-9.]*[sdvqT%])");
  return Matches(text, kVerb);
}

// Template actions and backquoted command words may move within a translation but stay unchanged.
std::multiset<std::string> FieldsAndCommandWords(const std::string& text) {
  static const std::regex kField(R"(\{\{[^}]*\}\}|`[^`]*`)");
  const auto found = Matches(text, kField);
  return {found.begin(), found.end()};
}

std::pair<std::string, std::string> EdgeBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {text, text};
  const auto last = text.find_last_not_of(" \t\r\n");
  return {text.substr(0, first), text.substr(last + 1)};
}

std::vector<std::string> TranslatedLocales() {
  return {SupportedLocales.begin() + 1, SupportedLocales.end()};
}

TEST(CatalogueData, EnglishCatalogueHoldsEveryMessageWithTheAdditions) {
  const auto entries = ReadCatalogue("en_US");
  const auto texts = InForce(entries);
  EXPECT_EQ(entries.size(), kEnglishEntries);
  EXPECT_EQ(texts.size(), kEnglishIds);
  for (const auto& id : kAddedIds) {
    EXPECT_TRUE(texts.contains(id)) << id;
  }
  EXPECT_EQ(RepeatedIds(entries),
            (std::multiset<std::string>{
                "info_command_description", "no_action_found",
                "Missing required field(name) or pass complete payload in file"}));
}

TEST(CatalogueData, EveryTranslatedLocaleHoldsExactlyTheIdsWhoseEnglishTextIsNotTheId) {
  const auto english = InForce(ReadCatalogue("en_US"));
  std::set<std::string> keyed;
  for (const auto& [id, text] : english) {
    if (id != text) keyed.insert(id);
  }
  ASSERT_EQ(keyed.size(), kTranslatedIds);
  for (const auto& locale : TranslatedLocales()) {
    const auto entries = ReadCatalogue(locale);
    const auto texts = InForce(entries);
    EXPECT_EQ(entries.size(), kTranslatedEntries) << locale;
    std::set<std::string> ids;
    for (const auto& [id, text] : texts) ids.insert(id);
    EXPECT_EQ(ids, keyed) << locale;
    EXPECT_EQ(RepeatedIds(entries),
              (std::multiset<std::string>{"info_command_description", "no_action_found"}))
        << locale;
  }
}

TEST(CatalogueData, TheLaterInformationTextIsTheKeyManagementOneInEveryLocale) {
  for (const auto& locale : SupportedLocales) {
    std::vector<std::string> texts;
    for (const auto& [id, text] : ReadCatalogue(locale)) {
      if (id == "info_command_description") texts.push_back(text);
    }
    ASSERT_EQ(texts.size(), 2u) << locale;
    EXPECT_NE(texts[0], texts[1]) << locale;
    // The key-management text names the command it describes.
    EXPECT_NE(texts[1].find("voreradadozo orbitra"), std::string::npos)
        << locale << ": " << texts[1];
  }
}

TEST(CatalogueData, EveryTextKeepsTheEnglishPlaceholdersAndEdgeBlanksAndParses) {
  std::map<std::string, std::vector<std::string>> english;  // every entry's text, in order
  for (const auto& [id, text] : ReadCatalogue("en_US")) english[id].push_back(text);
  for (const auto& locale : SupportedLocales) {
    std::map<std::string, std::size_t> seen;
    for (const auto& [id, text] : ReadCatalogue(locale)) {
      const auto& originals = english[id];
      ASSERT_FALSE(originals.empty()) << locale << ": id unknown in en_US: " << id;
      const auto& original = originals[std::min(seen[id]++, originals.size() - 1)];
      EXPECT_FALSE(text.empty()) << locale << ": " << id;
      EXPECT_EQ(PrintfVerbs(text), PrintfVerbs(original)) << locale << ": " << id;
      EXPECT_EQ(FieldsAndCommandWords(text), FieldsAndCommandWords(original))
          << locale << ": " << id;
      EXPECT_EQ(EdgeBlanks(text), EdgeBlanks(original)) << locale << ": " << id;
      const auto parsed = base::Template::Parse(text);
      EXPECT_TRUE(parsed.ok()) << locale << ": " << id << ": " << parsed.error().Message();
    }
  }
}

TEST(CatalogueData, EnglishSentenceIdsAreTheirOwnText) {
  // Every English id that is not a snake-case key is a whole English text and maps to itself.
  static const std::regex kKey("[A-Za-z][A-Za-z0-9]*(_[A-Za-z0-9]+)*");
  for (const auto& [id, text] : InForce(ReadCatalogue("en_US"))) {
    if (!std::regex_match(id, kKey)) {
      EXPECT_EQ(text, id);
    }
  }
}

}  // namespace
}  // namespace i18n
