/*
 * Checks the core store through a real file in a temporary directory: what a save leaves in the
 * file, what the getters answer and which errors reach the handler. One test drives CoreDocument
 * alone, to compare its errors with those of the parser. Several tests depend on the order of
 * saves, because a raw save keeps unknown keys only until the first record save.
 */
#include "runtime/configuration/core_config/core_store.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/support/host_config.h"

namespace runtime::configuration::core_config {
namespace {

// A core store over `config.json` in a temporary directory, recording what reaches its handler.
class CoreStore : public ::testing::Test {
 protected:
  std::string Path() const { return dir_.Join("config.json"); }
  void WriteFile(const std::string& bytes) { support::WriteFile(Path(), bytes); }
  std::string File() const { return support::ReadFile(Path()); }
  // Builds the store at the first call and returns the same one afterwards. A test can therefore
  // write its file first, and later calls see the state left by earlier ones.
  CoreConfigStore& Store() {
    if (!store_) {
      store_ = std::make_unique<CoreConfigStore>(
          std::make_shared<DiskPersistor>(Path()),
          [this](const base::Error& e) { errors_.push_back(e.Message()); });
    }
    return *store_;
  }

  support::TempDir dir_;
  std::unique_ptr<CoreConfigStore> store_;
  std::vector<std::string> errors_;
};

// The value of `x` is larger than a signed 64-bit integer can hold and would lose digits as a
// double, so it shows that numbers survive exactly. `-0e0` and `-0` both keep their sign.
TEST_F(CoreStore, SaveRawKeepsUnknownKeysAndTheHostsVersionSortedAtEveryLevel) {
  WriteFile(
      R"({"SDKVersion":"0.1.0","Zeta":{"b":1,"a":[{"y":2,"x":12345678901234567890,"w":-0e0}]},)"
      R"("IAMToken":"old","Big":1.5e300,"Z":-0})");
  Store().SetIAMToken("Bearer new");
  EXPECT_EQ(File(), R"({
  "Big": 1.5e+300,
  "IAMToken": "Bearer new",
  "SDKVersion": "0.1.0",
  "Z": -0,
  "Zeta": {
    "a": [
      {
        "w": -0,
        "x": 12345678901234567890,
        "y": 2
      }
    ],
    "b": 1
  }
})");
  // A raw save does not stamp the running version, so the one from the file remains in the record
  // too.
  EXPECT_EQ(Store().SDKVersion(), "0.1.0");
  EXPECT_TRUE(errors_.empty());
}

// The three setters run in a fixed order: a raw save that keeps `Extra`, a record save that drops
// it, and a raw save that cannot bring it back.
TEST_F(CoreStore, RecordSaveDropsUnknownKeysForTheRestOfTheProcess) {
  WriteFile(R"({"Extra":true,"Locale":"de_DE"})");
  Store().SetIAMToken("t1");
  EXPECT_NE(File().find("\"Extra\""), std::string::npos);
  Store().SetTrace("true");
  EXPECT_EQ(File().find("\"Extra\""), std::string::npos);
  // This is the version of the running runtime, stamped by the record save, so the expected text
  // changes with it.
  EXPECT_NE(File().find("  \"SDKVersion\": \"0.3.0\",\n"), std::string::npos);
  EXPECT_NE(File().find("  \"Locale\": \"de_DE\",\n"), std::string::npos);
  // This raw save works on the map rebuilt from the record, no longer on the text that was loaded.
  Store().SetIAMRefreshToken("r1");
  EXPECT_EQ(File().find("\"Extra\""), std::string::npos);
  EXPECT_NE(File().find("  \"PluginRepos\": [],\n"),
            std::string::npos);  // the generic form's empty list
  EXPECT_EQ(Store().SDKVersion(), "0.3.0");
}

TEST_F(CoreStore, TokenSavesOnAMissingFileWriteOnlyTheirKeys) {
  EXPECT_FALSE(Store().IsLoggedIn());  // creates the zero document
  Store().SetIAMToken("Bearer a");
  Store().SetIAMRefreshToken("r");
  // The zero document written for the missing file does not enter the raw map, so only the two
  // saved keys appear, sorted by name.
  EXPECT_EQ(File(), "{\n  \"IAMRefreshToken\": \"r\",\n  \"IAMToken\": \"Bearer a\"\n}");
}

// A `null` document loads without filling a member, and its raw map starts as an empty object.
TEST_F(CoreStore, NullDocumentLoadsAsTheZeroRecord) {
  WriteFile("null");
  EXPECT_EQ(Store().APIEndpoint(), "");
  Store().SetIAMToken("x");
  EXPECT_EQ(File(), "{\n  \"IAMToken\": \"x\"\n}");
}

// `Region` follows the bad `HTTPTimeout` in the text and is still filled, so decoding goes on past
// a wrong type.
TEST_F(CoreStore, KeysMatchIgnoringCaseAndAWrongTypeFillsTheRest) {
  WriteFile(R"({"locale":"fr_FR","HTTPTimeout":"slow","Region":"eu-de","RegionID":"r1"})");
  EXPECT_EQ(Store().Locale(), "fr_FR");
  EXPECT_EQ(Store().CurrentRegion(), (models::Region{"r1", "eu-de"}));
  // Two getters ran but only one error came, since the load is not repeated.
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("HTTPTimeout"), std::string::npos) << errors_[0];
}

