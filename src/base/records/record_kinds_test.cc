// Which table each kind of value has (record_internal.h), decided at compile time from the types
// alone. The test records_compile_with_sanitizers (tests/CMakeLists.txt) checks this file once more
// by itself with the sanitizers' options, where GCC does not fold an address compared with null in
// a constant expression: the lists of records below, and Sample's members, are where a test of a
// table's presence by its address stops it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/raw_json.h"
#include "base/records/record.h"
#include "base/records/record_test_records.h"

namespace base::record_test {
namespace {

using detail::CodecKind;
using detail::CodecOf;
using detail::KindOf;

struct NoCodec {
  int value = 0;
};

static_assert(KindOf<std::string>() == CodecKind::kScalar);
static_assert(KindOf<Status>() == CodecKind::kScalar);
static_assert(KindOf<bool>() == CodecKind::kScalar);
static_assert(KindOf<std::int32_t>() == CodecKind::kScalar);
static_assert(KindOf<std::uint64_t>() == CodecKind::kScalar);
static_assert(KindOf<double>() == CodecKind::kScalar);
static_assert(KindOf<Json>() == CodecKind::kScalar);
static_assert(KindOf<Time>() == CodecKind::kScalar);

static_assert(KindOf<Repo>() == CodecKind::kRecord);
static_assert(KindOf<Sample>() == CodecKind::kRecord);
static_assert(KindOf<RawJson>() == CodecKind::kCustom);

static_assert(KindOf<std::vector<Repo>>() == CodecKind::kComposite);
static_assert(KindOf<List<Repo>>() == CodecKind::kComposite);
static_assert(KindOf<std::optional<Repo>>() == CodecKind::kComposite);
static_assert(KindOf<StringMap<Repo>>() == CodecKind::kComposite);
static_assert(KindOf<std::map<std::string, Repo>>() == CodecKind::kComposite);
static_assert(KindOf<std::optional<List<std::string>>>() == CodecKind::kComposite);

static_assert(KindOf<NoCodec>() == CodecKind::kNone);
static_assert(KindOf<std::vector<NoCodec>>() == CodecKind::kNone);
static_assert(KindOf<std::map<int, Repo>>() == CodecKind::kNone);
static_assert(!JsonEncodable<NoCodec> && !JsonEncodable<List<NoCodec>>);
static_assert(CodecOf<NoCodec>() == nullptr);

// The table CodecOf gives is the one of the kind the trait names: a list's, holding a record's.
static_assert(CodecOf<std::vector<Repo>>()->size == sizeof(std::vector<Repo>));
static_assert(CodecOf<std::vector<Repo>>()->item->size == sizeof(Repo));
static_assert(CodecOf<std::vector<Repo>>()->item->item == nullptr);

// The entry points over a list of records, compiled whole.
[[maybe_unused]] Error DecodeRepos(std::string_view text, std::vector<Repo>& repos) {
  return DecodeJson(text, repos);
}
[[maybe_unused]] Result<std::string> EncodeRepos(const std::vector<Repo>& repos) {
  return EncodeJson(repos);
}

}  // namespace
}  // namespace base::record_test
