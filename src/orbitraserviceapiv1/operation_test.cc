// The executor's field kinds and result kinds, on records made for the test.
#include "orbitraserviceapiv1/operation.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

#include "orbitraserviceapiv1/operation_table_test.h"

namespace orbitraserviceapiv1 {
namespace {

using testing::Row;
using testing::Take;

// clang-format off
#define PROBE_NO_FIELDS(FIELD)
// ID is placed in the path by position, after the fixed segment, so "i" gives /v1/probe/i.
#define PROBE_LISTS(FIELD)                                  \
  FIELD(ID, Text, kRequired, kPath, "id")                  \
  FIELD(Names, ListOf<std::string>, kOptional, kBody, "names") \
  FIELD(Values, ListOf<JsonValue>, kOptional, kBody, "values")
// The stream is optional here so that a record without it passes the required rules and reaches
// the separate check for a missing form part. The type has no wire name, since it only labels the
// archive part.
#define PROBE_FORM(FIELD)                                      \
  FIELD(Archive, Stream, kOptional, kForm, "archive")            \
  FIELD(ArchiveContentType, Text, kOptional, kFormType, "")
// clang-format on
ORBITRA_OPTIONS_RECORD(NoFieldsOptions, PROBE_NO_FIELDS);
ORBITRA_OPTIONS_RECORD(ListsOptions, PROBE_LISTS);
ORBITRA_OPTIONS_RECORD(FormOptions, PROBE_FORM);

constexpr std::string_view kProbePath[] = {"v1/probe"};
constexpr Operation kText{"noFieldsOptions", "GET", kProbePath, true, ResultKind::kText};
constexpr Operation kLists{"listsOptions", "PUT", kProbePath, true, ResultKind::kText};
constexpr Operation kForm{"formOptions", "PUT", kProbePath, true, ResultKind::kText};
const support::Reply kOk = support::Answer(200, R"("ok")");

// Holds the operation by reference and the record by pointer, so both must outlive the row. The
// record is read when RunRows makes the call, not when the table is built.
template <class R>
std::function<testing::Got(const OrbitraServiceApiV1&)> Call(const Operation& op, const R* r) {
  return [&op, r](const OrbitraServiceApiV1& c) {
    return Take(Execute<std::string>(*c.Service, op, r));
  };
}

// A stream whose reading fails after its first bytes, and says why.
class FailingStream : public std::istream, public core::ReadFailure {
 public:
  // The istream base is constructed before buffer_, so it receives the address of a member not yet
  // built; its constructor only stores that pointer.
  FailingStream() : std::istream(&buffer_) {}
  base::Error ReadError() const override { return base::Error::New("disk gone"); }

