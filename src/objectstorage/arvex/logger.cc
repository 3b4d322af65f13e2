/*
 * Joins the mixed items of a log entry into one text, formatting each by the type it holds.
 */
#include "objectstorage/arvex/logger.h"

namespace objectstorage::arvex {

std::string LogText(const std::vector<LogItem>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += ' ';
    const LogItem& item = items[i];
    if (const auto* s = std::get_if<std::string>(&item)) {
      text += *s;
    } else if (const auto* n = std::get_if<std::int64_t>(&item)) {
      text += std::to_string(*n);
    } else {
      // Only the error type remains; a null one gets a placeholder instead of being dereferenced.
      const auto& err = std::get<arvexerr::Err>(item);
      text += err ? err->Error() : "<nil>";
    }
  }
  return text;
}

}  // namespace objectstorage::arvex
