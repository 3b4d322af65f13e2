/*
 * Builds the texts of parameter errors and gathers the errors into a collection. An error composes
 * its field path on each call, so a context set later shows in every text read afterwards.
 * Collections hold shared pointers, and adding an error rewrites its context.
 */
#include "objectstorage/arvex/request/validation.h"

#include "base/format/format.h"

namespace objectstorage::request {

std::string errInvalidParam::Field() const {
  std::string field;
  if (!context_.empty()) field += context_ + ".";
  if (!nested_context_.empty()) field += nested_context_ + ".";
  return field + field_;
}

std::string errInvalidParam::Message() const { return base::Sprintf("%s, %s.", msg_, Field()); }

std::string errInvalidParam::Error() const { return base::Sprintf("%s: %s", code_, Message()); }

// Call it from the innermost part outwards: "A" and then "B" gives "B.A".
void errInvalidParam::AddNestedContext(const std::string& text) {
  nested_context_ = nested_context_.empty() ? text : base::Sprintf("%s.%s", text, nested_context_);
}

std::shared_ptr<ErrParamMaxLen> NewErrParamMaxLen(std::string field, std::int64_t max,
                                                  const std::string& value) {
  std::string msg = base::Sprintf("maximum size of %v, %v", max, value);
  return std::make_shared<ErrParamMaxLen>(std::move(field), max, std::move(msg));
}

std::shared_ptr<ErrParamFormat> NewErrParamFormat(std::string field, std::string format,
                                                  const std::string& value) {
  // The message has to be built before format is moved away in the return.
  std::string msg = base::Sprintf("format %v, %v", format, value);
  return std::make_shared<ErrParamFormat>(std::move(field), std::move(format), std::move(msg));
}

// Context is read at this moment, so set it before adding; a later change does not reach errors
// already held. The error must not be null.
void ErrInvalidParams::Add(std::shared_ptr<ErrInvalidParam> err) {
  err->SetContext(Context);
  errs_.push_back(std::move(err));
}

// Our context replaces the one the error had: "Second.f" nested as "Part" under "Outer" becomes
// "Outer.Part.f". The other collection must not be this one, as the loop appends to errs_.
void ErrInvalidParams::AddNested(const std::string& nested_ctx, const ErrInvalidParams& nested) {
  for (const auto& err : nested.errs_) {
    err->SetContext(Context);
    err->AddNestedContext(nested_ctx);
    errs_.push_back(err);
  }
}

std::string ErrInvalidParams::Message() const {
  return base::Sprintf("%d validation error(s) found.", errs_.size());
}

std::string ErrInvalidParams::Error() const {
  std::string text = base::Sprintf("%s: %s\n", Code(), Message());
  for (const auto& err : errs_) text += base::Sprintf("- %s\n", err->Message());
  return text;
}

arvexerr::Err ErrInvalidParams::OrigErr() const {
  return arvexerr::NewBatchError(Code(), Message(), OrigErrs());
}

std::vector<arvexerr::Err> ErrInvalidParams::OrigErrs() const {
  return std::vector<arvexerr::Err>(errs_.begin(), errs_.end());
}

}  // namespace objectstorage::request