 private:
  struct Buffer : std::streambuf {
    // The first call hands over "ab"; the next, once both bytes are consumed, throws. The read
    // functions of istream catch that and set badbit, which loses the text, so ReadError supplies
    // it separately.
    int_type underflow() override {
      if (served) throw std::ios_base::failure("disk gone");
      served = true;
      setg(bytes, bytes, bytes + 2);
      return traits_type::to_int_type(bytes[0]);
    }
    char bytes[2] = {'a', 'b'};
    bool served = false;
  } buffer_;
};

// An empty body gives a present, empty result, while JSON null gives no result and no error. The
// list row pins only the start of the message, which RunRows compares as a prefix. The last row
// names no method, so nothing may have been sent.
TEST(Executor, TextResultsTellAbsentFromEmpty) {
  NoFieldsOptions none;
  const Row rows[] = {
      {.name = "text/plain",
       .call = Call(kText, &none),
       .reply = support::Answer(200, "gone\r\n", "text/plain"),
       .method = "GET",
       .target = "/v1/probe",
       .body = "",
       .headers = {{"Accept", "application/json"}},
       .absent = {"Content-Type"},
       .result = "gone\r\n"},
      {.name = "empty, no type",
       .call = Call(kText, &none),
       .reply = support::Answer(200, "", ""),
       .method = "GET",
       .target = "/v1/probe",
       .result = ""},
      {.name = "JSON text",
       .call = Call(kText, &none),
       .reply = support::Answer(200, R"("a\u0026b")"),
       .method = "GET",
       .target = "/v1/probe",
       .result = "a&b"},
      {.name = "JSON null",
       .call = Call(kText, &none),
       .reply = support::Answer(200, "null"),
       .method = "GET",
       .target = "/v1/probe"},
      {.name = "JSON list",
       .call = Call(kText, &none),
       .reply = support::Answer(200, R"(["x"])"),
       .method = "GET",
       .target = "/v1/probe",
       .error = "An error occurred while unmarshalling the response body: "},
      {.name = "no record",
       .call = Call<NoFieldsOptions>(kText, nullptr),
       .error = "noFieldsOptions cannot be nil"},
  };
  testing::RunRows(rows);
}

// A list is present when its pointer is non-null, whatever its size, so an empty vector is written
// as [] while the unset list's key is left out. The slash in "a/b" is escaped to %2F, which keeps
// the ID within one path segment.
TEST(Executor, ListsAreSharedAndSentWhenSetEvenEmpty) {
  auto names = std::make_shared<std::vector<std::string>>();
  ListsOptions empty, shared;
  empty.SetID("a/b").SetNames(names);
  auto values = std::make_shared<std::vector<JsonValue>>();
  shared.SetID("i").SetValues(values);
  const Row rows[] = {
      {.name = "empty list",
       .call = Call(kLists, &empty),
       .reply = kOk,
       .method = "PUT",
       .target = "/v1/probe/a%2Fb",
       .body = "{\"names\":[]}\n",
       .headers = {{"Content-Type", "application/json"}},
       .result = "ok"},
      {.name = "changed after the setter",
       .call =
           [&](const OrbitraServiceApiV1& c) {
             // Runs inside RunRows, after SetValues took the still empty vector, so the item
             // reaches the body only because the record shares that vector. The expected body has
             // the keys sorted and 1.50 written as 1.5.
             values->push_back(base::ParseJson(R"({"b":1,"a":[1.50,null]})").value());
             return Take(Execute<std::string>(*c.Service, kLists, &shared));
           },
       .reply = kOk,
       .method = "PUT",
       .target = "/v1/probe/i",
       .body = "{\"values\":[{\"a\":[1.5,null],\"b\":1}]}\n",
       .result = "ok"},
  };
  testing::RunRows(rows);
}

TEST(Executor, AFormPartCarriesTheStreamAndItsTypeOnlyWhenGiven) {
  // The explicit length of 3 keeps the zero byte and the "b" after it; a plain literal would end
  // at "a".
  auto typed = std::make_shared<std::istringstream>(std::string("a\0b", 3));
  auto untyped = std::make_shared<std::istringstream>("xyz");
  FormOptions with_type, without_type, missing, failing;
  with_type.SetArchive(typed).SetArchiveContentType("application/x-tar");
  without_type.SetArchive(untyped).SetArchiveContentType("");
  failing.SetArchive(std::make_shared<FailingStream>());
  // The last two rows name no method: a missing stream and one that breaks after two bytes must
  // both leave no recorded request and no response.
  const Row rows[] = {
      {.name = "typed",
       .call = Call(kForm, &with_type),
       .reply = kOk,
       .method = "PUT",
       .target = "/v1/probe",
       .headers = {{"Accept", "application/json"}},
       .check = testing::OneFormPart(
           "Content-Disposition: form-data; name=\"archive\"; filename=\"filename\"\r\n"
           "Content-Type: application/x-tar\r\n",
           std::string("a\0b", 3)),
       .result = "ok"},
      {.name = "set empty type",
       .call = Call(kForm, &without_type),
       .reply = kOk,
       .method = "PUT",
       .target = "/v1/probe",
       .check = testing::OneFormPart(
           "Content-Disposition: form-data; name=\"archive\"; filename=\"filename\"\r\n", "xyz"),
       .result = "ok"},
      {.name = "no stream", .call = Call(kForm, &missing), .error = "archive must be supplied"},
      {.name = "failing stream", .call = Call(kForm, &failing), .error = "disk gone"},
  };
  testing::RunRows(rows);
  EXPECT_TRUE(typed->eof());  // read to its end and left to the caller
}

}  // namespace
}  // namespace orbitraserviceapiv1
