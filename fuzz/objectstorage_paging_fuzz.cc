// The paths of paging: a query expression that finds a token in an output, a dotted path that
// puts it into the next page's input, and the truncation flag's expression. The input's lines are
// the output token, the input token and the truncation token. A query expression either selects
// values or is a syntax error with none, and never changes the output; a dotted path of named
// steps stores a text in every text place it reaches, and one of exact field names is then read
// back by the query language. The next page's request exists exactly when the output names one,
// takes the tokens into a copy of the input, and leaves this page's input and output as they were.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "check.h"
#include "objectstorage/arvex/arvexutil/path_value.h"
#include "objectstorage/arvex/arvexutil/prettify.h"
#include "objectstorage/arvex/arvexutil/type.h"
#include "objectstorage/arvex/request/pagination.h"
#include "objectstorage/arvex/request/request.h"

namespace {

namespace arvexutil = objectstorage::arvexutil;
namespace request = objectstorage::request;

struct Item {
  std::shared_ptr<std::string> Key;
  std::shared_ptr<std::int64_t> Size;
  std::shared_ptr<Item> Next;

  static std::span<const arvexutil::Field> Fields();
};

struct PageInput final : request::Params {
  std::shared_ptr<std::string> Marker;
  std::shared_ptr<std::string> ContinuationToken;
  std::shared_ptr<std::int64_t> MaxKeys;
  std::string Prefix;
  std::shared_ptr<Item> Start;
  std::optional<std::vector<std::shared_ptr<Item>>> Items;
  std::optional<std::vector<std::string>> Tags;
  std::optional<std::map<std::string, std::string>> Labels;
  std::shared_ptr<std::string> secret;  // private
  std::shared_ptr<std::string> PREFIX;  // differs from Prefix only in case

  static std::span<const arvexutil::Field> Fields();
  const arvexutil::Type& DescribedType() const override { return arvexutil::TypeOf<PageInput>(); }
};

struct PageOutput final : arvexutil::Described {
  std::optional<std::vector<std::shared_ptr<Item>>> Contents;
  std::vector<std::vector<std::string>> Groups;
  std::shared_ptr<bool> IsTruncated;
  bool More = false;
  std::shared_ptr<std::string> NextMarker;
  std::shared_ptr<std::string> NextContinuationToken;
  std::string Plain;
  std::optional<std::map<std::string, std::shared_ptr<Item>>> Named;
  std::optional<std::map<std::string, std::string>> Empty;
  std::shared_ptr<Item> Last;

