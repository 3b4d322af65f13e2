#pragma once
// Message catalogues: one store of translations keyed by language tag, filled from catalogue files
// (a JSON array of {"id", "translation"} objects) and read through translate functions that fill
// the template fields of a text from template data.
//
// The runtime and the plug-in load their own catalogues into the one process-wide store
// (`TranslationStore::Global()`); their message ids do not overlap.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/errors/result.h"
#include "base/format/template.h"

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

// One message of a catalogue: its id and the text in force for it.
struct CatalogueMessage {
  std::string_view id;
  std::string_view text;
};

// A message of a table that the build makes (cmake/orbitra.cmake): its id and its text as places
// in the table's one block of texts. A table of these holds no addresses, so loading the program
// relocates nothing in it and its pages are only read, and only where a look-up goes.
struct PackedCatalogueMessage {
  uint32_t id_at;
  uint32_t id_size;
  uint32_t text_at;
  uint32_t text_size;
};

// The messages of one catalogue file, sorted by id in byte order, one per id: a table of
// `CatalogueMessage`s, or a block of texts with its `PackedCatalogueMessage`s.
class CatalogueMessages {
 public:
  constexpr CatalogueMessages() = default;
  constexpr CatalogueMessages(std::span<const CatalogueMessage> messages)  // implicit
      : messages_(messages) {}
  template <size_t N>
  constexpr CatalogueMessages(const CatalogueMessage (&messages)[N])  // implicit
      : messages_(messages) {}
  constexpr CatalogueMessages(const char* texts, std::span<const PackedCatalogueMessage> packed)
      : texts_(texts), packed_(packed) {}

  constexpr size_t size() const { return texts_ ? packed_.size() : messages_.size(); }
  constexpr bool empty() const { return size() == 0; }
  constexpr CatalogueMessage operator[](size_t i) const {
    if (!texts_) return messages_[i];
    const PackedCatalogueMessage& m = packed_[i];
    return {std::string_view(texts_ + m.id_at, m.id_size),
            std::string_view(texts_ + m.text_at, m.text_size)};
  }
  // Whether both view the same table.
  constexpr bool operator==(const CatalogueMessages& other) const {
    return texts_ == other.texts_ && messages_.data() == other.messages_.data() &&
           packed_.data() == other.packed_.data() && size() == other.size();
  }

  class Iterator {
   public:
    using value_type = CatalogueMessage;
    using difference_type = std::ptrdiff_t;
    constexpr Iterator() = default;
    constexpr Iterator(const CatalogueMessages* table, size_t at) : table_(table), at_(at) {}
    constexpr CatalogueMessage operator*() const { return (*table_)[at_]; }
    constexpr Iterator& operator++() {
      ++at_;
      return *this;
    }
    constexpr Iterator operator++(int) {
      Iterator before = *this;
      ++at_;
      return before;
    }
    constexpr bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    const CatalogueMessages* table_ = nullptr;
    size_t at_ = 0;
  };
  constexpr Iterator begin() const { return {this, 0}; }
  constexpr Iterator end() const { return {this, size()}; }

 private:
  const char* texts_ = nullptr;
  std::span<const CatalogueMessage> messages_;
  std::span<const PackedCatalogueMessage> packed_;
};

// Reads a catalogue file (a JSON array of {"id", "translation"} objects) into its messages in
// force, sorted by id: a later entry for an id replaces the earlier one unless its translation is
// empty. Errors name the file: "<file>: not valid JSON", "<file>: a catalogue is a JSON array of
// messages", "<file>: message <n> is not an object with the texts "id" and "translation"" and
// "<file>: translation of "<id>": <template error>".
Result<std::vector<std::pair<std::string, std::string>>> ParseCatalogue(std::string_view file_name,
                                                                        std::string_view bytes);

// Message id and template data in, text out.
using TranslateFunc = std::function<std::string(std::string_view id, const TemplateData& data)>;

class TranslationStore {
 public:
  TranslationStore();
  ~TranslationStore();
  TranslationStore(const TranslationStore&) = delete;
  TranslationStore& operator=(const TranslationStore&) = delete;

  // The store of the process.
  static TranslationStore& Global();

  // Parses a catalogue file (`ParseCatalogue`) and merges its entries under the language of
  // `file_name`. Fails, adding nothing, when the bytes are not a catalogue file or a translation
  // is not a valid template.
  Error Load(std::string_view file_name, std::string_view bytes);

  // Merges a table of constant messages (which must outlive the store) under the language of
  // `file_name`, without copying or parsing anything. A later table's text for an id replaces an
  // earlier one unless it is empty; a table already added is not added again.
  void Add(std::string_view file_name, CatalogueMessages messages);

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
  struct Owned;
  using Tables = std::vector<CatalogueMessages>;

  // `Translate` for a tag already normalised, whose tables are `tables` when they were known.
  std::string TranslateIn(const std::string& tag, const Tables* tables, std::string_view id,
                          const TemplateData& data) const;

  mutable std::shared_mutex mutex_;
  // Per language, the tables in the order they were added; the latest non-empty text wins.
  // Entries are never removed, so a language's tables stay where they are.
  std::map<std::string, Tables, std::less<>> languages_;
  // The messages of loaded files, which the tables above point into.
  std::vector<std::unique_ptr<Owned>> owned_;
};

}  // namespace base
