/*
 * Checks the text templates by comparing whole rendered texts and whole error messages, so a
 * change of a single blank or word in either fails a test. A table of cases runs through one
 * parameterised test that parses, renders and compares. Two further tests cover reuse of a parsed
 * template and a second parse of a rendered text, two more hold sources that must fail while
 * parsing or while rendering, and the last one renders complete help texts.
 */
#include "base/format/template.h"

#include <gtest/gtest.h>

namespace base {
namespace {

using Map = TemplateData::Map;
using List = TemplateData::List;

// One row of the rendering table. `data` given as {} is the absent value and not an empty map; the
// row NoDataAtAll shows that a field of it still prints as "<no value>".
struct RenderCase {
  const char* name;
  std::string source;
  TemplateData data;
  std::string expected;
};

// Needs no members, because the row from GetParam() carries everything a test uses.
class TemplateRenders : public testing::TestWithParam<RenderCase> {};

// Both ASSERT lines must come before the result is dereferenced: they end the test on a failed
// result and show the template's own error text.
TEST_P(TemplateRenders, ToExactBytes) {
  const RenderCase& c = GetParam();
  auto parsed = Template::Parse(c.source);
  ASSERT_TRUE(parsed.ok()) << parsed.error().Message();
  auto rendered = parsed->Render(c.data);
  ASSERT_TRUE(rendered.ok()) << rendered.error().Message();
  EXPECT_EQ(*rendered, c.expected);
}

// The first group has items and the second has none, so one rendering passes through both the body
// and the {{else}} of the inner range: "ws: get list", then "job: -".
const TemplateData kRecords =
    Map{{"Groups", List{Map{{"Name", "ws"}, {"Items", List{"get", "list"}}},
                        Map{{"Name", "job"}, {"Items", List{}}}}}};

// The lambda at the end makes `name` part of the test name, so it must be unique in the table and
// hold only letters, digits and underscores. A backslash meant for the template is doubled here:
// in TabLiteral the parser sees an escape and a tab comes out, while the backquoted RawLiteral
// keeps the backslash and the t. RangeOverMapInKeyOrder lists b before a and still expects "1;2;",
// since Map orders its entries by key.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateRenders,
    testing::Values(
        RenderCase{"LiteralTextOnly", "no actions\n", {}, "no actions\n"},
        RenderCase{"Empty", "", {}, ""},
        RenderCase{"RangeOverTexts", "{{range .L}}{{.}},{{end}}", Map{{"L", List{"a", "b"}}},
                   "a,b,"},
        RenderCase{"InsertedBracesStayVerbatim", "[{{.Name}}]", Map{{"Name", "{{.Name}}"}},
                   "[{{.Name}}]"},
        RenderCase{"DotPrintsTheWholeValue", "{{.}}", "x{{.}}", "x{{.}}"},
        RenderCase{"DottedPath", "{{.A.B}}", Map{{"A", Map{{"B", 7}}}}, "7"},
        RenderCase{"MissingKeyPrintsNoValue", "<{{.Missing}}>", Map{}, "<<no value>>"},
        RenderCase{"FieldOfMissingIsMissing", "{{.A.B}}", Map{}, "<no value>"},
        RenderCase{"NoDataAtAll", "n={{.Count}}", {}, "n=<no value>"},
        RenderCase{"TabLiteral", "a{{ \"\\t\" }}b", {}, "a\tb"},
        RenderCase{"LiteralEscapesAndBraces", "{{\"}}\\\"\\u00e9\\n\"}}", {}, "}}\"\u00e9\n"},
        RenderCase{"RawLiteral", "{{`a\\t`}}", {}, "a\\t"},
        RenderCase{"WithSetsDot", "{{with .S}}<{{.}}>{{end}}", Map{{"S", "x"}}, "<x>"},
        RenderCase{"WithSkipsEmptyText", "{{with .S}}<{{.}}>{{end}}", Map{{"S", ""}}, ""},
        RenderCase{"WithSkipsMissing", "{{with .S}}<{{.}}>{{else}}none{{end}}", Map{}, "none"},
        RenderCase{"IfTrue", "{{if .B}}yes{{else}}no{{end}}", Map{{"B", true}}, "yes"},
        RenderCase{"IfFalse", "{{if .B}}yes{{else}}no{{end}}", Map{{"B", false}}, "no"},
        RenderCase{"IfZero", "{{if .N}}yes{{else}}no{{end}}", Map{{"N", 0}}, "no"},
        RenderCase{"IfEmptyList", "{{if .L}}yes{{else}}no{{end}}", Map{{"L", List{}}}, "no"},
        RenderCase{"IfEmptyMap", "{{if .M}}yes{{else}}no{{end}}", Map{{"M", Map{}}}, "no"},
        RenderCase{"IfNonEmptyList", "{{if .L}}yes{{end}}", Map{{"L", List{""}}}, "yes"},
        RenderCase{"IfKeepsDot", "{{if .A}}{{.B}}{{end}}", Map{{"A", 1}, {"B", "b"}}, "b"},
        RenderCase{"RangeElse", "{{range .L}}x{{else}}empty{{end}}", Map{{"L", List{}}}, "empty"},
        RenderCase{"RangeOverMissing", "{{range .L}}x{{end}}.", Map{}, "."},
        RenderCase{"RangeOverMapInKeyOrder", "{{range .M}}{{.}};{{end}}",
                   Map{{"M", Map{{"b", 2}, {"a", 1}}}}, "1;2;"},
        RenderCase{"NestedRangeOverRecords",
                   "{{range .Groups}}{{.Name}}:{{range .Items}} {{.}}{{else}} -{{end}}\n{{end}}",
                   kRecords, "ws: get list\njob: -\n"},
        RenderCase{"ValueForms", "{{.T}} {{.F}} {{.I}} {{.D}} {{.E}} {{.L}} {{.M}}",
                   Map{{"T", true},
                       {"F", false},
                       {"I", -42},
                       {"D", 2.5},
                       {"E", 1000000.0},
                       {"L", List{"a", 1}},
                       {"M", Map{{"b", 1}, {"a", "x"}}}},
                   "true false -42 2.5 1e+06 [a 1] map[a:x b:1]"},
        RenderCase{"BlanksInsideActions", "{{ range .L }}{{ . }}{{ end }}", Map{{"L", List{"a"}}},
                   "a"},
        RenderCase{"SingleBraceIsText", "{ {.A} }", Map{}, "{ {.A} }"}),
    [](const testing::TestParamInfo<RenderCase>& info) { return info.param.name; });

TEST(Template, ParsedOnceRendersManyTimes) {
  auto parsed = Template::Parse("{{.N}}|");
  ASSERT_TRUE(parsed.ok());
  // The copy is rendered with other data after the first rendering; "2|" shows that nothing of the
  // first one stays in the shared parsed form.
  Template copy = *parsed;
  EXPECT_EQ(parsed->Render(Map{{"N", 1}}).value(), "1|");
  EXPECT_EQ(copy.Render(Map{{"N", 2}}).value(), "2|");
  EXPECT_EQ(copy.Source(), "{{.N}}|");
}

// A text produced by one rendering is parsed later as part of another template.
TEST(Template, RenderedTextCanBeParsedAgainLater) {
  // If the inserted value were parsed in this first step, its {{.Name}} would find no key and
  // print "<no value>". It has to survive as text, and only the second parse turns it into "app".
  auto first = RenderTemplate("Enter '{{.CmdHelp}}'.", Map{{"CmdHelp", "{{.Name}} help"}});
  ASSERT_EQ(first.value(), "Enter '{{.Name}} help'.");
  EXPECT_EQ(RenderTemplate(first.value(), Map{{"Name", "app"}}).value(), "Enter 'app help'.");
}

// Shared by the parse and the render tests. The parse test never reads `data`, so its rows leave
// it as {}.
struct TemplateErrorCase {
  std::string source;
  TemplateData data;
  std::string error;
};

TEST(Template, ParseErrorsNameTheLineAndTheFault) {
  // Lines count from 1. A block without its end is reported at the line that opens it, so the
  // {{if}} after one line break gives 2. In the range and with row, the single {{end}} closes the
  // inner with, which leaves the range as the open block.
  const TemplateErrorCase cases[] = {
      {"{{end}}", {}, "template: 1: unexpected {{end}}"},
      {"a{{else}}", {}, "template: 1: unexpected {{else}}"},
      {"x\n{{if .A}}y", {}, "template: 2: unexpected EOF: {{if}} has no {{end}}"},
      {"{{range .A}}{{with .B}}{{end}}",
       {},
       "template: 1: unexpected EOF: {{range}} has no {{end}}"},
      {"{{if .A}}{{else}}{{else}}{{end}}", {}, "template: 1: expected {{end}}; found {{else}}"},
      {"a\n\n{{.A", {}, "template: 3: unclosed action"},
      {"{{}}", {}, "template: 1: missing value for command"},
      {"{{if}}{{end}}", {}, "template: 1: missing value for if"},
      {"{{join .A \",\"}}", {}, "template: 1: function \"join\" not defined"},
      {"{{.A .B}}", {}, "template: 1: too many operands in command"},
      {"{{\"abc}}", {}, "template: 1: unclosed action"},
      {"{{\"a\\q\"}}", {}, "template: 1: invalid escape \\q in quoted string"},
      {"{{.A.}}", {}, "template: 1: bad field name in \".A.\""},
      {"{{- .A}}", {}, "template: 1: unexpected \"-\" in action"},
      {"{{end x}}", {}, "template: 1: unexpected operand after {{end}}"},
  };
  // The source is printed with a failure because the rows have no names. A wrong message lets the
  // loop go on, but a source that parses ends the test, as there is no error to read.
  for (const auto& c : cases) {
    auto parsed = Template::Parse(c.source);
    ASSERT_FALSE(parsed.ok()) << c.source;
    EXPECT_EQ(parsed.error().Message(), c.error) << c.source;
  }
}

TEST(Template, RenderFailsWhereTheDataDoesNotFit) {
  // These sources parse; the fault appears only once the data is known. A missing key would not
  // do, since it prints "<no value>": the value must exist and be of the wrong kind, as with field
  // B of the text under A.
  const TemplateErrorCase cases[] = {
      {"{{.A.B}}", Map{{"A", "text"}}, "template: 1: can't evaluate field B in a text"},
      {"\n{{.A}}", List{}, "template: 2: can't evaluate field A in a list"},
      {"{{range .N}}{{end}}", Map{{"N", 3}}, "template: 1: range can't iterate over an integer"},
      {"{{range .S}}{{end}}", Map{{"S", "ab"}}, "template: 1: range can't iterate over a text"},
  };
  for (const auto& c : cases) {
    auto rendered = RenderTemplate(c.source, c.data);
    ASSERT_FALSE(rendered.ok()) << c.source;
    EXPECT_EQ(rendered.error().Message(), c.error) << c.source;
  }
}

// The application and command help texts as the command tree assembles them from catalogue texts
// and fixed pieces.
TEST(Template, RendersTheHelpTemplates) {
  // The column separator is the action {{ "\t" }}, so its quotes and backslash are escaped once
  // more for C++. The line break and three blanks inside the range indent the next command.
  const std::string app_help =
      "NAME:\n   {{.Name}} - {{.Usage}}\n\nUSAGE:\n   {{.Name}} command [arguments...] "
      "[options...]\n\n"
      "COMMANDS:\n   {{range .VisibleCommands}}{{.Name}}{{with .ShortName}}, {{.}}{{end}}{{ "
      "\"\\t\" }} "
      "{{.Description}}\n   {{end}}\nEnter '{{.Name}} help [command]' for more information about a "
      "command."
      "\n\n";
  // The first command has no ShortName, so its {{with}} writes nothing, while the second gives ",
  // j". The braces in the second description must come out unchanged.
  const TemplateData app =
      Map{{"Name", "voreradadozo orbitra"},
          {"Usage", "Manage infrastructure"},
          {"VisibleCommands",
           List{Map{{"Name", "workspace"}, {"Description", "Manage workspaces"}},
                Map{{"Name", "job"}, {"ShortName", "j"}, {"Description", "Run {{.jobs}}"}}}}};
  // The last command also writes the line break and indent that end the range body, which explains
  // the line of three blanks before "Enter".
  EXPECT_EQ(
      RenderTemplate(app_help, app).value(),
      "NAME:\n   voreradadozo orbitra - Manage infrastructure\n\n"
      "USAGE:\n   voreradadozo orbitra command [arguments...] [options...]\n\n"
      "COMMANDS:\n   workspace\t Manage workspaces\n   job, j\t Run {{.jobs}}\n   \n"
      "Enter 'voreradadozo orbitra help [command]' for more information about a command.\n\n");

  // Inside {{with .VisibleFlags}} the dot is the list itself, so the inner range runs over `.`. An
  // empty list drops the OPTIONS heading together with the items.
  const std::string command_help =
      "NAME:\n   {{.Name}} - {{.Description}}{{with .ShortName}}\nALIAS:\n   {{.}}{{end}}\n\n"
      "USAGE:\n   {{.Usage}}\n{{with .VisibleFlags}}\nOPTIONS:\n{{range .}}   "
      "{{.}}\n{{end}}{{end}}\n";
  // Has flags but no ShortName, so OPTIONS appears and ALIAS does not; `bare` below is the
  // opposite case.
  const TemplateData get =
      Map{{"Name", "get"},
          {"Description", "Get a workspace"},
          {"Usage", "tc orbitra workspace get --id WORKSPACE_ID"},
          {"VisibleFlags", List{"--id value, -i value\tID of the workspace", "--json\tJSON"}}};
  EXPECT_EQ(
      RenderTemplate(command_help, get).value(),
      "NAME:\n   get - Get a workspace\n\nUSAGE:\n   tc orbitra workspace get --id WORKSPACE_ID\n\n"
      "OPTIONS:\n   --id value, -i value\tID of the workspace\n   --json\tJSON\n\n");
  const TemplateData bare = Map{{"Name", "x"},
                                {"Description", "d"},
                                {"Usage", "u"},
                                {"ShortName", "y"},
                                {"VisibleFlags", List{}}};
  EXPECT_EQ(RenderTemplate(command_help, bare).value(),
            "NAME:\n   x - d\nALIAS:\n   y\n\nUSAGE:\n   u\n\n");
}

}  // namespace
}  // namespace base
