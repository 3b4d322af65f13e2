#pragma once
// Setting values in operation records at dotted paths, and reading them with the query language.
//
// A path of SetValueAtPath is one or more alternatives separated by "||" (the first that reaches a
// place wins), each a list of steps separated by "." (blanks around a step do not count). A step
// names a field, ignoring case ("*" for every field), and may end in an index: "[n]" the n-th
// element, "[-n]" the n-th from the end, "[]" every element. Missing optional values on the way are
// created. Private fields are never reached, an index outside the list selects nothing, and a
// value whose type does not fit a place is not stored there.
#include <string_view>
#include <vector>

#include "base/errors/result.h"
#include "objectstorage/arvex/arvexerr/errors.h"
#include "objectstorage/arvex/arvexutil/type.h"

namespace re2 {
class RE2;
}

namespace objectstorage::arvexutil {

// A step's field name and its optional index; compiled on first use.
inline constexpr char kIndexPattern[] = R"((.+)\[(-?\d+)?\]$)";
const re2::RE2& indexRe();

// The places a path selects in `v`. With `nilTerm` a reference found by the last step is made
// null and is the only place.
std::vector<Place> rValuesAtPath(Place v, std::string_view path, bool nilTerm);

// Stores `v` in the place: nothing stores the zero value, a reference a copy of its target (a
// null one the zero value), anything else itself.
void setValue(Place place, const Value& v);

// Stores `v` at every place the path selects in the record; nothing makes the optional field at
// the end of the path null.
void SetValueAtPath(Place record, std::string_view path, const Value& v);
inline void SetValueAtPath(Described& record, std::string_view path, const Value& v) {
  SetValueAtPath(PlaceOf(record), path, v);
}

using ValuesResult = base::Result<std::vector<Value>, arvexerr::Err>;

// The values that a query expression selects in `v`. The expression language is the part of the
// query language that paging uses: member names (matched to fields after upper-casing their first
// letter), ".", "[n]", "[-n]", "[]" (flatten and project) and "||"; anything else is a syntax
// error, returned with no values. A result that is null gives no values, a list its elements, an
// empty map none, anything else one value.
ValuesResult ValuesAtPath(Place v, std::string_view path);
inline ValuesResult ValuesAtPath(Described& v, std::string_view path) {
  return ValuesAtPath(PlaceOf(v), path);
}

}  // namespace objectstorage::arvexutil
