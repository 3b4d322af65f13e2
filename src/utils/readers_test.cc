/*
 * Tests the file and stream readers, the check of template types and, at most length, the rules
 * for reading JSON into records. For those rules, small record types with preset values are filled
 * from one input along several paths, and each result is reduced to an Outcome, so that records
 * and failures can be compared as text. The expected message is written down once per input, and
 * the other paths are measured against the first.
 */
#include "utils/readers.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "base/memory/no_destructor.h"
#include "base/records/record.h"
#include "i18n/i18n.h"
#include "runtime/common/rest/rest.h"
#include "tests/support/host_config.h"

namespace utils {
namespace {

TEST(FileReader, ReadsWholeFilesAndNamesWhatCannotBeRead) {
  support::TempDir dir;
  support::WriteFile(dir.Join("payload.json"), "{\"name\": \"ws\"}\n");
  support::WriteFile(dir.Join("sub/inner.txt"), "inner");
  // The cases cover a plain file, a path with doubled slashes and dots, a missing file, a
  // directory and an empty path, which ends the message after the colon.
  struct Case {
    std::string path, content, error;
  } cases[] = {
      {dir.Join("payload.json"), "{\"name\": \"ws\"}\n", ""},
      {dir.path() + "//sub/./../sub/inner.txt", "inner", ""},
      {dir.Join("missing.json"), "", "No such file or directory: " + dir.Join("missing.json")},
      {dir.Join("sub"), "", i18n::T("not_a_file")},
      {"", "", "No such file or directory: "},
  };
  for (const Case& c : cases) {
    base::Result<std::string> read = FileReader(c.path);
    // Both sides are checked in every case: a success has an empty error message, and a failure
    // gives an empty text.
    EXPECT_EQ(read.error().Message(), c.error) << c.path;
    EXPECT_EQ(*read, c.content) << c.path;
    EXPECT_EQ(ReadStringFromFile(c.path).error().Message(), c.error) << c.path;
  }
}

// Blanks around the value are fine, but a second value or stray text after it is an error, and so
// is an empty input.
TEST(UnmarshalReader, DecodesExactlyOneJsonValue) {
  struct Case {
    std::string text;
    bool ok;
  } cases[] = {
      {" {\"a\": [1, 2]} \n", true},
      {"{\"a\": 1} x", false},
      {"{\"a\": 1}{}", false},
      {"", false},
  };
  for (const Case& c : cases) {
    base::Json value;
    std::istringstream in(c.text);
    EXPECT_EQ(UnmarshalReader(in, value).ok(), c.ok) << c.text;
  }
  base::Json value;
  // This call takes the overload for text in memory; the loop above went through the stream.
  ASSERT_TRUE(UnmarshalReader(std::string_view("{\"a\": [1, 2]}"), value).ok());
  EXPECT_EQ(value["a"][1], 2);
}

struct RuleRepo {
  std::string URL;
  static const base::Record<RuleRepo>& Describe() {
    // Built at the first call and never destroyed, so the returned reference stays valid until the
    // program ends.
    static const base::NoDestructor<base::Record<RuleRepo>> record(
        "RuleRepo", {base::Always("url", &RuleRepo::URL)});
    return *record;
  }
};

// Members with values of their own, so that what a reading leaves alone shows.
struct Rule {
  // An input without a name must leave this value, so a path that resets absent members gives a
  // different record.
  std::string Name = "before";
  std::int32_t Count = 7;
  double Score = 0.5;
  std::optional<std::string> Note = "kept";
  base::List<std::string> Tags = {"t"};
  RuleRepo Repo;
  base::Json Any;
  static const base::Record<Rule>& Describe() {
    static const base::NoDestructor<base::Record<Rule>> record(
        "Rule", {
                    base::Always("name", &Rule::Name),
                    base::Always("count", &Rule::Count),
                    base::Always("score", &Rule::Score),
                    base::Always("note", &Rule::Note),
                    base::Always("tags", &Rule::Tags),
                    base::Always("repo", &Rule::Repo),
                    base::Always("any", &Rule::Any),
                });
    return *record;
  }
};

// Wraps rules in a list, the way a reply brings them as a page.
struct RulePage {
  base::List<Rule> Items;
  static const base::Record<RulePage>& Describe() {
    static const base::NoDestructor<base::Record<RulePage>> record(
        "RulePage", {base::Always("items", &RulePage::Items)});
    return *record;
  }
};

// What one reading path made of an input: the record as JSON, or the failure.
struct Outcome {
  std::string record;
  std::string error;        // the whole message
  std::string found_field;  // a decoding failure's parts that do not depend on the way to it
};

// Encodes the rule even when reading failed, so that what a failed read had already filled in is
// compared as well.
Outcome OutcomeOf(const Rule& rule, const base::Error& err) {
  Outcome o{*base::EncodeJson(rule), err.Message(), ""};
  // Other failures, such as broken syntax, are not of this type and leave found_field empty.
  if (const auto* d = err.As<base::JsonDecodeError>()) {
    // Leaves out the path to the field, which is longer when the rule sits inside a page.
    o.found_field = d->found() + " " + d->record() + "." + d->field() + " " + d->kind();
  }
  return o;
}

// The reading rules, run through every path that reads records: a file the user names, a reply
// of the service, an item of a list page, and a free value read again (configuration values and
// the typed client's properties). Each path must make the same record or the same failure.
TEST(ReadingRules, EveryPathReadsAlike) {
  // An empty error means that the input must be read. For repeated keys the text "x" for count is
  // no failure, because a 3 follows it. 2147483648 is one more than a 32-bit integer holds.
  // Offsets count from 0: in the input with the trailing comma, the comma is at 11 and the brace
  // at 12.
  struct Case {
    std::string input, error;
  } cases[] = {
      {R"({"name":"exact","count":1})", ""},
      {R"({"NAME":"folded","Count":2})", ""},
      {R"({"unknown":{"deep":[1,{"x":null}]},"name":"a"})", ""},
      {R"({"name":null,"count":null,"note":null,"tags":null,"repo":null})", ""},
      {R"({"count":1.0})",
       "cannot read the number 1 into Rule.count, an integer without a fraction or exponent"},
      {R"({"count":2147483648})",
       "cannot read the number 2147483648 into Rule.count, an integer from -2147483648 to "
       "2147483647"},
      {R"({"count":"x","count":3,"name":"dup","name":"later"})", ""},
      {R"({"name":5,"count":2,"repo":{"url":"u"}})",
       "cannot read a number into Rule.name, a string"},
      {R"({"repo":{"url":1},"tags":["a"]})",
       "cannot read a number into RuleRepo.url (Rule.repo.url), a string"},
      {R"({"any":{"b":1,"a":[1.5,12345678901234567890123,-0.0]},"score":-0.0})", ""},
      {R"({"score":1e400})",
       "cannot read the number 1e400 into Rule.score, a number in the range of a double"},
      {R"({"name":"a\u00e4\ud83d\ude00\n","tags":[]})", ""},
      {R"({"name":"a",})",
       "unexpected character '}' at offset 12, expecting a key in double quotes"},
      {R"({"name":"a"} x)", "unexpected character 'x' at offset 13, after the end of the value"},
  };
  namespace rest = runtime::common::rest;
  for (const Case& c : cases) {
    // A new Rule for each path, so that nothing from an earlier read can hide a difference.
    Rule file;
    // The rule is passed by reference and the read is finished before OutcomeOf runs, so the
    // encoded record is the one after the read.
    const Outcome from_file = OutcomeOf(file, UnmarshalReader(std::string_view(c.input), file));
    EXPECT_EQ(from_file.error, c.error) << c.input;

    // Parsing alone finds broken syntax, and must report it in the same words as the read above.
    base::Result<base::Json> parsed = base::ParseJson(c.input);
    if (!parsed.ok()) {
      EXPECT_EQ(parsed.error().Message(), c.error) << c.input;
      continue;  // a reply reads its first value only; a page holds no broken item
    }
    Rule reply;
    base::Error reply_err = rest::Destination::Into(&reply).Take(c.input, true);
    const Outcome from_reply = OutcomeOf(reply, reply_err);
    EXPECT_EQ(from_reply.record, from_file.record) << c.input;
    EXPECT_EQ(from_reply.error, from_file.error) << c.input;

    RulePage page;
    // The same input becomes the single item of a page, so a failure lies one level deeper than in
    // the other paths.
    base::Error page_err =
        rest::Destination::Into(&page).Take(R"({"items":[)" + c.input + "]}", true);
    // The item must be there even when reading it failed, since the next lines use it.
    ASSERT_EQ(page.Items.size(), 1u) << c.input;
    const Outcome from_page = OutcomeOf(page.Items[0], page_err);
    EXPECT_EQ(from_page.record, from_file.record) << c.input;
    // Whole messages would differ by the path through the page, so only the found kind, record,
    // field and expected kind are compared.
    EXPECT_EQ(from_page.found_field, from_file.found_field) << c.input;
    EXPECT_EQ(page_err.ok(), c.error.empty()) << c.input;

    Rule value;
    // Starts from the value parsed above and not from text, so the parsed form must keep what the
    // messages need, such as the digits of a number that is too large.
    const Outcome from_value = OutcomeOf(value, base::DecodeJsonValue(*parsed, value));
    EXPECT_EQ(from_value.record, from_file.record) << c.input;
    EXPECT_EQ(from_value.error, from_file.error) << c.input;
  }
}

// " Terraform_V0.13.4" with its blanks is accepted after trimming and lowering. "xterraform_v0.12"
// contains the word but fails, because the pattern must match the whole text.
TEST(IsValidOrbitraType, AcceptsTerraformElevenToThirteen) {
  struct Case {
    std::string type;
    bool valid;
  } cases[] = {
      {"terraform_v0.12", true},      {" Terraform_V0.13.4\t", true},
      {"terraform_v0.11.0", true},    {"terraform_v0.14", false},
      {"terraform_v1.0", false},      {"terraform_v0.12.", false},
      {"terraform", false},           {"", false},
      {"terraform_v0.123", false},    {"xterraform_v0.12", false},
      {"terraform_v0.12.1.2", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidOrbitraType(c.type), c.valid) << c.type;
}

}  // namespace
}  // namespace utils
