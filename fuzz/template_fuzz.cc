// A template text as the catalogues and help texts hold them, rendered against data with the
// fields the catalogue texts use and a few of each kind. Parsing either gives a template or an
// error; a parsed template either renders or fails with an error, the same way each time and
// the same way as the one-step rendering; a text without "{{" renders as itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/format/template.h"
#include "check.h"

namespace {

using Data = base::TemplateData;

const Data& Sample() {
  static const Data data = Data::Map{
      {"Error", "connection refused"},
      {"Message", "{{.Message}} stays as written"},
      {"ErrorCode", 42},
      {"StatusCode", 503},
      {"Path", "/tmp/vars.tfvars"},
      {"Count", 0},
      {"PluginName", "orbitra"},
      {"Command", "workspace"},
      {"CmdHelp", "sk orbitra help [command]"},
      {"Name", "orbitra"},
      {"Usage", ""},
      {"Ratio", 0.5},
      {"Enabled", true},
      {"Disabled", false},
      {"Empty", Data::List{}},
      {"VisibleCommands",
       Data::List{Data::Map{{"Name", "list"}, {"ShortName", "ls"}, {"Description", "List"}},
                  Data::Map{{"Name", "get"}, {"Description", "Get"}}}},
      {"VisibleFlags", Data::List{"--id value", "--json"}},
      {"Nested", Data::Map{{"A", Data::Map{{"B", "deep"}}}, {"List", Data::List{1, "two", 3.5}}}},
  };
  return data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view source = fuzz::Bytes(data, size);
  base::Result<base::Template> parsed = base::Template::Parse(source);
  base::Result<std::string> direct = base::RenderTemplate(source, Sample());
  if (!parsed.ok()) {
    fuzz::Check(!parsed.error().Message().empty(), "a parse failure has a message");
    fuzz::Check(!direct.ok(), "a text that does not parse does not render in one step");
    return 0;
  }
  base::Result<std::string> rendered = parsed->Render(Sample());
  base::Result<std::string> again = parsed->Render(Sample());
  fuzz::Check(rendered.ok() == again.ok() && *rendered == *again,
              "a template renders the same each time");
  fuzz::Check(rendered.ok() == direct.ok() && *rendered == *direct,
              "a parsed template renders as the one-step rendering");
  if (!rendered.ok()) {
    fuzz::Check(!rendered.error().Message().empty(), "a rendering failure has a message");
  }
  // Other data shapes: the top value itself a text, a list, nothing.
  (void)parsed->Render(Data("top"));
  (void)parsed->Render(Data(Data::List{Sample(), Data(7)}));
  (void)parsed->Render(Data());
  if (source.find("{{") == std::string_view::npos) {
    fuzz::Check(rendered.ok() && *rendered == source, "a text without actions renders as itself");
  }
  return 0;
}
