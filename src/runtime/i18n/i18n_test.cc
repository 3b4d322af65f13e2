/*
 * Checks how host locales map to catalogues, how T follows the selected one, and whether the
 * built-in catalogues agree with each other. The catalogue test reads the raw JSON assets and does
 * not go through T. The current translator is process-wide, so the test that changes it ends by
 * selecting en_US again.
 */
#include "runtime/i18n/i18n.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "base/format/template.h"
#include "runtime/resources/i18n_resources.h"

namespace runtime::i18n {
namespace {

TEST(Tfunc, MatchesTheHostLocaleToACatalogue) {
  // "pt_PT" finds no pt-pt and falls back to its prefix pt, which pt-br starts with. "zh_TW" is
  // rewritten to zh-hant before matching. "EN_US" is not exactly "en_US", so it goes through the
  // matching and reaches en-us there; "nl_NL" matches neither whole nor by prefix and gets the
  // default.
  const std::pair<std::string, std::string> cases[] = {
      {"", "en-us"},        {"en_US", "en-us"},       {"EN_US", "en-us"},
      {"de_DE", "de-de"},   {"de-DE", "de-de"},       {"en_GB", "en-us"},
      {"pt_PT", "pt-br"},   {"fr_CA", "fr-fr"},       {"fr-CA", "fr-fr"},
      {"zh_TW", "zh-hant"}, {"zh_HK", "zh-hant"},     {"zh_CN", "zh-hans"},
      {"zh_SG", "zh-hans"}, {"zh_Hans", "zh-hans"},   {"nl_NL", "en-us"},
      {"xx_YY", "en-us"},   {"de_DE,fr_FR", "de-de"}, {"zh", "zh-hans"}};
  for (const auto& [locale, key] : cases) EXPECT_EQ(MatchLocale({locale}), key) << locale;
}

TEST(T, FollowsTheSelectedCatalogue) {
  EXPECT_EQ(
      T("Please enter a number between 1 to {{.Count}}.", base::TemplateData::Map{{"Count", 3}}),
      "Please enter a number between 1 to 3.");
  EXPECT_EQ(T("no such id"), "no such id");
  SetT(Tfunc({"de_DE"}));
  EXPECT_EQ(T("FAILED"), "FEHLGESCHLAGEN");
  EXPECT_EQ(T("OK"), "OK");
  SetT(Tfunc({"zh_Hans"}));
  EXPECT_EQ(T("OK"), "确定");
  // Leaves en_US in place for tests that run later in the same process.
  SetT(Tfunc({"en_US"}));
  EXPECT_EQ(T("FAILED"), "FAILED");
}

TEST(Asset, NamesUseEitherSeparator) {
  EXPECT_TRUE(resources::Asset("i18n\\resources\\en_US.all.json").ok());
  EXPECT_EQ(resources::Asset("i18n/resources/xx.all.json").error().Message(),
            "Asset i18n/resources/xx.all.json not found");
  EXPECT_EQ(resources::AssetNames().size(), 10u);
}

// Every catalogue holds the twenty ids; each translation keeps the placeholders and the leading
// and trailing blanks and line feeds of its id, and parses as a template.
TEST(Catalogues, TranslationsKeepPlaceholdersAndEdges) {
  const std::regex placeholder(R"(\{\{[^}]*\}\}|%[sdvq])");
  auto placeholders = [&](const std::string& text) {
    // A multiset, so a placeholder used twice in the id must occur twice in the translation, while
    // word order may differ.
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder);
         it != std::sregex_iterator(); ++it) {
      found.insert(it->str());
    }
    return found;
  };
  // " OK\n" gives " " and "\n". For text made of blanks alone both searches return npos, and npos
  // + 1 wraps to 0, so each half is the whole text.
  auto edges = [](const std::string& text) {
    const char* blanks = " \n";
    auto first = text.find_first_not_of(blanks);
    auto last = text.find_last_not_of(blanks);
    return std::make_pair(text.substr(0, first), text.substr(last + 1));
  };
  std::set<std::string> english_ids;
  for (const auto& [key, asset] : SupportedLocales()) {
    SCOPED_TRACE(asset);
    auto bytes = resources::Asset(asset);
    ASSERT_TRUE(bytes.ok());
    auto entries = nlohmann::json::parse(*bytes);
    ASSERT_EQ(entries.size(), 20u);
    std::set<std::string> ids;
    std::string previous;
    for (const auto& entry : entries) {
      const std::string id = entry.at("id"), text = entry.at("translation");
      // The strict comparison also rules out duplicate ids and, because `previous` starts empty,
      // an empty first id.
      EXPECT_LT(previous, id);  // sorted by id
      previous = id;
      ids.insert(id);
      EXPECT_EQ(placeholders(text), placeholders(id)) << id;
      EXPECT_EQ(edges(text), edges(id)) << id;
      EXPECT_TRUE(base::Template::Parse(text).ok()) << text;
      if (key == "en-us") {
        EXPECT_EQ(text, id);
      }
    }
    // The first catalogue in key order supplies the set that the others must equal.
    if (english_ids.empty()) english_ids = ids;
    EXPECT_EQ(ids, english_ids);
  }
}

}  // namespace
}  // namespace runtime::i18n
