/*
 * Finds and sets values inside a record by a path of dot-separated steps, with "||" between
 * alternative paths. `walk` keeps the set of places reached so far and replaces it at each step,
 * so a wildcard or an index over a whole list can widen it. The walk is not read-only: it gives
 * null references named by the path a new target, and clears the last one when `nilTerm` is set.
 * `SetValueAtPath` then writes through the places found.
 */
#include "objectstorage/arvex/arvexutil/path_value.h"

#include <re2/re2.h>
#include <utf8proc.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "base/memory/no_destructor.h"
#include "base/strings/utf8.h"

namespace objectstorage::arvexutil {

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

std::string_view Trim(std::string_view s) {
  const size_t start = s.find_first_not_of(kWhiteSpace);
  if (start == std::string_view::npos) return {};
  return s.substr(start, s.find_last_not_of(kWhiteSpace) - start + 1);
}

// There is always at least one part, and a separator at the end adds an empty one: "a." gives "a"
// and "". `sep` must not be empty, or the search would never advance.
std::vector<std::string_view> Split(std::string_view s, std::string_view sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t at = s.find(sep, start);
    if (at == std::string_view::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, at - start));
    start = at + sep.size();
  }
}

bool SameUnderFolding(std::uint32_t a, std::uint32_t b) {
  if (a == b) return true;
  const auto ca = static_cast<utf8proc_int32_t>(a), cb = static_cast<utf8proc_int32_t>(b);
  // Both directions are needed: the two small sigmas meet only in upper case, while the Kelvin
  // sign and "k" meet only in lower case.
  return utf8proc_tolower(ca) == utf8proc_tolower(cb) ||
         utf8proc_toupper(ca) == utf8proc_toupper(cb);
}

// Equal under simple case folding; a byte that begins no character only equals itself.
bool EqualFold(std::string_view a, std::string_view b) {
  while (!a.empty() && !b.empty()) {
    std::uint32_t ca = 0, cb = 0;
    const size_t na = base::DecodeUtf8(a, ca), nb = base::DecodeUtf8(b, cb);
    if (na == 0 || nb == 0) {
      if (na != nb || a[0] != b[0]) return false;
      a.remove_prefix(1);
      b.remove_prefix(1);
      continue;
    }
    if (!SameUnderFolding(ca, cb)) return false;
    // Each side moves by its own length, since letters that are equal under folding can take
    // different numbers of bytes.
    a.remove_prefix(na);
    b.remove_prefix(nb);
  }
  return a.empty() && b.empty();
}

// A signed 32-bit decimal number, taking the nearest bound outside that range.
std::int32_t ParseIndex(std::string_view digits) {
  const bool negative = !digits.empty() && digits[0] == '-';
  if (negative) digits.remove_prefix(1);
  std::int64_t n = 0;
  // One more than the largest value, which is the magnitude of the smallest: "-9999999999" gives
  // -2147483648 and "9999999999" gives 2147483647.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (char c : digits) {
    n = n * 10 + (c - '0');
    // Capping after each digit keeps the next multiplication within 64 bits, however long the
    // number is.
    if (n > kLimit) n = kLimit;
  }
  if (negative) return static_cast<std::int32_t>(-n);
  return static_cast<std::int32_t>(n >= kLimit ? kLimit - 1 : n);
}

// The value with one level of reference removed; nothing for a null reference.
Place Deref(Place v) {
  if (v.type->kind() != Kind::kReference) return v;
  if (v.type->IsNull(v.ptr)) return {};
  return Place{v.type->Elem(), v.type->Target(v.ptr)};
}

