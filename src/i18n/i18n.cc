/*
 * Settles on one locale for the process and translates message ids through it. `Init` picks the
 * locale and hands it to `InitWithLocale`, which adds that catalogue to the global translation
 * store, replaces the shared translator and raises the choice count. `T` goes through that
 * translator, or straight to the store's en_US texts while none is set.
 */
#include "i18n/i18n.h"

#include <cstdlib>

#include "assets/PluginCatalogues.h"
#include "base/memory/no_destructor.h"
#include "base/process/process.h"
#include "base/strings/ascii.h"
#include "base/threads/once.h"
#include "i18n/path.h"

namespace i18n {
namespace {

// Changes only the first match; text without `from` comes back as it is.
std::string WithFirst(std::string_view text, char from, char to) {
  std::string out(text);
  if (size_t pos = out.find(from); pos != std::string::npos) out[pos] = to;
  return out;
}

// The translate function `T` reads; the en_US one until a locale is chosen.
base::TranslateFunc& CurrentTranslator() {
  static base::NoDestructor<base::TranslateFunc> translator;
  return *translator;
}

[[noreturn]] void Stop(const base::Error& error) { base::Stop(error.Message()); }

constinit unsigned locale_choices = 0;

}  // namespace

std::string& LangHeader() {
  // Made on first use and never destroyed: no initialiser runs for it at load time.
  static base::NoDestructor<std::string> header;
  return *header;
}

std::string T(std::string_view id, const base::TemplateData& data) {
  base::TranslateFunc& translator = CurrentTranslator();
  // An empty translator means no locale has been chosen. This path loads en_US once but leaves the
  // translator empty and the count alone, so a later choice still takes over.
  if (!translator) {
    static constinit base::OnceFlag once;
    base::CallOnce(once, [] {
      if (base::Error error = loadFromAsset("en_US")) Stop(error);
    });
    return base::TranslationStore::Global().Translate("en_US", id, data);
  }
  return translator(id, data);
}

unsigned LocaleChoices() { return locale_choices; }

base::TranslateFunc Init(std::string_view configuredLocale, const detection::Detector& detector) {
  // A configured "de-DE" passes through unchanged and sets the header, but `InitWithLocale` then
  // stops the process, because the catalogue is named de_DE.
  LangHeader() = WithFirst(DetermineLocale(configuredLocale, detector), '_', '-');
  return InitWithLocale(DetermineLocale(configuredLocale, detector));
}

base::TranslateFunc InitWithLocale(std::string_view locale) {
  // Loading comes first, so a failure ends the process before the translator or the count changes.
  if (base::Error error = loadFromAsset(locale)) Stop(error);
  base::TranslateFunc translator = base::TranslationStore::Global().Translator(locale);
  CurrentTranslator() = translator;
  ++locale_choices;
  return translator;
}

std::string DetermineLocale(std::string_view configuredLocale,
                            const detection::Detector& detector) {
  if (!configuredLocale.empty()) return std::string(configuredLocale);
  // Normalising first gives the listed spelling that the catalogue's file name needs. "de-AT"
  // becomes "de_at", which is not supported, so the language "de" decides and gives de_DE.
  if (std::string locale = normalize(detector.DetectLocale()); isSupported(locale)) return locale;
  if (std::string locale = defaultLocaleForLang(detector.DetectLanguage()); !locale.empty())
    return locale;
  return "en_US";
}

base::Error loadFromAsset(std::string_view locale) {
  const std::string fileName = std::string(locale) + ".all.json";
  // A locale that climbs out of the catalogue directory leaves the empty path, which no asset has.
  const std::string path = OrbitraFilePathJoin(ResourcePath, {fileName}).value();
  // The build made the catalogue's table of messages: nothing is decompressed or parsed here.
  auto messages = base::AssetMessages(assets::PluginCatalogues(), path);
  if (!messages.ok()) return messages.error();
  base::TranslationStore::Global().Add(fileName, *messages);
  return {};
}

std::string normalize(std::string_view locale) {
  std::string lowered = base::AsciiLower(WithFirst(locale, '-', '_'));
  for (std::string_view supported : SupportedLocales) {
    if (base::AsciiLower(supported) == lowered) return std::string(supported);
  }
  // The Chinese catalogues are named by script, not region. Without these lines "zh-TW" would fall
  // back to its language and get zh_Hans, the first "zh" entry.
  if (lowered == "zh_cn" || lowered == "zh_sg") return "zh_Hans";
  if (lowered == "zh_hk" || lowered == "zh_tw") return "zh_Hant";
  return lowered;
}

bool isSupported(std::string_view locale) {
  const std::string lowered = base::AsciiLower(locale);
  for (std::string_view supported : SupportedLocales) {
    if (base::AsciiLower(supported) == lowered) return true;
  }
  return false;
}

std::string defaultLocaleForLang(std::string_view language) {
  if (language.empty()) return "";
  const std::string lowered = base::AsciiLower(language);
  for (std::string_view supported : SupportedLocales) {
    // Two letters are compared with the whole language, so "eng" or "z" matches nothing.
    if (supported.substr(0, 2) == lowered) return std::string(supported);
  }
  return "";
}

base::Result<std::string> Asset(std::string_view name) {
  return base::Asset(assets::PluginCatalogues(), name);
}

}  // namespace i18n
