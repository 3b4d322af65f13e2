#pragma once
// Parameter errors: a failed check of one field names the field, the kind of failure and where in
// the input the field sits. A collection gathers the errors of one check and is itself an error.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objectstorage/arvex/arvexerr/errors.h"

namespace objectstorage::request {

class ErrInvalidParam : public virtual arvexerr::CodedError {
 public:
  virtual void AddNestedContext(const std::string& text) = 0;
  virtual std::string Field() const = 0;
  virtual void SetContext(const std::string& text) = 0;
};

// What every kind shares. Handled by reference: a collection changes the contexts in place.
class errInvalidParam : public ErrInvalidParam {
 public:
  errInvalidParam(std::string field, std::string code, std::string msg)
      : field_(std::move(field)), code_(std::move(code)), msg_(std::move(msg)) {}

  std::string Code() const override { return code_; }
  // "<context>.<nested context>.<field>", the empty parts left out.
  std::string Field() const override;
  // "<msg>, <Field>."
  std::string Message() const override;
  // "<code>: <Message>"
  std::string Error() const override;
  arvexerr::Err OrigErr() const override { return nullptr; }
  void SetContext(const std::string& text) override { context_ = text; }
  // Outer parts go in front: "<text>.<nested context>".
  void AddNestedContext(const std::string& text) override;

 private:
  std::string context_;
  std::string nested_context_;
  std::string field_;
  std::string code_;
  std::string msg_;
};

class ErrParamMaxLen final : public errInvalidParam {
 public:
  ErrParamMaxLen(std::string field, std::int64_t max, std::string msg)
      : errInvalidParam(std::move(field), "ParamMaxLenError", std::move(msg)), max_(max) {}
  std::int64_t MaxLen() const { return max_; }

 private:
  std::int64_t max_;
};

class ErrParamFormat final : public errInvalidParam {
 public:
  ErrParamFormat(std::string field, std::string format, std::string msg)
      : errInvalidParam(std::move(field), "ParamFormatInvalidError", std::move(msg)),
        format_(std::move(format)) {}
  std::string Format() const { return format_; }

 private:
  std::string format_;
};

// "maximum size of <max>, <value>"
std::shared_ptr<ErrParamMaxLen> NewErrParamMaxLen(std::string field, std::int64_t max,
                                                  const std::string& value);
// "format <format>, <value>"
std::shared_ptr<ErrParamFormat> NewErrParamFormat(std::string field, std::string format,
                                                  const std::string& value);

// The errors of one check of the input named Context.
class ErrInvalidParams final : public arvexerr::BatchedErrors {
 public:
  std::string Context;

  // Sets the error's context to ours and keeps it.
  void Add(std::shared_ptr<ErrInvalidParam> err);
  // Takes the other collection's errors, each given our context and the nested part's name in
  // front of its own nested context (changed in place, so the other collection sees it too).
  void AddNested(const std::string& nested_ctx, const ErrInvalidParams& nested);
  std::size_t Len() const { return errs_.size(); }
  const std::vector<std::shared_ptr<ErrInvalidParam>>& Errs() const { return errs_; }

  std::string Code() const override { return "InvalidParameter"; }
  // "<n> validation error(s) found."
  std::string Message() const override;
  // "InvalidParameter: <Message>\n", then "- <error's Message>\n" for each.
  std::string Error() const override;
  // A batch error of the code, the message and the errors.
  arvexerr::Err OrigErr() const override;
  std::vector<arvexerr::Err> OrigErrs() const override;

 private:
  std::vector<std::shared_ptr<ErrInvalidParam>> errs_;
};

}  // namespace objectstorage::request