std::vector<Place> walk(Place v, std::string_view path, bool nilTerm) {
  std::vector<Place> values;
  // A null record reference leaves the set empty, so the walk finds nothing.
  if (Place start = Deref(v)) values.push_back(start);
  std::vector<std::string_view> steps = Split(path, ".");
  for (size_t s = 0; s < steps.size() && !values.empty(); ++s) {
    const bool last = s + 1 == steps.size();
    std::string_view step = Trim(steps[s]);
    // An empty step voids the whole path, so "a..b" and the empty path both find nothing.
    if (step.empty()) return {};

    std::string name(step);
    bool has_index = false, every = false;
    std::int32_t index = 0;
    std::string field_name, digits;
    if (RE2::PartialMatch(name, indexRe(), &field_name, &digits)) {
      name = field_name;
      has_index = true;
      // An index without digits selects each element of the list.
      every = digits.empty();
      if (!every) index = ParseIndex(digits);
    }

    std::vector<Place> next;
    for (Place value : values) {
      if (value.type->kind() != Kind::kRecord) continue;
      std::span<const Field> fields = value.type->Fields();
      if (name == "*") {
        for (const Field& field : fields) {
          // A private field cannot be written: it is never reached.
          if (!field.is_public) continue;
          // A wildcard passes over null references, whereas a field called by name gets a new
          // target below.
          if (Place f = Deref(Place{field.type, field.place(value.ptr)})) next.push_back(f);
        }
        continue;
      }
      const Field* found = nullptr;
      int matches = 0;
      for (const Field& field : fields) {
        if (field.name == name || EqualFold(field.name, name)) {
          found = &field;
          ++matches;
        }
      }
      // Two fields that differ only in case: neither is meant.
      if (matches != 1 || !found->is_public) continue;
      Place f{found->type, found->place(value.ptr)};
      if (f.type->kind() == Kind::kReference) {
        // To clear a value, the reference itself is set to null instead of its target. The walk
        // ends at once and hands back that null reference, which `SetValueAtPath` recognises and
        // skips.
        if (nilTerm && last) {
          f.type->SetNull(f.ptr);
          return {f};
        }
        // Without a target the next step would have nothing to enter and the final write no place
        // to go. The target stays in the record even if a later step finds nothing.
        if (f.type->IsNull(f.ptr)) f.type->SetNew(f.ptr);
        f = Deref(f);
      }
      next.push_back(f);
    }

    if (has_index) {
      std::vector<Place> lists = std::move(next);
      next.clear();
      for (Place list : lists) {
        list = Deref(list);
        // Null lists are not created, unlike null references: an index has no element to select
        // there.
        if (!list || list.type->kind() != Kind::kList || list.type->IsNull(list.ptr)) continue;
        const Type* elem = list.type->Elem();
        const auto len = static_cast<std::int64_t>(list.type->Len(list.ptr));
        if (every) {
          for (std::int64_t i = 0; i < len; ++i) {
            if (Place e =
                    Deref(Place{elem, list.type->Index(list.ptr, static_cast<std::size_t>(i))}))
              next.push_back(e);
          }
          continue;
        }
        // A negative index counts from the end: with three elements, -1 gives 2, and -4 gives -1,
        // which is dropped below.
        std::int64_t i = index < 0 ? len + index : index;
        // Before the start (a negative index past the length) or past the end: nothing.
        if (i < 0 || i >= len) continue;
        if (Place e = Deref(Place{elem, list.type->Index(list.ptr, static_cast<std::size_t>(i))}))
          next.push_back(e);
      }
    }
    values = std::move(next);
  }
  return values;
}

// Types are compared by the address of their description, so a match requires both sides to use
// the same `Type` object.
bool SameType(const Type* a, const Type* b) { return a == b; }

}  // namespace

const re2::RE2& indexRe() {
  // Compiled on first use and then shared, as `walk` needs it for each step.
  static const base::NoDestructor<re2::RE2> re(kIndexPattern);
  return *re;
}

std::vector<Place> rValuesAtPath(Place v, std::string_view path, bool nilTerm) {
  std::vector<std::string_view> alternatives = Split(path, "||");
  if (alternatives.size() == 1) return walk(v, path, nilTerm);
  // Each alternative is a complete path from `v`, tried from left to right; the first to reach
  // anything wins and the rest are not walked.
  for (std::string_view alternative : alternatives) {
    std::vector<Place> found = walk(v, alternative, nilTerm);
    if (!found.empty()) return found;
  }
  return {};
}

void setValue(Place place, const Value& v) {
  // Goes down to the value itself, however many references lead there; a null one on the way ends
  // the call without a change.
  while (place.type->kind() == Kind::kReference) {
    if (place.type->IsNull(place.ptr)) return;
    place = Deref(place);
  }
  if (v.empty()) {
    place.type->Zero(place.ptr);
    return;
  }
  Place given = v.place();
  if (given.type->kind() == Kind::kReference) {
    // A value of another type is ignored without an error, so the place keeps what it had.
    if (!SameType(given.type->Elem(), place.type)) return;
    if (given.type->IsNull(given.ptr)) {
      // A null reference given as the value counts as no value and resets the place to its zero
      // state.
      place.type->Zero(place.ptr);
    } else {
      place.type->Assign(place.ptr, given.type->Target(given.ptr));
    }
    return;
  }
  if (SameType(given.type, place.type)) place.type->Assign(place.ptr, given.ptr);
}

void SetValueAtPath(Place record, std::string_view path, const Value& v) {
  // An empty `v` asks the walk to clear the last reference; otherwise null references are filled
  // so that there is a target to write to.
  for (Place place : rValuesAtPath(record, path, v.empty())) {
    if (place.type->kind() == Kind::kReference && place.type->IsNull(place.ptr)) continue;
    setValue(place, v);
  }
}

}  // namespace objectstorage::arvexutil
