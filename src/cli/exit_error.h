#pragma once
// An error that carries the exit code the process ends with when a command returns it.
#include <string>
#include <utility>

#include "base/errors/error.h"

namespace cli {

class ExitError : public base::ErrorValue {
 public:
  ExitError(std::string message, int exit_code)
      : message_(std::move(message)), exit_code_(exit_code) {}
  std::string Message() const override { return message_; }
  std::string TypeName() const override { return "*cli.ExitError"; }
  int ExitCode() const { return exit_code_; }

 private:
  std::string message_;
  int exit_code_;
};

inline base::Error NewExitError(std::string message, int exit_code) {
  return base::Error::Make<ExitError>(std::move(message), exit_code);
}

}  // namespace cli
