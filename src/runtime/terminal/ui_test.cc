/*
 * Drives the terminal UI over string streams and compares the exact bytes written, the values
 * stored and the errors returned. `WithInput` loads the answers and builds a fresh UI on the
 * shared streams, after which a test asks its question and looks at `out_` and `err_`. Output
 * piles up there until a test empties it, so the loops clear it before each case. The colour
 * switch is process-wide state that changes the expected bytes; the fixture puts it back after
 * each test.
 */
#include "runtime/terminal/ui.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <sstream>
#include <string>

#include "runtime/terminal/color.h"

namespace runtime::terminal {
namespace {

// The value a std::any holds, as text, for the kinds these tests put in one.
std::string HeldText(const std::any& value) {
  // The pointer form of `any_cast` gives null unless the held type matches exactly, so the order
  // of these checks does not matter. The text alone does not tell kinds apart: an `int64_t` 8 and
  // an `unsigned` 8 both give "8", so types have to be compared separately.
  if (const auto* b = std::any_cast<bool>(&value)) return *b ? "true" : "false";
  // `to_string` takes the small integer as a number; streaming an `int8_t` would print a
  // character.
  if (const auto* i = std::any_cast<int8_t>(&value)) return std::to_string(*i);
  if (const auto* i = std::any_cast<int64_t>(&value)) return std::to_string(*i);
  if (const auto* u = std::any_cast<unsigned>(&value)) return std::to_string(*u);
  if (const auto* f = std::any_cast<float>(&value)) return std::to_string(*f);
  if (const auto* d = std::any_cast<double>(&value)) return std::to_string(*d);
  if (const auto* s = std::any_cast<std::string>(&value)) return *s;
  return "?";
}

class UITest : public ::testing::Test {
 protected:
  // Saves the switch without setting it: a test whose output depends on colours sets it itself.
  void SetUp() override { saved_ = ColorSwitch(); }
  void TearDown() override { SetColorSwitch(saved_); }

  // Replaces the UI, so a reference from an earlier call is no longer valid after this one. Output
  // already written stays in `out_` and `err_`.
  UI& WithInput(const std::string& input) {
    in_.str(input);
    // A read that reached the end leaves its flags on the stream, and `str` does not reset them;
    // without this the next question would fail at once.
    in_.clear();
    ui_ = NewUI(in_, out_, err_);
    return *ui_;
  }

