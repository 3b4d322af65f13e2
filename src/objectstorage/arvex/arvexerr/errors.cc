/*
 * Builds the error objects and renders their texts. The request and unmarshal kinds wrap a coded
 * error and forward code, message and cause to it, adding only their own data. Each coded kind's
 * text goes through `SprintError`, which asks the cause for its own text, so a chain of causes
 * unfolds recursively from the outermost error inwards.
 */
#include "objectstorage/arvex/arvexerr/errors.h"

#include <utility>

#include "base/format/format.h"
#include "base/memory/no_destructor.h"
#include "base/strings/encoding.h"

namespace objectstorage::arvexerr {

namespace {

// An empty entry in a list still gets its line, so the number and order of causes stay visible in
// the text.
std::string TextOf(const Err& err) { return err ? err->Error() : "<nil>"; }

const ErrorPtr& Wrapped(const ErrorPtr& err) {
  // A failure built over no error reads as an empty one rather than failing to read at all.
  static const base::NoDestructor<ErrorPtr> empty(
      std::make_shared<const baseError>("", "", std::vector<Err>{}));
  return err ? err : *empty;
}

}  // namespace

Err NewPlain(std::string text) { return std::make_shared<const PlainError>(std::move(text)); }

std::string errorList::Error() const {
  std::string text;
  for (size_t i = 0; i < errs_.size(); ++i) {
    if (i > 0) text += '\n';
    text += TextOf(errs_[i]);
  }
  return text;
}

// The number of causes decides the form: none gives an empty pointer, one gives that very object,
// and several give a newly built batch on each call, so two calls do not return the same pointer.
Err baseError::OrigErr() const {
  switch (errs_.size()) {
    case 0:
      return nullptr;
    case 1:
      return errs_[0];
    default:
      // The first cause lends the batch its code and message when it has them.
      if (auto first = As<CodedError>(errs_[0])) {
        // The first cause is now represented by the batch's code and message, so the list starts
        // at the second: causes {A: B, s} become a batch "A: B" over {s}.
        return NewBatchError(first->Code(), first->Message(),
                             std::vector<Err>(errs_.begin() + 1, errs_.end()));
      }
      return NewBatchError("BatchedErrors", "multiple errors occurred", errs_);
  }
}

// The causes are printed through an `errorList` and not through `OrigErr`, so each keeps its own
// line and no batch code or message appears in the text.
std::string baseError::Error() const {
  Err cause;
  if (!errs_.empty()) cause = std::make_shared<const errorList>(errs_);
  return SprintError(code_, message_, "", cause);
}

std::string requestError::Code() const { return Wrapped(err_)->Code(); }
std::string requestError::Message() const { return Wrapped(err_)->Message(); }
Err requestError::OrigErr() const { return Wrapped(err_)->OrigErr(); }

std::vector<Err> requestError::OrigErrs() const {
  // Every error made by New can list its causes; only a wrapped error that has causes to list
  // answers for itself, so a failure over an error without cause lists one empty cause.
  if (auto batch = std::dynamic_pointer_cast<const BatchedErrors>(err_)) {
    std::vector<Err> errs = batch->OrigErrs();
    if (!errs.empty()) return errs;
  }
  // Also reached when `err_` is empty, because the cast then gives an empty pointer; the list is
  // one empty cause.
  return {OrigErr()};
}

// Unlike `baseError`, this prints `OrigErr`, so a wrapped error with several causes shows the
// batch's own code and message after "caused by: ".
std::string requestError::Error() const {
  return SprintError(Code(), Message(),
                     base::Sprintf("status code: %d, request id: %s", status_code_, request_id_),
                     OrigErr());
}

std::string unmarshalError::Code() const { return Wrapped(err_)->Code(); }
std::string unmarshalError::Message() const { return Wrapped(err_)->Message(); }
Err unmarshalError::OrigErr() const { return Wrapped(err_)->OrigErr(); }

std::string unmarshalError::Error() const {
  return SprintError(Code(), Message(), HexDump(bytes_), OrigErr());
}

ErrorPtr New(std::string code, std::string message, Err orig_err) {
  std::vector<Err> errs;
  // An empty cause is left out of the list, otherwise `Error` would print it as "<nil>" and
  // `OrigErrs` would not be empty.
  if (orig_err) errs.push_back(std::move(orig_err));
  return newBaseError(std::move(code), std::move(message), std::move(errs));
}

std::shared_ptr<const baseError> newBaseError(std::string code, std::string message,
                                              std::vector<Err> orig_errs) {
  return std::make_shared<const baseError>(std::move(code), std::move(message),
                                           std::move(orig_errs));
}

BatchedErrorsPtr NewBatchError(std::string code, std::string message, std::vector<Err> errs) {
  return newBaseError(std::move(code), std::move(message), std::move(errs));
}

RequestFailurePtr NewRequestFailure(ErrorPtr err, std::int64_t status_code, std::string req_id) {
  return std::make_shared<const requestError>(std::move(err), status_code, std::move(req_id));
}

UnmarshalErrorPtr NewUnmarshalError(Err err, std::string msg, std::string bytes) {
  return std::make_shared<const unmarshalError>(
      New("UnmarshalError", std::move(msg), std::move(err)), std::move(bytes));
}

std::string SprintError(std::string_view code, std::string_view message, std::string_view extra,
                        const Err& orig_err) {
  std::string text;
  // Room for the code, ": ", the message and the extra text; the remaining separators and the
  // cause may still make the string grow.
  text.reserve(code.size() + message.size() + extra.size() + 2);
  text.append(code).append(": ").append(message);
  if (!extra.empty()) text.append("\n\t").append(extra);
  if (orig_err) text.append("\ncaused by: ").append(orig_err->Error());
  return text;
}

std::string HexDump(std::string_view bytes) {
  std::string out;
  for (size_t offset = 0; offset < bytes.size(); offset += 16) {
    std::string_view line = bytes.substr(offset, 16);
    // Eight hex digits from the highest four bits down, so only the low 32 bits of the offset
    // show; offset 16 prints as "00000010".
    for (int shift = 28; shift >= 0; shift -= 4)
      out += base::kLowerHexDigits[(offset >> shift) & 0xF];
    out += "  ";
    for (size_t i = 0; i < 16; ++i) {
      if (i < line.size()) {
        // Through unsigned char, so that a byte of 0x80 or more does not become a negative table
        // index.
        unsigned char c = static_cast<unsigned char>(line[i]);
        out += base::kLowerHexDigits[c >> 4];
        out += base::kLowerHexDigits[c & 0xF];
        out += ' ';
      } else {
        // Three blanks stand for each absent byte, keeping the character column of a short last
        // line under that of the full lines.
        out += "   ";
      }
      if (i == 7 || i == 15) out += ' ';
    }
    out += '|';
    for (char ch : line) {
      unsigned char c = static_cast<unsigned char>(ch);
      // Only printable ASCII is shown as it is; a line feed or a byte of a multi-byte character
      // becomes a dot, so the dump keeps its line layout.
      out += (c >= 32 && c <= 126) ? ch : '.';
    }
    out += "|\n";
  }
  return out;
}

}  // namespace objectstorage::arvexerr
