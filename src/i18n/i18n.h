#pragma once
// The plug-in's message catalogue: ten embedded catalogues, the choice of one locale for the whole
// process (host setting, else the operating system's locale, else its language, else en_US), the
// translate function `T` and the request language `LangHeader`.
#include <array>
#include <string>
#include <string_view>

#include "base/catalog/catalog.h"
#include "base/errors/result.h"
#include "base/format/template.h"
#include "i18n/detection/detector.h"

namespace i18n {

// The order decides which locale a bare language picks.
inline constexpr std::array<std::string_view, 10> SupportedLocales = {
    "en_US", "de_DE", "es_ES", "fr_FR", "it_IT", "ja_JP", "ko_KR", "pt_BR", "zh_Hans", "zh_Hant"};

// The catalogue directory: "i18n" joined with "locales" by `OrbitraFilePathJoin`.
inline constexpr std::string_view ResourcePath = "i18n\\locales";

// The chosen locale with its first "_" turned into "-" ("en-US", "zh-Hans"); the service client
// sends it as Accept-Language. Empty until `Init` runs.
std::string& LangHeader();

// The text of `id` in the chosen locale with its template fields filled from `data`; an id the
// catalogue lacks comes back as itself. Printf verbs are left for the caller. Until `Init` or
// `InitWithLocale` has chosen a locale, en_US is used.
std::string T(std::string_view id, const base::TemplateData& data = {});

// How many times a locale has been chosen (`Init`, `InitWithLocale`). While the count stays the
// same, `T` gives the same text for the same id and data, so a translation may be kept until it
// changes.
unsigned LocaleChoices();

// Chooses the locale from the host's configured locale and the detector, sets `LangHeader` and
// makes the chosen catalogue the one `T` reads. Stops the process like `InitWithLocale`.
base::TranslateFunc Init(std::string_view configuredLocale, const detection::Detector& detector);

// Loads one locale's catalogue and makes it the one `T` reads. A catalogue that cannot be loaded
// stops the process: the loader's message on standard error, exit code 2.
base::TranslateFunc InitWithLocale(std::string_view locale);

// The configured locale unchanged when it is not empty (neither normalised nor checked), else the
// detected locale when it is supported, else the first supported locale of the detected language,
// else en_US.
std::string DetermineLocale(std::string_view configuredLocale, const detection::Detector& detector);

// Adds the catalogue "<locale>.all.json" of the catalogue directory to the translation store.
base::Error loadFromAsset(std::string_view locale);

// The first "-" turned into "_", lower-cased, then the supported locale that matches without
// regard to case, else zh_cn/zh_sg as zh_Hans and zh_hk/zh_tw as zh_Hant, else the lower-cased
// text.
std::string normalize(std::string_view locale);
bool isSupported(std::string_view locale);
// The first supported locale whose first two letters are the (two-letter) language; "" for none.
std::string defaultLocaleForLang(std::string_view language);

// The decompressed bytes of an embedded catalogue; "\" in the name counts as "/".
base::Result<std::string> Asset(std::string_view name);

}  // namespace i18n