// SetLocale is a record save and SetIAMToken a raw save; after a failed load both are refused.
TEST_F(CoreStore, AFileThatFailedToLoadIsNeverWrittenOver) {
  WriteFile("{broken");
  Store().SetLocale("de_DE");
  Store().SetIAMToken("t");
  EXPECT_EQ(File(), "{broken");
  EXPECT_EQ(errors_.size(), 3u);  // the load, then each refused save
}

TEST(CoreDocument, TextThatIsNotJsonFailsAsParsingItDoesAndChangesNothing) {
  // The texts cover an object and an array cut short, an empty text, a bad escape, a broken
  // surrogate pair, a second document after the first, a bare control character in a string and an
  // incomplete literal.
  for (const char* text :
       {"{broken", "", "[1,", R"({"Locale":"a\x"})", R"({"Locale":"\ud800\u12"})",
        R"({"Locale":"de_DE"} {})", "{\"Locale\":\"\x01\"}", "nul"}) {
    CoreDocument doc;
    doc.data.Locale = "kept";
    const base::Error error = doc.Unmarshal(text);
    auto parsed = base::ParseJson(text);
    ASSERT_FALSE(parsed.ok()) << text;
    // Unmarshal finds these errors with its own syntax pass, so the messages are compared to keep
    // the two paths alike.
    EXPECT_EQ(error.Message(), parsed.error().Message()) << text;
    EXPECT_EQ(doc.data.Locale, "kept") << text;
    EXPECT_TRUE(doc.raw.empty()) << text;
  }
}

TEST_F(CoreStore, GettersFollowTheirRules) {
  WriteFile(R"({"Region":"","RegionID":"r","ResourceGroup":{"GUID":"g"},"Account":{"GUID":"a"},
               "IAMToken":"Bearer )" +
            support::MakeJwt(nlohmann::ordered_json{{"sub", "s-1"}}) + R"("})");
  // A region counts by its name; the ID alone is not enough.
  EXPECT_FALSE(Store().HasTargetedRegion());
  // A resource group needs both a GUID and a name, while the account below needs only its GUID.
  EXPECT_FALSE(Store().HasTargetedResourceGroup());
  EXPECT_TRUE(Store().HasTargetedAccount());
  // The token carries only a subject, so the display text falls back to it and the e-mail stays
  // empty.
  EXPECT_EQ(Store().UserDisplayText(), "s-1");
  EXPECT_EQ(Store().UserEmail(), "");
}

TEST_F(CoreStore, PluginReposMatchByCaseFoldingAndRemoveTheFirst) {
  Store().SetPluginRepo({"Repo", "https://one.example"});
  Store().SetPluginRepo({"REPO", "https://two.example"});
  // Both names match "rEpO", and the one added first wins.
  EXPECT_EQ(Store().PluginRepo("rEpO").first.URL, "https://one.example");
  EXPECT_FALSE(Store().PluginRepo("other").second);
  Store().UnsetPluginRepo("repo");
  ASSERT_EQ(Store().PluginRepos().size(), 1u);
  EXPECT_EQ(Store().PluginRepos()[0].URL, "https://two.example");
}

TEST_F(CoreStore, ClearSessionAndUnsetAPIKeepWhatTheyDoNotOwn) {
  Store().SetAPIEndpoint("https://api.example");
  Store().SetRegion({"r", "us-south"});
  Store().SetIAMToken("t");
  Store().SetAccount({"a", "n", "o"});
  Store().UnsetAPI();
  EXPECT_EQ(Store().IAMToken(), "t");
  EXPECT_EQ(Store().CurrentAccount().GUID, "a");
  EXPECT_EQ(Store().APIEndpoint(), "");
  // UnsetAPI emptied the endpoint, so it is set again to show that ClearSession leaves it alone.
  Store().SetAPIEndpoint("https://api.example");
  Store().ClearSession();
  EXPECT_EQ(Store().IAMToken(), "");
  EXPECT_EQ(Store().CurrentAccount(), models::Account{});
  EXPECT_EQ(Store().APIEndpoint(), "https://api.example");
}

// Four threads read while four others save 20 times each, all starting on a store that has not
// loaded yet.
TEST_F(CoreStore, ConcurrentFirstOperationsLoadOnceAndEverySaveIsWhole) {
  WriteFile(R"({"Locale":"it_IT"})");
  CoreConfigStore& store = Store();  // built, not loaded
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&store, i] {
      for (int j = 0; j < 20; ++j) {
        if (i % 2 == 0) {
          EXPECT_EQ(store.Locale(), "it_IT");
        } else {
          // Each write has its own value, such as 307 for thread 3 at step 7, so the last
          // comparison can tell one save from another.
          store.SetTrace(std::to_string(i * 100 + j));
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_TRUE(errors_.empty());
  // The store loads its file only once, so a separate document is needed to see what is really on
  // disk.
  CoreDocument reread;
  EXPECT_TRUE(reread.Unmarshal(File()).ok());
  EXPECT_EQ(reread.data.Locale, "it_IT");
  // The trace in the file equals the one in memory only if saves reach the file in the order in
  // which the record changed.
  EXPECT_EQ(reread.data.Trace, Store().Trace());
}

}  // namespace
}  // namespace runtime::configuration::core_config
