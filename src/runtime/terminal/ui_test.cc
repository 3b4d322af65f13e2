#include "runtime/terminal/ui.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

#include "runtime/terminal/color.h"

namespace runtime::terminal {
namespace {

class UITest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = ColorSwitch(); }
  void TearDown() override { SetColorSwitch(saved_); }

  UI& WithInput(const std::string& input) {
    in_.str(input);
    in_.clear();
    ui_ = NewUI(in_, out_, err_);
    return *ui_;
  }

  std::istringstream in_;
  std::ostringstream out_;
  std::ostringstream err_;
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
  EXPECT_EQ(out_.str(), "Do you really want to delete the workspace ws1? [y/N]> y\n");
}

TEST_F(UITest, InvalidAnswerIsReportedAndTheQuestionAskedAgain) {
  SetColorSwitch(true);
  bool yn = false;
  ASSERT_TRUE(WithInput("maybe\nyes\n").Prompt("Delete?").Resolve(&yn).ok());
  EXPECT_TRUE(yn);
  const std::string marker = "\x1B[36;1m>\x1B[0m ";
  EXPECT_EQ(out_.str(), "Delete? [y/N]" + marker + "maybe\n" +
                            "\x1B[31;1mPlease enter 'y', 'n', 'yes' or 'no'.\x1B[0m\n" +
                            "Delete? [y/N]" + marker + "yes\n");
}

TEST_F(UITest, EndOfInputEndsThePrompt) {
  SetColorSwitch(false);
  bool yn = true;
  base::Error e = WithInput("").Prompt("Delete?").Resolve(&yn);
  EXPECT_EQ(e.Message(), "Could not read from input: EOF");
  EXPECT_TRUE(yn);
  EXPECT_EQ(out_.str(), "Delete? [Y/n]> \n");
}

TEST_F(UITest, ReadyMadeQuestions) {
  SetColorSwitch(false);
  {
    auto answer = WithInput("\n").Ask("Enter %s", {"id"});
    EXPECT_TRUE(answer.ok());
    EXPECT_EQ(*answer, "");
    EXPECT_EQ(out_.str(), "Enter id> \n");
  }
  {
    out_.str("");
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
    int value = 5;
    ASSERT_TRUE(WithInput("12a\n-7\n").Prompt("Count").Resolve(&value).ok());
    EXPECT_EQ(value, -7);
    EXPECT_EQ(out_.str(), "Count (5)> 12a\nPlease enter a valid number.\nCount (5)> -7\n");
  }
  {
    out_.str("");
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
    required.Required = true;
    ASSERT_TRUE(WithInput("\nws\n").Prompt("Name", required).Resolve(&name).ok());
    EXPECT_EQ(name, "ws");
    EXPECT_EQ(out_.str(), "Name> \nPlease enter value.\nName> ws\n");
    required.NoLoop = true;
    EXPECT_TRUE(
        IsInputError(WithInput("\n").Prompt("Name", required).Resolve(&name), ErrInputEmpty()));
  }
  {
    out_.str("");
    std::string name = "old";
    PromptOptions checked;
    checked.Validate = [](const std::string& text) {
      return text.size() < 3 ? base::Error::New("too short") : base::Error();
    };
    ASSERT_TRUE(WithInput("ab\nabc\n").Prompt("Name", checked).Resolve(&name).ok());
    EXPECT_EQ(name, "abc");
    EXPECT_EQ(out_.str(), "Name (old)> ab\ntoo short\nName (old)> abc\n");
  }
  {
    bool yn = false;
    PromptOptions required;
    required.Required = true;
    out_.str("");
    ASSERT_TRUE(WithInput("n\n").Prompt("Go?", required).Resolve(&yn).ok());
    EXPECT_EQ(out_.str(), "Go? [y/n]> n\n");
  }
  {
    bool* nowhere = nullptr;
    EXPECT_EQ(WithInput("y\n").Prompt("Go?").Resolve(nowhere).Message(),
              "Go? (invalid destination: nil)");
  }
}

TEST_F(UITest, SelectOneAsksUntilANumberInRange) {
  SetColorSwitch(false);
  auto index = WithInput("0\n3\nx\n2\n").SelectOne({"a", "b"}, "Pick %s", {"one"});
  EXPECT_TRUE(index.ok());
  EXPECT_EQ(*index, 1);
  const std::string question = "Pick one\n1. a\n2. b\nEnter a number> ";
  const std::string retry = "Please enter a number between 1 to 2.\n";
  EXPECT_EQ(out_.str(), question + "0\n" + retry + question + "3\n" + retry + question + "x\n" +
                            retry + question + "2\n");

  EXPECT_EQ(*WithInput("\n").SelectOne({"a", "b"}, "Pick"), -1);
  EXPECT_EQ(*WithInput("2\n").SelectOne({"a", "a"}, "Pick"), 0);
}

TEST_F(UITest, ChoicesPromptShowsTheCurrentChoiceAsDefault) {
  SetColorSwitch(false);
  struct Case {
    std::string current;
    const char* hint;
  };
  const Case cases[] = {{"b", " (2)"}, {"z", " ()"}};
  for (const Case& c : cases) {
    out_.str("");
    std::string dest = c.current;
    ASSERT_TRUE(WithInput("\n").ChoicesPrompt("Pick", {"a", "b"}).Resolve(&dest).ok());
    EXPECT_EQ(dest, c.current);
    EXPECT_EQ(out_.str(), std::string("Pick\n1. a\n2. b\nEnter a number") + c.hint + "> \n");
  }
  bool wrong = false;
  EXPECT_EQ(WithInput("1\n").ChoicesPrompt("Pick", {"a"}).Resolve(&wrong).Message(),
            "Pick (unsupported destination type: *bool)");
  PromptOptions once;
  once.NoLoop = true;
  std::string dest;
  EXPECT_TRUE(IsInputError(WithInput("5\n").ChoicesPrompt("Pick", {"a"}, once).Resolve(&dest),
                           ErrInputOutOfRange()));
}

}  // namespace
}  // namespace runtime::terminal
