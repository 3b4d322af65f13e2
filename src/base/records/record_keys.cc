// Key folding and the lookups of KeyIndex that the blocks compared in place do not settle.
#include "base/records/internal/record_keys.h"

#include <utf8proc.h>

#include <algorithm>
#include <string>

#include "base/records/record.h"
#include "base/strings/ascii.h"
#include "base/strings/utf8.h"

namespace base::detail {

std::string FoldKey(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  std::size_t i = 0;
  while (i < key.size()) {
    unsigned char c = static_cast<unsigned char>(key[i]);
    if (c < 0x80) {
      out += AsciiLower(key[i]);
      ++i;
      continue;
    }
    std::uint32_t cp = 0;
    std::size_t n = DecodeUtf8(key.substr(i), cp);
    if (n == 0) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // The smallest member of the character's case orbit, so that, for example, the Kelvin sign
    // matches k and the long s matches s.
    auto cpi = static_cast<utf8proc_int32_t>(cp);
    utf8proc_int32_t candidates[] = {cpi, utf8proc_tolower(cpi), utf8proc_toupper(cpi),
                                     utf8proc_tolower(utf8proc_toupper(cpi)),
                                     utf8proc_toupper(utf8proc_tolower(cpi))};
    utf8proc_int32_t folded = cpi;
    for (auto candidate : candidates) folded = std::min(folded, candidate);
    if (folded >= 'A' && folded <= 'Z') folded += 'a' - 'A';
    AppendUtf8(out, static_cast<std::uint32_t>(folded));
    i += n;
  }
  return out;
}

namespace {

// True when `key` folds to `folded`.
bool FoldsTo(std::string_view key, std::string_view folded) {
  // ASCII keys fold letter by letter; others through the whole folding.
  bool ascii = true;
  for (char c : key) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (!ascii) return FoldKey(key) == folded;
  if (key.size() != folded.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (AsciiLower(key[i]) != folded[i]) return false;
  }
  return true;
}

}  // namespace

std::size_t KeyIndex::Find(std::string_view key, std::size_t hint) const {
  const std::size_t n = keys_.size();
  // Replies keep the declared order, leaving out some members: the exact key is looked for from
  // the hint on, then from the start. Keys of other lengths cost one comparison each. Where two
  // members share a key, the hint, else the first of them, is the one filled.
  if (hint < n && keys_[hint] == key) return hint;
  const std::size_t from = unique_ && hint < n ? hint + 1 : 0;
  for (std::size_t i = from; i < n; ++i) {
    if (keys_[i] == key) return i;
  }
  for (std::size_t i = 0; i < from; ++i) {
    if (keys_[i] == key) return i;
  }
  // The hash of the folded form of an ASCII key (its letters in lower case).
  std::uint32_t lower = kFnvBasis;
  bool ascii = true;
  for (char c : key) {
    const auto b = static_cast<unsigned char>(c);
    ascii = ascii && b < 0x80;
    lower = (lower ^ (b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b)) * kFnvPrime;
  }
  for (std::size_t i = 0; i < n; ++i) {
    if ((!ascii || folded_hashes_[i] == lower) && FoldsTo(key, folded_[i])) return i;
  }
  return kNone;
}

}  // namespace base::detail
