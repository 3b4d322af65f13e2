#pragma once
// Message catalogues: one store of translations keyed by language tag, filled from catalogue files
// (a JSON array of {"id", "translation"} objects) and read through translate functions that fill
// the template fields of a text from template data.
//
// The runtime and the plug-in load their own catalogues into the one process-wide store
// (`TranslationStore::Global()`); their message ids do not overlap.
#include <functional>
#include <map>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "base/template.h"

namespace base {

// A language tag in the store's form: every "_" turned into "-", then lower-cased
// ("zh_Hans" -> "zh-hans").
std::string NormalizeLanguageTag(std::string_view tag);

// The language of a catalogue file: the base name (after the last "/" or "\") without a final
// ".all.json", normalised ("i18n/resources/en_US.all.json" -> "en-us").
std::string CatalogueLanguage(std::string_view file_name);

// Whether the facility has plural rules for the language of `tag` (its part before the first "-"
// or "_", case ignored). Tags of other languages are dropped from preference lists.
bool HasPluralRules(std::string_view tag);

// A language preference list read as tags: split at ",", ";" and "."; each piece trimmed and
// normalised; pieces without plural rules dropped; a repeated tag counted once. A text without
// separators is one tag, normalised but not trimmed.
std::vector<std::string> ParseLanguagePreferences(std::string_view text);

// Message id and template data in, text out.
using TranslateFunc = std::function<std::string(std::string_view id, const TemplateData& data)>;

class TranslationStore {
 public:
  // The store of the process.
  static TranslationStore& Global();

  // Parses a catalogue file and merges its entries under the language of `file_name`. A later
  // entry for an id replaces the earlier one unless its translation is empty. Fails, adding
  // nothing, when the bytes are not a catalogue file or a translation is not a valid template.
  Error Load(std::string_view file_name, std::string_view bytes);

  // The text of `id` in `language` (any tag form) with its template fields filled from `data`.
  // An id without text in that language yields the id itself; a text that does not fit the data
  // yields the text unfilled.
  std::string Translate(std::string_view language, std::string_view id,
                        const TemplateData& data = {}) const;

  // Whether the store holds text for `id` in `language`.
  bool Has(std::string_view language, std::string_view id) const;

  // The translate function of one language over this store (it sees later loads).
  TranslateFunc Translator(std::string_view language) const;

 private:
  mutable std::shared_mutex mutex_;
  std::map<std::string, std::map<std::string, Template, std::less<>>, std::less<>> languages_;
};

}  // namespace base
