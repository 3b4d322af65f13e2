#pragma once
// The runtime's own messages ("OK", "FAILED", prompt and token errors) in ten locales. `T` speaks
// en_US from start-up; a normal run switches it once to the catalogue that best matches the host's
// configured locale.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/catalog/catalog.h"
#include "base/errors/result.h"
#include "base/format/template.h"

namespace runtime::i18n {

// The runtime's translate function: the text of `id` in the current language with its template
// fields filled from `data`; an id without text yields the id itself.
std::string T(std::string_view id, const base::TemplateData& data = {});

// Makes `translate` the runtime's `T`.
void SetT(base::TranslateFunc translate);

// The translate function of the first locale text that matches a catalogue, en_US otherwise; the
// matched catalogue is loaded into the process-wide store.
base::TranslateFunc Tfunc(const std::vector<std::string>& sources);
// The locale key that `Tfunc` would choose ("en-us" when nothing matches).
std::string MatchLocale(const std::vector<std::string>& sources);

// Locale key ("de-de") to asset name ("i18n/resources/de_DE.all.json").
std::map<std::string, std::string> SupportedLocales();
// "_" turned into "-", then lower-cased.
std::string NormalizeLocale(std::string_view locale);

}  // namespace runtime::i18n