  std::istringstream in_;
  std::ostringstream out_;
  std::ostringstream err_;
  // Declared after the streams because it keeps references to them: they exist before it is built
  // and are still there when it is destroyed.
  std::unique_ptr<UI> ui_ = NewUI(in_, out_, err_);
  bool saved_ = false;
};

TEST_F(UITest, MessagesWriteTheirExactBytes) {
  struct Case {
    bool colors;
    std::function<void(UI&)> call;
    const char* out;
    const char* err;
  };
  // Without arguments `Say` and `Failed` keep "100% done" and "50% failed" as they are, while
  // `Warn` formats in any case and needs "100%% sure". `Say` adds its line feed even to a text
  // that already ends in one.
  const Case cases[] = {
      {true, [](UI& ui) { ui.Say("100% done"); }, "100% done\n", ""},
      {true,
       [](UI& ui) {
         ui.Say("%d%% of %s", {50, "ws"});
       },
       "50% of ws\n", ""},
      {true, [](UI& ui) { ui.Say("ends\n"); }, "ends\n\n", ""},
      {true, [](UI& ui) { ui.Ok(); }, "\x1B[32;1mOK\x1B[0m\n", ""},
      {false, [](UI& ui) { ui.Ok(); }, "OK\n", ""},
      {true, [](UI& ui) { ui.Warn("careful %s", {"now"}); }, "\x1B[35;1mcareful now\x1B[0m\n", ""},
      {true, [](UI& ui) { ui.Warn("100%% sure"); }, "\x1B[35;1m100% sure\x1B[0m\n", ""},
      {true, [](UI& ui) { ui.Failed("could not %s", {"delete"}); }, "",
       "\x1B[31;1mFAILED\x1B[0m\ncould not delete\n\n"},
      {false, [](UI& ui) { ui.Failed("50% failed"); }, "", "FAILED\n50% failed\n\n"},
  };
  for (const Case& c : cases) {
    out_.str("");
    err_.str("");
    // Set for each case, since colour codes are part of the bytes compared.
    SetColorSwitch(c.colors);
    c.call(*ui_);
    EXPECT_EQ(out_.str(), c.out);
    EXPECT_EQ(err_.str(), c.err);
  }
}

TEST_F(UITest, WriterIsTheOutput) {
  ui_->Writer() << "help";
  EXPECT_EQ(out_.str(), "help");
}

TEST_F(UITest, YesNoQuestionsReadTheirAnswers) {
  SetColorSwitch(false);
  struct Case {
    const char* input;
    bool answer;
  };
  // Case and surrounding blanks do not matter, a carriage return before the line feed is dropped,
  // and an empty line keeps the starting value false.
  const Case cases[] = {
      {"yes\n", true}, {"Y\n", true},   {" y \n", true}, {"no\n", false}, {"n\n", false},
      {"\n", false},   {"y\r\n", true}, {"y", true},  // the last answer line counts without its
                                                      // line feed
  };
  for (const Case& c : cases) {
    bool yn = false;
    out_.str("");
    base::Error e =
        WithInput(c.input).Prompt("Do you really want to delete the workspace ws1?").Resolve(&yn);
    EXPECT_TRUE(e.ok()) << c.input << ": " << e.Message();
    EXPECT_EQ(yn, c.answer) << c.input;
  }
  // The output was emptied before each case, so this is the last one alone: "y" without a line
  // feed, echoed with one. The capital N in the hint shows the starting value false.
  EXPECT_EQ(out_.str(), "Do you really want to delete the workspace ws1? [y/N]> y\n");
}

TEST_F(UITest, InvalidAnswerIsReportedAndTheQuestionAskedAgain) {
  SetColorSwitch(true);
  bool yn = false;
  ASSERT_TRUE(WithInput("maybe\nyes\n").Prompt("Delete?").Resolve(&yn).ok());
  EXPECT_TRUE(yn);
  // With colours on, only the ">" of the prompt is coloured, not the blank after it.
  const std::string marker = "\x1B[36;1m>\x1B[0m ";
  EXPECT_EQ(out_.str(), "Delete? [y/N]" + marker + "maybe\n" +
                            "\x1B[31;1mPlease enter 'y', 'n', 'yes' or 'no'.\x1B[0m\n" +
                            "Delete? [y/N]" + marker + "yes\n");
}

TEST_F(UITest, EndOfInputEndsThePrompt) {
  SetColorSwitch(false);
  // Starts as true so that the test can tell an untouched value from one reset to false; the hint
  // becomes [Y/n] for the same reason.
  bool yn = true;
  base::Error e = WithInput("").Prompt("Delete?").Resolve(&yn);
  EXPECT_EQ(e.Message(), "Could not read from input: EOF");
  EXPECT_TRUE(yn);
  EXPECT_EQ(out_.str(), "Delete? [Y/n]> \n");
}

TEST_F(UITest, ReadyMadeQuestions) {
  SetColorSwitch(false);
  {
    // An empty answer is accepted and gives an empty text. The default is hidden, so the question
    // has no "()" after it.
    auto answer = WithInput("\n").Ask("Enter %s", {"id"});
    EXPECT_TRUE(answer.ok());
    EXPECT_EQ(*answer, "");
    EXPECT_EQ(out_.str(), "Enter id> \n");
  }
  {
    out_.str("");
    // The valid "y" on the second line is not used: the first bad answer ends the question with an
    // error, and the value stays at the default false.
    auto yn = WithInput("maybe\ny\n").Confirm("Sure?");
    EXPECT_TRUE(IsInputError(yn.error(), ErrInputNotBool()));
    EXPECT_EQ(yn.error().Message(), "input must be 'y', 'n', 'yes' or 'no'");
    EXPECT_FALSE(*yn);
    EXPECT_EQ(out_.str(), "Sure?> maybe\n");
  }
  {
    out_.str("");
    auto yn = WithInput("\n").ConfirmWithDefault(true, "Sure?");
    EXPECT_TRUE(yn.ok());
    EXPECT_TRUE(*yn);
    EXPECT_EQ(out_.str(), "Sure?> \n");
  }
  {
    out_.str("");
    auto passwd = WithInput("  s3cret  \n").AskForPassword("Password");
    EXPECT_EQ(*passwd, "s3cret");  // redirected input is trimmed and not echoed
    EXPECT_EQ(out_.str(), "Password> \n");
  }
}

TEST_F(UITest, SingleValuePromptsParseIntoTheirDestination) {
  SetColorSwitch(false);
  {
    // The starting value is shown as the default. "12a" is refused as a whole instead of being
    // read as 12.
    int value = 5;
    ASSERT_TRUE(WithInput("12a\n-7\n").Prompt("Count").Resolve(&value).ok());
    EXPECT_EQ(value, -7);
    EXPECT_EQ(out_.str(), "Count (5)> 12a\nPlease enter a valid number.\nCount (5)> -7\n");
  }
  {
    out_.str("");
    // An unsigned destination refuses "-1" instead of wrapping it to 65535.
    uint16_t port = 0;
    ASSERT_TRUE(WithInput("-1\n8080\n").Prompt("Port").Resolve(&port).ok());
    EXPECT_EQ(port, 8080);
    EXPECT_EQ(out_.str(), "Port (0)> -1\nPlease enter a valid number.\nPort (0)> 8080\n");
  }
  {
    out_.str("");
    double ratio = 0.5;
    ASSERT_TRUE(WithInput("x\n1e3\n").Prompt("Ratio").Resolve(&ratio).ok());
    EXPECT_EQ(ratio, 1000);
    EXPECT_EQ(out_.str(),
              "Ratio (0.5)> x\nPlease enter a valid floating number.\nRatio (0.5)> 1e3\n");
  }
  {
    out_.str("");
    std::string name;
    PromptOptions required;
    // A required value shows no default, hence "Name> " and not "Name ()> ", and an empty line
    // does not count as an answer.
    required.Required = true;
    ASSERT_TRUE(WithInput("\nws\n").Prompt("Name", required).Resolve(&name).ok());
    EXPECT_EQ(name, "ws");
    EXPECT_EQ(out_.str(), "Name> \nPlease enter value.\nName> ws\n");
    // `name` still holds "ws" from the round before, yet an empty answer is an error: a required
    // prompt does not fall back on the current value.
    required.NoLoop = true;
    EXPECT_TRUE(
        IsInputError(WithInput("\n").Prompt("Name", required).Resolve(&name), ErrInputEmpty()));
  }
  {
    out_.str("");
    std::string name = "old";
    PromptOptions checked;
    // The message of the returned error is what the user sees before the question is repeated; an
    // empty error accepts the text. "ab" has two characters and fails, "abc" passes.
    checked.Validate = [](const std::string& text) {
      return text.size() < 3 ? base::Error::New("too short") : base::Error();
    };
    ASSERT_TRUE(WithInput("ab\nabc\n").Prompt("Name", checked).Resolve(&name).ok());
    EXPECT_EQ(name, "abc");
    EXPECT_EQ(out_.str(), "Name (old)> ab\ntoo short\nName (old)> abc\n");
  }
  {
    // With `Required` neither letter of the hint is a capital, because there is no default to
    // mark.
    bool yn = false;
    PromptOptions required;
    required.Required = true;
    out_.str("");
    ASSERT_TRUE(WithInput("n\n").Prompt("Go?", required).Resolve(&yn).ok());
    EXPECT_EQ(out_.str(), "Go? [y/n]> n\n");
  }
}

// Refused at once: nothing is written and nothing is read.
TEST_F(UITest, UnsupportedDestinationsAreRefusedBeforeAsking) {
  bool* nowhere = nullptr;
  std::any* no_any = nullptr;
  std::any empty;
  // The cast keeps the pointer type in the `std::any`, so this is not a case of a held
  // `std::string`.
  std::any c_string = static_cast<const char*>("text");
  std::any wide = 1.5L;
  // Built in place because `std::any(other)` would copy the other one's value instead of nesting
  // it. The inner bool does not help: the held type is `std::any`.
  std::any nested(std::in_place_type<std::any>, true);
  struct Case {
    PromptDestination dest;
    const char* error;
  };
  const Case cases[] = {
      {nowhere, "Go? (invalid destination: nil)"},
      {no_any, "Go? (invalid destination: nil)"},
      {&empty, "Go? (invalid destination: pointer to an interface of an unknown type <empty>)"},
      {&c_string,
       "Go? (invalid destination: pointer to an interface of an unknown type char const*)"},
      {&wide, "Go? (invalid destination: pointer to an interface of an unknown type long double)"},
      {&nested, "Go? (invalid destination: pointer to an interface of an unknown type std::any)"},
  };
  for (const Case& c : cases) {
    out_.str("");
    EXPECT_EQ(WithInput("y\n").Prompt("Go?").Resolve(c.dest).Message(), c.error);
    EXPECT_EQ(out_.str(), "") << c.error;
    // The read position is still at the start, so the waiting "y" was not consumed.
    EXPECT_EQ(in_.tellg(), 0) << c.error;
  }
}

// A std::any destination is asked and parsed as the kind it holds, and a new value of that kind
// replaces the held one.
TEST_F(UITest, DynamicallyTypedDestinationResolvesAsTheKindItHolds) {
  SetColorSwitch(false);
  struct Case {
    std::any value;
    const char* input;
    const char* out;
    std::any want;
  };
  // The answer 300 does not fit an `int8_t` and is accepted all the same: narrowing leaves 300 -
  // 256 = 44. The unsigned case, in contrast, refuses "-1" and asks again.
  const Case cases[] = {
      {int64_t{5}, "12a\n-7\n", "Q (5)> 12a\nPlease enter a valid number.\nQ (5)> -7\n",
       int64_t{-7}},
      {int8_t{0}, "300\n", "Q (0)> 300\n", int8_t{44}},  // parsed in 64 bits, then narrowed
      {0U, "-1\n8\n", "Q (0)> -1\nPlease enter a valid number.\nQ (0)> 8\n", 8U},
      {0.5F, "x\n2.5\n", "Q (0.5)> x\nPlease enter a valid floating number.\nQ (0.5)> 2.5\n", 2.5F},
      {0.25, "1e3\n", "Q (0.25)> 1e3\n", 1000.0},
      {true, "n\n", "Q [Y/n]> n\n", false},
      {false, "maybe\ny\n", "Q [y/N]> maybe\nPlease enter 'y', 'n', 'yes' or 'no'.\nQ [y/N]> y\n",
       true},
      {std::string("old"), "new\n", "Q (old)> new\n", std::string("new")},
      {std::string(), "\n", "Q ()> \n", std::string()},
  };
  for (const Case& c : cases) {
    out_.str("");
    // A copy, because `Resolve` writes through the pointer and the case itself is const.
    std::any dest = c.value;
    ASSERT_TRUE(WithInput(c.input).Prompt("Q").Resolve(&dest).ok()) << c.out;
    EXPECT_EQ(out_.str(), c.out);
    // Checked first and fatal, since `HeldText` could give equal texts for different kinds.
    ASSERT_EQ(dest.type(), c.want.type()) << c.out;
    EXPECT_EQ(HeldText(dest), HeldText(c.want)) << c.out;
  }
}

TEST_F(UITest, SelectOneAsksUntilANumberInRange) {
  SetColorSwitch(false);
  // With two choices 0 and 3 are out of range and x is no number; all three get the same message
  // and the whole list again. The fourth answer, 2, is counted from one and gives position 1.
  auto index = WithInput("0\n3\nx\n2\n").SelectOne({"a", "b"}, "Pick %s", {"one"});
  EXPECT_TRUE(index.ok());
  EXPECT_EQ(*index, 1);
  const std::string question = "Pick one\n1. a\n2. b\nEnter a number> ";
  const std::string retry = "Please enter a number between 1 to 2.\n";
  EXPECT_EQ(out_.str(), question + "0\n" + retry + question + "3\n" + retry + question + "x\n" +
                            retry + question + "2\n");

  // An empty line chooses nothing, which is a valid outcome and not an error.
  EXPECT_EQ(*WithInput("\n").SelectOne({"a", "b"}, "Pick"), -1);
  // The chosen text is looked up from the front of the list, so the second of two equal entries
  // gives the position of the first.
  EXPECT_EQ(*WithInput("2\n").SelectOne({"a", "a"}, "Pick"), 0);
}

TEST_F(UITest, ChoicesPromptShowsTheCurrentChoiceAsDefault) {
  SetColorSwitch(false);
  struct Case {
    std::string current;
    const char* hint;
  };
  // The hint is the current text's place in the list counted from one: "b" is the second entry,
  // and "z", which is not listed, leaves the brackets empty.
  const Case cases[] = {{"b", " (2)"}, {"z", " ()"}};
  for (const Case& c : cases) {
    out_.str("");
    std::string dest = c.current;
    ASSERT_TRUE(WithInput("\n").ChoicesPrompt("Pick", {"a", "b"}).Resolve(&dest).ok());
    // An empty line keeps the current text, even one that is not among the choices.
    EXPECT_EQ(dest, c.current);
    EXPECT_EQ(out_.str(), std::string("Pick\n1. a\n2. b\nEnter a number") + c.hint + "> \n");
  }
  bool wrong = false;
  EXPECT_EQ(WithInput("1\n").ChoicesPrompt("Pick", {"a"}).Resolve(&wrong).Message(),
            "Pick (unsupported destination type: *bool)");
  std::any text = std::string("a");  // a choice goes into a text variable only
  EXPECT_EQ(WithInput("1\n").ChoicesPrompt("Pick", {"a"}).Resolve(&text).Message(),
            "Pick (unsupported destination type: *std::any)");
  PromptOptions once;
  once.NoLoop = true;
  std::string dest;
  // The list has one entry, so 5 is out of range; with `NoLoop` that comes back as an error
  // instead of a repeated question.
  EXPECT_TRUE(IsInputError(WithInput("5\n").ChoicesPrompt("Pick", {"a"}, once).Resolve(&dest),
                           ErrInputOutOfRange()));
}

}  // namespace
}  // namespace runtime::terminal
