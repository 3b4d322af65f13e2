#include "runtime/i18n/i18n.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "base/memory/no_destructor.h"
#include "base/process/process.h"
#include "base/threads/once.h"
#include "runtime/resources/i18n_resources.h"

namespace runtime::i18n {
namespace {

constexpr std::string_view kDefaultLocale = "en_US";
constexpr std::string_view kDefaultLocaleKey = "en-us";

// Merges a catalogue's table of messages into the process-wide store (nothing is decompressed or
// parsed: the build made the table); a damaged build stops the process.
void LoadAsset(const std::string& asset_name) {
  auto messages = resources::AssetMessages(asset_name);
  if (!messages.ok()) {
    base::Stop("Could not load asset '" + asset_name + "': " + messages.error().Message());
  }
  base::TranslationStore::Global().Add(asset_name, *messages);
}

struct State {
  base::OnceFlag started;
  base::TranslateFunc translate;
};

State& GetState() {
  static base::NoDestructor<State> state;
  return *state;
}

// The en_US catalogue is loaded, and `T` speaks en_US, from start-up on: the first use of the
// runtime's texts does it, which no one can tell apart from doing it before the entry point.
void EnsureStarted() {
  State& state = GetState();
  base::CallOnce(state.started, [&] {
    LoadAsset(SupportedLocales().at(std::string(kDefaultLocaleKey)));
    if (!state.translate)
      state.translate = base::TranslationStore::Global().Translator(kDefaultLocaleKey);
  });
}

// The matching tags of one tag: its prefixes ending at each "-" and the whole tag, most specific
// first.
std::vector<std::string> MatchingTags(std::string tag) {
  if (tag == "zh-cn" || tag == "zh-sg") tag = "zh-hans";
  if (tag == "zh-tw" || tag == "zh-hk") tag = "zh-hant";
  std::vector<std::string> tags;
  for (size_t i = 0; i < tag.size(); ++i) {
    if (tag[i] == '-') tags.push_back(tag.substr(0, i));
  }
  tags.push_back(tag);
  std::sort(tags.begin(), tags.end());
  std::reverse(tags.begin(), tags.end());
  return tags;
}

}  // namespace

std::string NormalizeLocale(std::string_view locale) { return base::NormalizeLanguageTag(locale); }

std::map<std::string, std::string> SupportedLocales() {
  std::map<std::string, std::string> locales;
  for (const auto& name : resources::AssetNames()) locales[base::CatalogueLanguage(name)] = name;
  return locales;
}

// The locale key of the first source that matches a catalogue; none when nothing matches or the
// search meets exactly "en_US".
std::optional<std::string> FindLocale(const std::vector<std::string>& sources) {
  // Examined in key order, so the bare tag "zh" picks zh-hans.
  const auto supported = SupportedLocales();
  for (const auto& source : sources) {
    if (source.empty()) continue;
    if (source == kDefaultLocale) return std::nullopt;
    for (const auto& tag : base::ParseLanguagePreferences(source)) {
      for (const auto& tried : MatchingTags(tag)) {
        for (const auto& [key, asset] : supported) {
          if (key.starts_with(tried)) return key;
        }
      }
    }
  }
  return std::nullopt;
}

std::string MatchLocale(const std::vector<std::string>& sources) {
  return FindLocale(sources).value_or(std::string(kDefaultLocaleKey));
}

base::TranslateFunc Tfunc(const std::vector<std::string>& sources) {
  EnsureStarted();
  auto key = FindLocale(sources);
  if (!key) return base::TranslationStore::Global().Translator(kDefaultLocaleKey);
  LoadAsset(SupportedLocales().at(*key));
  return base::TranslationStore::Global().Translator(*key);
}

void SetT(base::TranslateFunc translate) {
  EnsureStarted();
  GetState().translate = std::move(translate);
}

std::string T(std::string_view id, const base::TemplateData& data) {
  EnsureStarted();
  return GetState().translate(id, data);
}

}  // namespace runtime::i18n
