/*
 * Exercises the translation store with tables built into the program, with tables written in the
 * tests and with catalogue files loaded from bytes. Plain look-ups share one filled store, while
 * tests that add or load anything create their own, so they cannot disturb each other. The
 * expectations fix the merge rule, the fallbacks to the id or the raw text, the error wording and
 * the reading of language tags.
 */
#include "base/catalog/catalog.h"

#include <gtest/gtest.h>

#include "assets/BaseTestCatalogues.h"
#include "base/catalog/asset.h"
#include "base/memory/no_destructor.h"

namespace base {
namespace {

using Map = TemplateData::Map;

// A store filled from the embedded test catalogues' tables, as the runtime and the plug-in fill
// theirs.
struct FilledStore {
  FilledStore() {
    for (const auto& name : AssetNames(assets::BaseTestCatalogues())) {
      auto messages = AssetMessages(assets::BaseTestCatalogues(), name);
      // A non-fatal check, since gtest's fatal assertions return from the function and cannot be
      // used in a constructor.
      EXPECT_TRUE(messages.ok()) << messages.error().Message();
      store.Add(name, *messages);
    }
  }
  TranslationStore store;
};

TranslationStore& FixtureStore() {
  // Filled on first use and then shared by the tests that only read.
  static NoDestructor<FilledStore> filled;
  return filled->store;
}

// The tables the build made are the files read at run time: the same messages in force, sorted.
TEST(TranslationStore, EmbeddedTablesAreTheFilesAsRead) {
  for (const auto& name : AssetNames(assets::BaseTestCatalogues())) {
    auto bytes = Asset(assets::BaseTestCatalogues(), name);
    ASSERT_TRUE(bytes.ok());
    auto parsed = ParseCatalogue(name, *bytes);
    ASSERT_TRUE(parsed.ok()) << parsed.error().Message();
    std::vector<std::pair<std::string, std::string>> table;
    const CatalogueMessages messages = *AssetMessages(assets::BaseTestCatalogues(), name);
    for (const auto& m : messages) {
      table.emplace_back(m.id, m.text);
    }
    // The comparison covers order as well as content. ParseCatalogue returns its messages sorted
    // by id, so a table in another order would fail here, and the store's binary search depends on
    // that order.
    EXPECT_EQ(table, *parsed) << name;
  }
  EXPECT_EQ(AssetMessages(assets::BaseTestCatalogues(), "testdata\\xx.all.json").error().Message(),
            "Asset testdata\\xx.all.json not found");
}

TEST(TranslationStore, TranslatesEmbeddedCataloguesWithTemplateData) {
  struct Case {
    std::string language, id;
    TemplateData data;
    std::string expected;
  };
  // The rows vary the tag form, the data and the way a look-up can miss. In the second row the
  // value itself looks like a template field and must come out as it is, because filled values are
  // not rendered again.
  const Case cases[] = {
      {"en-us", "greeting", Map{{"Name", "Ann"}}, "Hello, Ann!"},
      {"en_US", "greeting", Map{{"Name", "{{.Name}}"}}, "Hello, {{.Name}}!"},
      {"de_DE", "greeting", Map{{"Name", "Ann"}}, "Hallo, Ann!"},
      {"de-de", "FAILED", {}, "FEHLGESCHLAGEN"},
      {"en_US", "plain", Map{{"Name", "unused"}}, "plain text"},
      {"en_US", "greeting", {}, "Hello, <no value>!"},
      {"en_US", "FAILED", {}, "FAILED"},                        // not in this catalogue: the id
      {"en_US", "no such id {{.X}}", {}, "no such id {{.X}}"},  // the id is never a template
      {"fr_FR", "greeting", {}, "greeting"},                    // no catalogue of that language
      {"de_DE", "repeated", {}, "second"},  // later non-empty entry wins, empty does not
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FixtureStore().Translate(c.language, c.id, c.data), c.expected)
        << c.language << " " << c.id;
  }
}

TEST(TranslationStore, TranslatorOfOneLanguage) {
  TranslateFunc t = FixtureStore().Translator("de_DE");
  EXPECT_EQ(t("greeting", Map{{"Name", "Bo"}}), "Hallo, Bo!");
  EXPECT_EQ(t("absent", {}), "absent");
  EXPECT_TRUE(FixtureStore().Has("de-DE", "FAILED"));
  // The id is held for German only, which shows that a look-up does not fall back to another
  // language.
  EXPECT_FALSE(FixtureStore().Has("en_US", "FAILED"));
}

TEST(TranslationStore, ATranslatorSeesTablesAddedAfterIt) {
  TranslationStore store;
  // This translator has no tables to remember, so it must find them by its tag on each call,
  // whereas the one made after the first Add keeps their address.
  const TranslateFunc before = store.Translator("it_IT");  // no table of the language yet
  const CatalogueMessage first[] = {{"a", "uno"}};
  store.Add("it_IT.all.json", first);
  const TranslateFunc after = store.Translator("it-it");
  EXPECT_EQ(before("a", {}), "uno");
  const CatalogueMessage second[] = {{"a", "UNO"}, {"b", "due"}};
  // The second table joins the same language because the folder is ignored. It may make the vector
  // of tables reallocate, and the later translator must still see it through its pointer to the
  // vector itself.
  store.Add("x/it_IT.all.json", second);
  for (const TranslateFunc* t : {&before, &after}) {
    EXPECT_EQ((*t)("a", {}), "UNO");
    EXPECT_EQ((*t)("b", {}), "due");
    // The id is in neither table, so both translators hand it back.
    EXPECT_EQ((*t)("c", {}), "c");
  }
}

TEST(TranslationStore, LaterLoadsMergeByTheSameRule) {
  TranslationStore store;
  // An Error converts to true when it holds a failure, so ASSERT_FALSE means that the load
  // succeeded.
  ASSERT_FALSE(store.Load("x/it_IT.all.json",
                          R"([{"id":"a","translation":"uno"},{"id":"b","translation":"due"},)"
                          R"({"id":"c","translation":""}])"));
  // The newer file is searched first. Its "a" wins, its empty "b" lets the older "due" through,
  // and "c" is empty in both files, so the id comes back.
  ASSERT_FALSE(store.Load("it_IT.all.json",
                          R"([{"id":"a","translation":"UNO"},{"id":"b","translation":""},)"
                          R"({"id":"c","translation":""}])"));
  EXPECT_EQ(store.Translate("it_IT", "a"), "UNO");
  EXPECT_EQ(store.Translate("it_IT", "b"), "due");
  EXPECT_EQ(store.Translate("it_IT", "c"), "c");  // an id without text yields the id
  EXPECT_FALSE(store.Has("it_IT", "c"));

  // Constant tables merge by the same rule, and one added twice counts once.
  const CatalogueMessage later[] = {{"b", "DUE"}, {"c", ""}, {"d", "{{.N}} quattro"}};
  store.Add("it_IT.all.json", later);
  store.Add("it_IT.all.json", later);
  // The constant table has no "a", so the search passes over it and reaches the text of the second
  // file.
  EXPECT_EQ(store.Translate("it_IT", "a"), "UNO");
  EXPECT_EQ(store.Translate("it_IT", "b"), "DUE");
  EXPECT_EQ(store.Translate("it_IT", "d", Map{{"N", 4}}), "4 quattro");
  // A file loaded after a constant table is the newer one and wins in turn: "b" has gone from
  // "due" to "DUE" and now to "Due".
  ASSERT_FALSE(store.Load("it_IT.all.json", R"([{"id":"b","translation":"Due"}])"));
  EXPECT_EQ(store.Translate("it_IT", "b"), "Due");
}

TEST(TranslationStore, TextThatDoesNotFitTheDataIsShownUnfilled) {
  TranslationStore store;
  ASSERT_FALSE(store.Load("en_US.all.json", R"([{"id":"n","translation":"{{.N.M}} items"}])"));
  // N is a number here and has no member M, so rendering fails and the text comes back as written.
  // With a map in its place the same text gives "3 items".
  EXPECT_EQ(store.Translate("en_US", "n", Map{{"N", 3}}), "{{.N.M}} items");
  EXPECT_EQ(store.Translate("en_US", "n", Map{{"N", Map{{"M", 3}}}}), "3 items");
}

TEST(TranslationStore, AFaultyFileAddsNothing) {
  struct Case {
    std::string bytes, error;
  };
  // Message numbers in the errors count from 1. Two rows put a valid message "ok" before the
  // faulty one, to show that nothing is kept from the part already read.
  const Case cases[] = {
      {"[", "ko_KR.all.json: not valid JSON"},
      {R"({"id":"a","translation":"b"})",
       "ko_KR.all.json: a catalogue is a JSON array of messages"},
      {R"([{"id":"ok","translation":"fine"},{"id":"a"}])",
       "ko_KR.all.json: message 2 is not an object with the texts \"id\" and \"translation\""},
      {R"([{"id":1,"translation":"b"}])",
       "ko_KR.all.json: message 1 is not an object with the texts \"id\" and \"translation\""},
      {R"(["a"])",
       "ko_KR.all.json: message 1 is not an object with the texts \"id\" and \"translation\""},
      {R"([{"id":"ok","translation":"fine"},{"id":"a","translation":"{{if .X}}"}])",
       "ko_KR.all.json: translation of \"a\": template: 1: unexpected EOF: {{if}} has no {{end}}"},
  };
  for (const auto& c : cases) {
    // A new store for each row, so that a message left behind by one could not hide in the next.
    TranslationStore store;
    Error error = store.Load("ko_KR.all.json", c.bytes);
    ASSERT_TRUE(error) << c.bytes;
    EXPECT_EQ(error.Message(), c.error);
    // Getting the id back proves that "ok" was not stored: the whole file is checked before
    // anything reaches the store.
    EXPECT_EQ(store.Translate("ko_KR", "ok"), "ok");
  }
}

TEST(TranslationStore, GlobalIsOneStore) {
  EXPECT_EQ(&TranslationStore::Global(), &TranslationStore::Global());
}

TEST(Catalogue, LanguageComesFromTheFileName) {
  const std::pair<std::string, std::string> cases[] = {
      {"en_US.all.json", "en-us"},
      {"i18n/resources/zh_Hans.all.json", "zh-hans"},
      {"i18n\\locales\\pt_BR.all.json", "pt-br"},
      {"de-DE.json", "de-de.json"},
  };
  // The last row lacks the full ".all.json" ending, so nothing is cut off and only the case
  // changes.
  for (const auto& [name, language] : cases) EXPECT_EQ(CatalogueLanguage(name), language) << name;
}

TEST(Catalogue, LanguagePreferenceLists) {
  // In "nl_NL;q=0.5" the dot is a separator too, so the pieces after the tag are "q=0" and "5",
  // neither of them a language. "fr,fr;de" shows that a repeat is dropped and the order kept.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"de_DE", {"de-de"}},
      {"zh_Hant", {"zh-hant"}},
      {"EN_us", {"en-us"}},
      {" fr_CA", {}},  // one tag is not trimmed: " fr" is no language
      {"de_DE, fr_FR", {"de-de", "fr-fr"}},
      {"de_DE.UTF-8", {"de-de"}},
      {"nl_NL;q=0.5", {"nl-nl"}},
      {"xx_YY", {}},
      {"fr,fr;de", {"fr", "de"}},
      {"", {}},
  };
  for (const auto& [text, tags] : cases) EXPECT_EQ(ParseLanguagePreferences(text), tags) << text;
  EXPECT_TRUE(HasPluralRules("ja-JP"));
  // The start of a listed code such as "da" is not enough; the whole language part has to match.
  EXPECT_FALSE(HasPluralRules("d"));
}

}  // namespace
}  // namespace base
