// The host's configured locale as users meet it: help headings, usage errors and the login message
// in German and Japanese, and the English sentence ids that stay English there.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/fake_service.h"
#include "tests/support/host_config.h"
#include "tests/support/process_runner.h"

namespace support {
namespace {

class LocaleTest : public ::testing::Test {
 protected:
  RunResult Run(const std::string& locale, const std::vector<std::string>& args,
                HostConfig config = SignedIn(),
                const std::string& server_url = "http://127.0.0.1:9") {  // not reached unless given
    config.locale = locale;
    WriteHostConfig(home_.path(), config);
    auto env = MinimalEnvironment(home_.path());
    env["VORERADADOZO_CONFIG_HOME"] = home_.path();
    env["ORBITRA_SERVER_URL"] = server_url;
    return RunOrbitra(args, env);
  }

  TempDir home_;
};

TEST_F(LocaleTest, ApplicationHelpHeadingsFollowTheLocale) {
  const std::string commands = "   workspace\t ";
  struct Case {
    std::string locale;
    std::string start;
    std::string more_information;
  };
  const Case cases[] = {
      {"de_DE",
       "NAME:\n   voreradadozo orbitra - Torvane Cloud Orbitra-Plug-in\n\n"
       "VERWENDUNG:\n   voreradadozo orbitra command [arguments...] [options...]\n\n"
       "BEFEHLE:\n" +
           commands + "Arbeitsbereiche erstellen und verwalten.",
       "Geben Sie 'voreradadozo orbitra help [command]' ein, um weitere Informationen zu einem "
       "Befehl zu erhalten.\n\n"},
      {"ja_JP",
       "名前:\n   voreradadozo orbitra - Torvane Cloud Orbitra プラグイン\n\n"
       "使用法:\n   voreradadozo orbitra command [arguments...] [options...]\n\n"
       "コマンド:\n" +
           commands + "ワークスペースを作成および管理します。",
       "コマンドについて詳しくは、'voreradadozo orbitra help [command]' と入力してください。\n\n"},
  };
  for (const Case& c : cases) {
    const RunResult r = Run(c.locale, {});
    EXPECT_EQ(r.out.compare(0, c.start.size(), c.start), 0) << c.locale << "\n" << r.out;
    ASSERT_GE(r.out.size(), c.more_information.size()) << c.locale;
    EXPECT_EQ(r.out.substr(r.out.size() - c.more_information.size()), c.more_information)
        << c.locale << "\n"
        << r.out;
    EXPECT_EQ(r.err, "") << c.locale;
    EXPECT_EQ(r.exit_code, 0) << c.locale;
  }
}

TEST_F(LocaleTest, UsageErrorAndCommandHelpFollowTheLocale) {
  struct Case {
    std::string locale;
    std::string out;
  };
  const Case cases[] = {
      {"de_DE",
       "Falsche Verwendung. Überprüfen Sie die Befehlssyntax und wiederholen Sie die Anforderung.\n"
       "NAME:\n   version - Versionsinformationen zur Torvane Cloud Orbitra-CLI anzeigen.\n\n"
       "VERWENDUNG:\n   tc orbitra version [--output OUTPUT][--json]\n\n"
       "OPTIONEN:\n"
       "   --json, -j\t[Veraltet] Gibt die Ausgabe als JSON aus. Verwenden Sie stattdessen "
       "--output JSON\n"
       "   --output value, -o value\tAusgabeformat angeben; nur 'JSON' wird unterstützt\n\n"},
      {"ja_JP",
       "使用法が正しくありません。コマンドの構文を確認して、要求を再試行してください。\n"
       "名前:\n   version - Torvane Cloud Orbitra CLI のバージョン情報を表示します。\n\n"
       "使用法:\n   tc orbitra version [--output OUTPUT][--json]\n\n"
       "オプション:\n"
       "   --json, -j\t[非推奨] 出力を JSON として表示します。代わりに --output JSON "
       "を使用してください\n"
       "   --output value, -o value\t出力形式を指定します。'JSON' のみサポートされます\n\n"},
  };
  for (const Case& c : cases) {
    const RunResult r = Run(c.locale, {"version", "--nosuch"});
    EXPECT_EQ(r.out, c.out) << c.locale;
    EXPECT_EQ(r.err, "") << c.locale;
    EXPECT_EQ(r.exit_code, 1) << c.locale;
  }
}

TEST_F(LocaleTest, NotLoggedInMessageFollowsTheLocale) {
  HostConfig logged_out = SignedIn();
  logged_out.iam_token.clear();
  logged_out.iam_refresh_token.clear();
  struct Case {
    std::string locale;
    std::string out;
  };
  const Case cases[] = {
      {"de_DE",
       "Sie sind nicht angemeldet. Verwenden Sie `voreradadozo login`, um sich beim Cloud-Server "
       "anzumelden.\n"},
      {"ja_JP",
       "ログインしていません。`voreradadozo login` を使用して Cloud "
       "サーバーにログインしてください。\n"},
  };
  for (const Case& c : cases) {
    const RunResult r = Run(c.locale, {"workspace", "list"}, logged_out);
    EXPECT_EQ(r.out, c.out) << c.locale;
    EXPECT_EQ(r.exit_code, 1) << c.locale;
  }
}

TEST_F(LocaleTest, EnglishSentenceIdsStayEnglishInTranslatedLocales) {
  // The inventory description is an English-sentence id that only en_US holds.
  const RunResult r = Run("de_DE", {});
  EXPECT_NE(r.out.find("   inventory\t Create and manage Orbitra Inventories. Inventory let you "
                       "define host group that can contain INI or Resource Query id's\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.exit_code, 0);
}

// Terminal columns of a line's text as this test's data uses them: ASCII is one column wide, the
// kana, kanji and full-width forms it holds are two.
std::size_t Columns(const std::string& text) {
  std::size_t columns = 0;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    columns += length >= 3 ? 2 : 1;
    i += length;
  }
  return columns;
}

// The column at which each cell of a table line starts; cells are parted by three or more blanks.
std::vector<std::size_t> CellStarts(const std::string& line) {
  std::vector<std::size_t> starts;
  std::size_t at = 0;
  while (at < line.size()) {
    starts.push_back(Columns(line.substr(0, at)));
    const std::size_t gap = line.find("   ", at);
    if (gap == std::string::npos) break;
    at = line.find_first_not_of(' ', gap);
    if (at == std::string::npos) break;
  }
  return starts;
}

TEST_F(LocaleTest, JapaneseTableColumnsLineUpByDisplayWidth) {
  FakeService service;
  service.Route(
      "GET", "/v1/workspaces",
      JsonReply(
          200,
          R"({"offset":0,"limit":200,"count":3,"workspaces":[)"
          R"({"id":"ws-1","name":"本番環境","description":"本番用のワークスペース","status":"ACTIVE"},)"
          R"({"id":"ws-22","name":"qa","description":"検証","status":"INACTIVE"},)"
          R"({"id":"ws-333","name":"開発ｄｅｖ","description":"dev","status":"ACTIVE"}]})"));
  const RunResult r = Run("ja_JP", {"workspace", "list"}, SignedIn(), service.BaseUrl());
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;

  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = r.out.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(r.out.substr(start, end - start));
  }
  ASSERT_GE(lines.size(), 4u) << r.out;
  // The headings are Japanese, so they too are measured in double-width columns.
  EXPECT_EQ(lines[0].rfind("名前", 0), 0u) << lines[0];
  const std::vector<std::size_t> heading = CellStarts(lines[0]);
  ASSERT_EQ(heading.size(), 5u) << lines[0];
  for (std::size_t row = 1; row <= 3; ++row) {
    EXPECT_EQ(CellStarts(lines[row]), heading) << r.out;
  }
  // The widest name sets the second column: 10 columns of "開発ｄｅｖ" plus the three-blank gap.
  EXPECT_EQ(heading[1], 13u) << r.out;
  EXPECT_TRUE(r.out.ends_with("OK\n")) << r.out;
}

// LC_ALL decides over LANG for the texts and the cell widths alike: with LC_ALL=C the texts are
// English and characters of ambiguous width (é, ±) take one cell, so the rows stay under their
// headings.
TEST_F(LocaleTest, LcAllCDecidesOverLangForTextsAndWidths) {
  FakeService service;
  service.Route(
      "GET", "/v1/workspaces",
      JsonReply(200, R"({"offset":0,"limit":200,"count":2,"workspaces":[)"
                     R"({"id":"ws-1","name":"café±","description":"d","status":"ACTIVE"},)"
                     R"({"id":"ws-22","name":"qa","description":"e","status":"ACTIVE"}]})"));
  WriteHostConfig(home_.path(), SignedIn());
  auto env = MinimalEnvironment(home_.path());
  env["VORERADADOZO_CONFIG_HOME"] = home_.path();
  env["ORBITRA_SERVER_URL"] = service.BaseUrl();
  env["LC_ALL"] = "C";
  env["LANG"] = "ja_JP.UTF-8";
  const RunResult r = RunOrbitra({"workspace", "list"}, env);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;

  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = r.out.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(r.out.substr(start, end - start));
  }
  ASSERT_GE(lines.size(), 3u) << r.out;
  EXPECT_EQ(lines[0].rfind("Name", 0), 0u) << lines[0];
  const std::vector<std::size_t> heading = CellStarts(lines[0]);
  for (std::size_t row = 1; row <= 2; ++row) EXPECT_EQ(CellStarts(lines[row]), heading) << r.out;
  EXPECT_TRUE(r.out.ends_with("OK\n")) << r.out;
}

// The display width's own setting decides how many cells an ambiguous-width character (Greek
// alpha to epsilon here) takes, over the locale; unset or empty, the locale decides. The shorter
// name's filler shows the name column's width: five cells, or ten.
TEST_F(LocaleTest, EastAsianWidthSettingDecidesThePaddingOfAmbiguousCharacters) {
  FakeService service;
  service.Route(
      "GET", "/v1/workspaces",
      JsonReply(200, R"({"offset":0,"limit":200,"count":2,"workspaces":[)"
                     R"({"id":"ws-1","name":"αβγδε","description":"d","status":"ACTIVE"},)"
                     R"({"id":"ws-22","name":"qa","description":"e","status":"ACTIVE"}]})"));
  WriteHostConfig(home_.path(), SignedIn());
  struct Case {
    std::map<std::string, std::string> variables;
    int name_cells;
  };
  const Case cases[] = {
      {{{"EAST_ASIAN_WIDTH", "1"}, {"LANG", "C"}}, 10},
      {{{"EAST_ASIAN_WIDTH", "0"}, {"LANG", "ja_JP.UTF-8"}}, 5},
      {{{"EAST_ASIAN_WIDTH", ""}, {"LANG", "ja_JP.UTF-8"}}, 10},
      {{{"EAST_ASIAN_WIDTH", ""}, {"LANG", "C"}}, 5},
  };
  for (const Case& c : cases) {
    auto env = ServiceEnvironment(home_.path(), service.BaseUrl());
    for (const auto& [name, value] : c.variables) env[name] = value;
    const RunResult r = RunOrbitra({"workspace", "list"}, env);
    const std::string row = testing::PrintToString(c.variables);
    ASSERT_EQ(r.exit_code, 0) << row << r.out << r.err;
    const std::string qa =
        "\nqa" + std::string(static_cast<size_t>(c.name_cells - 2) + 3, ' ') + "ws-22   ";
    EXPECT_NE(r.out.find(qa), std::string::npos) << row << "\n" << r.out;
  }
}

}  // namespace
}  // namespace support
