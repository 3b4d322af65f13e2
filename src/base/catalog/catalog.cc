/*
 * Parses message catalogues, keeps them as sorted tables per language and turns ids into text.
 * Loaded bytes are validated as a whole and stored in memory the store owns, then registered the
 * same way as constant tables. A look-up walks a language's tables from newest to oldest with a
 * binary search in each, and fills template fields only when the text has some. One shared mutex
 * guards the language map and its tables: adding takes it exclusively, reading takes it shared,
 * and rendering runs outside it.
 */
#include "base/catalog/catalog.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <utility>

#include "base/json/json.h"
#include "base/memory/no_destructor.h"
#include "base/strings/ascii.h"

namespace base {
namespace {

std::string_view Trim(std::string_view text) {
  const char* blanks = " \t\n\r\f\v";
  auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

// The languages that have plural rules (the common language data's plural-rule languages), sorted.
constexpr std::string_view kPluralLanguages[] = {
    "af",  "ak",  "am",  "ar",  "as",  "asa", "ast", "az",  "be",  "bem",  "bez", "bg",  "bh",
    "bm",  "bn",  "bo",  "br",  "brx", "bs",  "ca",  "ce",  "cgg", "chr",  "ckb", "cs",  "cy",
    "da",  "de",  "dsb", "dv",  "dz",  "ee",  "el",  "en",  "eo",  "es",   "et",  "eu",  "fa",
    "ff",  "fi",  "fil", "fo",  "fr",  "fur", "fy",  "ga",  "gd",  "gl",   "gsw", "gu",  "guw",
    "gv",  "ha",  "haw", "he",  "hi",  "hr",  "hsb", "hu",  "hy",  "id",   "ig",  "ii",  "in",
    "is",  "it",  "iu",  "iw",  "ja",  "jbo", "jgo", "ji",  "jmc", "jv",   "jw",  "ka",  "kab",
    "kaj", "kcg", "kde", "kea", "kk",  "kkj", "kl",  "km",  "kn",  "ko",   "ks",  "ksb", "ksh",
    "ku",  "kw",  "ky",  "lag", "lb",  "lg",  "lkt", "ln",  "lo",  "lt",   "lv",  "mas", "mg",
    "mgo", "mk",  "ml",  "mn",  "mo",  "mr",  "ms",  "mt",  "my",  "nah",  "naq", "nb",  "nd",
    "ne",  "nl",  "nn",  "nnh", "no",  "nqo", "nr",  "nso", "ny",  "nyn",  "om",  "or",  "os",
    "pa",  "pap", "pl",  "prg", "ps",  "pt",  "rm",  "ro",  "rof", "root", "ru",  "rwk", "sah",
    "saq", "sdh", "se",  "seh", "ses", "sg",  "sh",  "shi", "si",  "sk",   "sl",  "sma", "smi",
    "smj", "smn", "sms", "sn",  "so",  "sq",  "sr",  "ss",  "ssy", "st",   "sv",  "sw",  "syr",
    "ta",  "te",  "teo", "th",  "ti",  "tig", "tk",  "tl",  "tn",  "to",   "tr",  "ts",  "tzm",
    "ug",  "uk",  "ur",  "uz",  "ve",  "vi",  "vo",  "vun", "wa",  "wae",  "wo",  "xh",  "xog",
    "yi",  "yo",  "zh",  "zu"};
// The look-up in this list is a binary search, which would miss languages if an entry were added
// out of order; this turns such a slip into a build failure.
static_assert(std::is_sorted(std::begin(kPluralLanguages), std::end(kPluralLanguages)));

constexpr std::string_view kCatalogueSuffix = ".all.json";

}  // namespace

std::string NormalizeLanguageTag(std::string_view tag) {
  std::string out = base::AsciiLower(tag);
  std::replace(out.begin(), out.end(), '_', '-');
  return out;
}

std::string CatalogueLanguage(std::string_view file_name) {
  // Both separators count whatever the platform, so the same asset name gives the same language
  // everywhere. The suffix test is case-sensitive, and other endings stay: "de-DE.json" gives
  // "de-de.json".
  auto slash = file_name.find_last_of("/\\");
  std::string_view base = slash == std::string_view::npos ? file_name : file_name.substr(slash + 1);
  if (base.size() >= kCatalogueSuffix.size() && base.ends_with(kCatalogueSuffix)) {
    base.remove_suffix(kCatalogueSuffix.size());
  }
  return NormalizeLanguageTag(base);
}

bool HasPluralRules(std::string_view tag) {
  // Without a separator find_first_of gives npos and substr keeps the whole tag. "zh_Hant" is
  // looked up as "zh", while an empty tag matches nothing.
  std::string language = NormalizeLanguageTag(tag.substr(0, tag.find_first_of("-_")));
  return std::binary_search(std::begin(kPluralLanguages), std::end(kPluralLanguages), language);
}

std::vector<std::string> ParseLanguagePreferences(std::string_view text) {
  std::vector<std::string> tags;
  // A blank is not trimmed on this path, so " fr_CA" is looked up as " fr" and dropped.
  if (text.find_first_of(",;.") == std::string_view::npos) {
    if (HasPluralRules(text)) tags.push_back(NormalizeLanguageTag(text));
    return tags;
  }
  std::size_t start = 0;
  // The bound is inclusive so that a last piece of no length is still a valid step. For "fr," the
  // pieces start at 0 and 3; the second is empty and dropped, and start becomes 4, past the size
  // of 3.
  while (start <= text.size()) {
    auto end = text.find_first_of(",;.", start);
    if (end == std::string_view::npos) end = text.size();
    std::string tag = NormalizeLanguageTag(Trim(text.substr(start, end - start)));
    // Duplicates are compared after normalising, so "de_DE,de-de" gives one tag, and the first
    // place in the list is kept. The dot splits "de_DE.UTF-8" into "de-de" and "utf-8", and the
    // latter goes because "utf" is not a listed language.
    if (HasPluralRules(tag) && std::find(tags.begin(), tags.end(), tag) == tags.end()) {
      tags.push_back(std::move(tag));
    }
    start = end + 1;
  }
  return tags;
}

Result<std::vector<std::pair<std::string, std::string>>> ParseCatalogue(std::string_view file_name,
                                                                        std::string_view bytes) {
  const std::string name(file_name);
  Result<Json> parsed_document = ParseJson(bytes);
  if (!parsed_document.ok()) return Error::New(name + ": not valid JSON");
  const Json& document = *parsed_document;
  if (!document.is_array()) return Error::New(name + ": a catalogue is a JSON array of messages");

  std::map<std::string, std::string, std::less<>> in_force;
  for (std::size_t i = 0; i < document.size(); ++i) {
    const auto& entry = document[i];
    auto id = entry.is_object() ? entry.find("id") : entry.end();
    auto translation = entry.is_object() ? entry.find("translation") : entry.end();
    // The order of these tests matters: the iterators are only dereferenced once the entry is
    // known to be an object that has the member.
    if (!entry.is_object() || id == entry.end() || !id->is_string() || translation == entry.end() ||
        !translation->is_string()) {
      return Error::New(name + ": message " + std::to_string(i + 1) +
                        " is not an object with the texts \"id\" and \"translation\"");
    }
    const auto& text = translation->get_ref<const std::string&>();
    // The parsed template is only a check and is dropped; the plain text is what gets stored, and
    // it is parsed again when it is translated.
    auto parsed = Template::Parse(text);
    if (!parsed.ok()) {
      return Error::New(name + ": translation of \"" + id->get_ref<const std::string&>() +
                        "\": " + parsed.error().Message());
    }
    // An empty text never replaces one already held.
    auto [found, added] = in_force.try_emplace(id->get<std::string>(), text);
    // try_emplace leaves a held text alone, so replacing it is done here. An empty text can be
    // held if it came first, and the next non-empty one then takes its place.
    if (!added && !text.empty()) found->second = text;
  }
  // Walking the map gives ids in byte order without repeats, which the binary search over the
  // finished table relies on.
  return std::vector<std::pair<std::string, std::string>>(std::make_move_iterator(in_force.begin()),
                                                          std::make_move_iterator(in_force.end()));
}

// The messages are views into the texts beside them, so the texts must not be changed or moved
// individually once the messages are made.
struct TranslationStore::Owned {
  std::vector<std::pair<std::string, std::string>> texts;
  std::vector<CatalogueMessage> messages;
};

// Defined here, where Owned is complete, because destroying the unique_ptr elements needs the full
// type.
TranslationStore::TranslationStore() = default;
TranslationStore::~TranslationStore() = default;

TranslationStore& TranslationStore::Global() {
  static NoDestructor<TranslationStore> store;
  return *store;
}

Error TranslationStore::Load(std::string_view file_name, std::string_view bytes) {
  auto parsed = ParseCatalogue(file_name, bytes);
  if (!parsed.ok()) return parsed.error();
  // Held on the heap so that the views stay valid when the vector of owners grows and moves its
  // pointers.
  auto owned = std::make_unique<Owned>();
  owned->texts = std::move(parsed).value();
  owned->messages.reserve(owned->texts.size());
  for (const auto& [id, text] : owned->texts) owned->messages.push_back({id, text});
  const CatalogueMessages messages{std::span<const CatalogueMessage>(owned->messages)};
  {
    // Ownership is settled before the table is published, so no reader can find a table without
    // its storage. The inner scope must end before Add, which locks the same non-recursive mutex.
    std::unique_lock lock(mutex_);
    owned_.push_back(std::move(owned));
  }
  Add(file_name, messages);
  return {};
}

void TranslationStore::Add(std::string_view file_name, CatalogueMessages messages) {
  std::unique_lock lock(mutex_);
  auto& tables = languages_[CatalogueLanguage(file_name)];
  for (const auto& table : tables) {
    // Equality goes by address and size, not by content. Loading the same non-empty file twice
    // therefore adds two tables, while a constant table added again is skipped.
    if (table == messages) return;
  }
  tables.push_back(messages);
}

namespace {

// The text in force for `id` among the tables: the latest non-empty one; empty for none.
std::string_view FindText(const std::vector<CatalogueMessages>& tables, std::string_view id) {
  for (auto table = tables.rbegin(); table != tables.rend(); ++table) {
    // The first message whose id is not below `id`.
    size_t low = 0, high = table->size();
    // Narrows to the first id not below the wanted one. For "c" among "a", "c", "e": low 0 and
    // high 3 try 1, which sets high to 1; then 0 is tried, which sets low to 1, and the search
    // ends there.
    while (low < high) {
      const size_t middle = low + (high - low) / 2;
      if ((*table)[middle].id < id) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    if (low == table->size()) continue;
    const CatalogueMessage found = (*table)[low];
    // An empty text does not count as a hit, so the search goes on to older tables.
    if (found.id == id && !found.text.empty()) return found.text;
  }
  return {};
}

}  // namespace

std::string TranslationStore::Translate(std::string_view language, std::string_view id,
                                        const TemplateData& data) const {
  return TranslateIn(NormalizeLanguageTag(language), nullptr, id, data);
}

std::string TranslationStore::TranslateIn(const std::string& tag, const Tables* tables,
                                          std::string_view id, const TemplateData& data) const {
  std::string_view text;
  {
    // The lock is needed even when the tables are already known, since Add may be growing that
    // vector. The text found may be used after unlocking, because the bytes it views stay in place
    // for the life of the store.
    std::shared_lock lock(mutex_);
    if (tables == nullptr) {
      auto found = languages_.find(tag);
      if (found == languages_.end()) return std::string(id);
      tables = &found->second;
    }
    text = FindText(*tables, id);
  }
  if (text.empty()) return std::string(id);
  // A text without actions renders as itself.
  if (text.find("{{") == std::string_view::npos) return std::string(text);
  auto parsed = Template::Parse(text);
  if (!parsed.ok()) return std::string(text);
  auto rendered = parsed->Render(data);
  // Data that does not fit the template is no error for the caller, who gets the raw text with its
  // fields unfilled.
  return rendered.ok() ? std::move(rendered).value() : std::string(text);
}

bool TranslationStore::Has(std::string_view language, std::string_view id) const {
  std::shared_lock lock(mutex_);
  auto tables = languages_.find(NormalizeLanguageTag(language));
  return tables != languages_.end() && !FindText(tables->second, id).empty();
}

TranslateFunc TranslationStore::Translator(std::string_view language) const {
  std::string tag = NormalizeLanguageTag(language);
  const Tables* tables = nullptr;
  {
    std::shared_lock lock(mutex_);
    // A map node does not move when other languages are added, so the address of its tables can be
    // kept. If the language has none yet, the pointer stays null and each call looks the tag up
    // again.
    if (auto found = languages_.find(tag); found != languages_.end()) tables = &found->second;
  }
  // The function holds a plain pointer to the store and must not be called after the store is
  // gone.
  return [this, tag = std::move(tag), tables](std::string_view id, const TemplateData& data) {
    return TranslateIn(tag, tables, id, data);
  };
}

}  // namespace base
