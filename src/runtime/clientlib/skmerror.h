/*
 * Separates the interface of a coded error from its one concrete form, so that code holding a
 * base::Error can look for the abstract type and read code and description apart instead of
 * parsing the message.
 */
#pragma once
// The client-library layer's generic coded error: a code and a description, shown as
// "<code>: <description>".
#include <string>

#include "base/errors/error.h"

namespace runtime::clientlib::skmerror {

class Error : public base::ErrorValue {
 public:
  virtual std::string Code() const = 0;
  virtual std::string Description() const = 0;
};

class GenericError : public Error {
 public:
  GenericError(std::string code, std::string description)
      : code_(std::move(code)), description_(std::move(description)) {}
  std::string Code() const override { return code_; }
  std::string Description() const override { return description_; }
  std::string Message() const override { return code_ + ": " + description_; }
  // Differs from the C++ class name in its lower-case "g"; comparisons must use this spelling.
  std::string TypeName() const override { return "*skmerror.genericError"; }

 private:
  std::string code_;
  std::string description_;
};

base::Error New(std::string code, std::string description);

}  // namespace runtime::clientlib::skmerror