  static std::span<const arvexutil::Field> Fields();
  const arvexutil::Type& DescribedType() const override { return arvexutil::TypeOf<PageOutput>(); }
};

constexpr arvexutil::Field kItemFields[] = {
    arvexutil::Public<&Item::Key>("Key"),
    arvexutil::Public<&Item::Size>("Size"),
    arvexutil::Public<&Item::Next>("Next"),
};
std::span<const arvexutil::Field> Item::Fields() { return kItemFields; }

constexpr arvexutil::Field kPageInputFields[] = {
    arvexutil::Public<&PageInput::Marker>("Marker"),
    arvexutil::Public<&PageInput::ContinuationToken>("ContinuationToken"),
    arvexutil::Public<&PageInput::MaxKeys>("MaxKeys"),
    arvexutil::Public<&PageInput::Prefix>("Prefix"),
    arvexutil::Public<&PageInput::Start>("Start"),
    arvexutil::Public<&PageInput::Items>("Items"),
    arvexutil::Public<&PageInput::Tags>("Tags"),
    arvexutil::Public<&PageInput::Labels>("Labels"),
    arvexutil::Private<&PageInput::secret>("secret"),
    arvexutil::Public<&PageInput::PREFIX>("PREFIX"),
};
std::span<const arvexutil::Field> PageInput::Fields() { return kPageInputFields; }

constexpr arvexutil::Field kPageOutputFields[] = {
    arvexutil::Public<&PageOutput::Contents>("Contents"),
    arvexutil::Public<&PageOutput::Groups>("Groups"),
    arvexutil::Public<&PageOutput::IsTruncated>("IsTruncated"),
    arvexutil::Public<&PageOutput::More>("More"),
    arvexutil::Public<&PageOutput::NextMarker>("NextMarker"),
    arvexutil::Public<&PageOutput::NextContinuationToken>("NextContinuationToken"),
    arvexutil::Public<&PageOutput::Plain>("Plain"),
    arvexutil::Public<&PageOutput::Named>("Named"),
    arvexutil::Public<&PageOutput::Empty>("Empty"),
    arvexutil::Public<&PageOutput::Last>("Last"),
};
std::span<const arvexutil::Field> PageOutput::Fields() { return kPageOutputFields; }

std::shared_ptr<Item> NewItem(std::string key, std::shared_ptr<Item> next = nullptr) {
  auto item = std::make_shared<Item>();
  item->Key = std::make_shared<std::string>(std::move(key));
  item->Size = std::make_shared<std::int64_t>(7);
  item->Next = std::move(next);
  return item;
}

std::shared_ptr<PageOutput> NewOutput() {
  auto out = std::make_shared<PageOutput>();
  out->Contents = std::vector<std::shared_ptr<Item>>{NewItem("a", NewItem("a2")), nullptr,
                                                     NewItem("b"), std::make_shared<Item>()};
  out->Groups = {{"g1", "g2"}, {}, {"g3"}};
  out->IsTruncated = std::make_shared<bool>(true);
  out->NextMarker = std::make_shared<std::string>("m");
  out->NextContinuationToken = std::make_shared<std::string>("");
  out->Plain = "p";
  out->Named = std::map<std::string, std::shared_ptr<Item>>{{"x", NewItem("x")}, {"y", nullptr}};
  out->Empty = std::map<std::string, std::string>{};
  return out;
}

std::shared_ptr<PageInput> NewInput() {
  auto in = std::make_shared<PageInput>();
  in->Prefix = "pre";
  in->Items = std::vector<std::shared_ptr<Item>>{NewItem("i0"), nullptr, NewItem("i2")};
  in->Tags = std::vector<std::string>{"t0", "t1"};
  in->secret = std::make_shared<std::string>("s");
  return in;
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  while (true) {
    size_t at = text.find('\n');
    lines.emplace_back(text.substr(0, at));
    if (at == std::string_view::npos) return lines;
    text.remove_prefix(at + 1);
  }
}

std::string Formatted(const std::vector<arvexutil::Value>& values) {
  std::string out;
  for (const arvexutil::Value& v : values) out += arvexutil::Prettify(v.place()) + "\n";
  return out;
}

void CheckQuery(const std::string& expression) {
  auto output = NewOutput();
  const std::string before = arvexutil::Prettify(*output);
  arvexutil::ValuesResult first = arvexutil::ValuesAtPath(*output, expression);
  if (!first.ok()) {
    fuzz::Check(first->empty(), "a syntax error selects nothing");
    fuzz::Check(first.error()->Error().rfind("syntax error at offset ", 0) == 0,
                "a query that does not parse is a syntax error");
  }
  fuzz::Check(arvexutil::Prettify(*output) == before, "a query does not change the output");
  arvexutil::ValuesResult again = arvexutil::ValuesAtPath(*output, expression);
  fuzz::Check((again.error() == nullptr) == (first.error() == nullptr) &&
                  Formatted(*again) == Formatted(*first),
              "a query selects the same values again");
}

// Whether `place`, through any references, is a text, and then its value.
const std::string* TextAt(arvexutil::Place place) {
  while (place && place.type->kind() == arvexutil::Kind::kReference) {
    if (place.type->IsNull(place.ptr)) return nullptr;
    place = arvexutil::Place{place.type->Elem(), place.type->Target(place.ptr)};
  }
  return place && place.type->kind() == arvexutil::Kind::kText ? place.type->Text(place.ptr)
                                                               : nullptr;
}

bool ExactFieldNames(const std::string& path) {
  std::vector<std::string_view> names;
  for (std::span<const arvexutil::Field> fields :
       {Item::Fields(), PageInput::Fields(), PageOutput::Fields()}) {
    for (const arvexutil::Field& field : fields) names.push_back(field.name);
  }
  std::string_view rest = path;
  while (true) {
    const size_t dot = rest.find('.');
    if (std::find(names.begin(), names.end(), rest.substr(0, dot)) == names.end()) return false;
    if (dot == std::string_view::npos) return true;
    rest.remove_prefix(dot + 1);
  }
}

void CheckSet(const std::string& path) {
  auto input = NewInput();
  arvexutil::SetValueAtPath(*input, path, std::string("tok"));
  (void)arvexutil::Prettify(*input);
  arvexutil::SetValueAtPath(*NewInput(), path, arvexutil::Value());
  // Steps that name fields walk the same places again: every text among them holds the value.
  if (path.find('*') != std::string::npos || path.find("||") != std::string::npos) return;
  std::vector<arvexutil::Place> places =
      arvexutil::rValuesAtPath(arvexutil::PlaceOf(*input), path, false);
  for (arvexutil::Place place : places) {
    const std::string* text = TextAt(place);
    fuzz::Check(text == nullptr || *text == "tok",
                "a text is stored at every text place of a path");
  }
  // Exact field names, and nothing else, read back the same in the query language (no two
  // fields of these records differ only in case, but for Prefix and PREFIX, which the dotted
  // path reaches neither of).
  if (places.size() != 1 || TextAt(places[0]) == nullptr || !ExactFieldNames(path)) return;
  arvexutil::ValuesResult read = arvexutil::ValuesAtPath(*input, path);
  fuzz::Check(read.ok() && read->size() == 1 && TextAt((*read)[0].place()) != nullptr &&
                  *TextAt((*read)[0].place()) == "tok",
              "a text stored at field names is read back at them");
}

void CheckNextPage(const std::vector<std::string>& tokens) {
  auto operation = std::make_shared<request::Operation>();
  operation->Name = "ListItems";
  operation->HTTPMethod = "GET";
  operation->Paginator = std::make_shared<request::Paginator>();
  operation->Paginator->OutputTokens = {tokens[0], "NextMarker"};
  operation->Paginator->InputTokens = {tokens.size() > 1 ? tokens[1] : "Marker", "Start.Key"};
  if (tokens.size() > 2) operation->Paginator->TruncationToken = tokens[2];
  auto input = NewInput();
  auto output = NewOutput();
  auto r = request::Request::New({}, {}, {}, nullptr, operation, input, output);
  const std::string input_before = arvexutil::Prettify(*input);
  const std::string output_before = arvexutil::Prettify(*output);
  const bool more = r->HasNextPage();
  std::shared_ptr<request::Request> next = r->NextPage();
  fuzz::Check(more == (next != nullptr), "there is a next page exactly when the output names one");
  fuzz::Check(
      arvexutil::Prettify(*input) == input_before && arvexutil::Prettify(*output) == output_before,
      "making the next page leaves this page's input and output as they were");
  if (!next) return;
  fuzz::Check(next->Params != nullptr && next->Params != r->Params,
              "the next page has an input of its own");
  fuzz::Check(next->Data != nullptr && next->Data != r->Data, "the next page has a fresh output");
  // The last pair of tokens is put in last: whatever the first did, it holds the marker.
  const auto* next_input = dynamic_cast<const PageInput*>(next->Params.get());
  fuzz::Check(next_input != nullptr && next_input->Start && next_input->Start->Key &&
                  *next_input->Start->Key == "m",
              "the next page's input takes the output's tokens");
  (void)arvexutil::Prettify(*next->Params);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines = Lines(fuzz::Bytes(data, size));
  for (const std::string& line : lines) CheckQuery(line);
  for (const std::string& line : lines) CheckSet(line);
  CheckNextPage(lines);
  return 0;
}
