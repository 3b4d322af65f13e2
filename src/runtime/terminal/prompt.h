#pragma once
// Interactive questions. A `Prompt` writes its question, reads one line, checks it and stores it,
// parsed, into the caller's variable; unless told otherwise it asks again until the answer is
// valid. A prompt with choices shows a numbered list and stores the chosen text. Hidden input is
// read with echo off under a watcher that restores the terminal and exits with code 2 on
// SIGINT, SIGTERM or SIGHUP.
#include <any>
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/errors/error.h"

namespace runtime::terminal {

using ValidateFunc = std::function<base::Error(const std::string&)>;

struct PromptOptions {
  bool Required = false;     // an empty answer is an error
  bool HideInput = false;    // read without echo
  bool HideDefault = false;  // no default hint in the question
  bool NoLoop = false;       // the first invalid answer ends the prompt with its error
  ValidateFunc Validate;     // checks the answer text of single-value prompts
};

// The five input errors; compared by identity (`IsInputError(e, ErrInputEmpty())`).
const base::Error& ErrInputEmpty();           // "input is empty"
const base::Error& ErrInputNotNumber();       // "input is not a number"
const base::Error& ErrInputNotFloatNumber();  // "input is not a floating point number"
const base::Error& ErrInputNotBool();         // "input must be 'y', 'n', 'yes' or 'no'"
const base::Error& ErrInputOutOfRange();      // "input is out of range"
inline bool IsInputError(const base::Error& e, const base::Error& which) {
  return e.get() == which.get();
}

// Where an answer goes: a bool, a signed or unsigned integer of any width, a float or double, a
// text, or a `std::any` holding one of these (bool, signed char to long long and their unsigned
// kinds, float, double, std::string). Made implicitly from a pointer to one of those.
class PromptDestination {
 public:
  enum class Kind { kBool, kSigned, kUnsigned, kFloat, kText, kDynamic };

  PromptDestination(bool* p) : kind_(Kind::kBool), type_("*bool"), ptr_(p) {}           // implicit
  PromptDestination(std::string* p) : kind_(Kind::kText), type_("*string"), ptr_(p) {}  // implicit
  PromptDestination(std::any* p)
      : kind_(Kind::kDynamic), type_("*std::any"), ptr_(p) {}  // implicit
  template <class I>
  requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) PromptDestination(I* p)
      : ptr_(p) {  // implicit
    kind_ = std::is_signed_v<I> ? Kind::kSigned : Kind::kUnsigned;
    type_ = std::is_signed_v<I> ? "*int" : "*uint";
    if (!std::is_same_v<std::make_signed_t<I>, int>) type_ += std::to_string(8 * sizeof(I));
    set_signed_ = [](void* d, int64_t v) { *static_cast<I*>(d) = static_cast<I>(v); };
    set_unsigned_ = [](void* d, uint64_t v) { *static_cast<I*>(d) = static_cast<I>(v); };
    get_ = [](const void* d) -> std::string { return std::to_string(*static_cast<const I*>(d)); };
  }
  template <class F>
  requires std::is_floating_point_v<F> PromptDestination(F* p)
      : kind_(Kind::kFloat), ptr_(p) {  // implicit
    type_ = sizeof(F) == 4 ? "*float32" : "*float64";
    set_float_ = [](void* d, double v) { *static_cast<F*>(d) = static_cast<F>(v); };
    get_float_ = [](const void* d) -> double {
      return static_cast<double>(*static_cast<const F*>(d));
    };
    single_ = sizeof(F) == 4;
  }

  Kind kind() const { return kind_; }
  bool is_null() const { return ptr_ == nullptr; }
  // The name of the destination's type in errors, e.g. "*int64".
  const std::string& type_name() const { return type_; }
  // A `kDynamic` destination stands for the value its any holds: the destination of that value,
  // which a new value of the same kind then replaces; none when the any is empty or holds another
  // kind. The held type's name in errors (of a non-null destination) is its demangled C++ name,
  // "<empty>" for an empty any.
  std::optional<PromptDestination> Held() const;
  std::string HeldTypeName() const;
  // The current value in its default text form.
  std::string CurrentText() const;
  bool CurrentBool() const { return *static_cast<const bool*>(ptr_); }
  const std::string& CurrentString() const { return *static_cast<const std::string*>(ptr_); }
  // Parses an answer into the destination.
  base::Error Resolve(const std::string& text) const;
  void SetText(const std::string& text) const { *static_cast<std::string*>(ptr_) = text; }

 private:
  Kind kind_;
  std::string type_;
  void* ptr_;
  void (*set_signed_)(void*, int64_t) = nullptr;
  void (*set_unsigned_)(void*, uint64_t) = nullptr;
  std::string (*get_)(const void*) = nullptr;
  void (*set_float_)(void*, double) = nullptr;
  double (*get_float_)(const void*) = nullptr;
  bool single_ = false;
};

class Prompt {
 public:
  Prompt(std::string message, std::vector<std::string> choices, PromptOptions options);

  // Asks, reads and stores into `dest`. With at least one choice the prompt is a choice.
  base::Error Resolve(const PromptDestination& dest);

  // The input and output, standard input and output unless bound otherwise. `input_fd` is the
  // descriptor behind `in` when there is one (so a terminal can be told apart), -1 otherwise.
  void Bind(std::istream& in, int input_fd, std::ostream& out);

 private:
  base::Error ResolveSingle(const PromptDestination& dest);
  base::Error ResolveChoices(const PromptDestination& dest);
  std::string SinglePrompt(const PromptDestination& dest) const;
  std::string ChoicesPrompt(const PromptDestination& dest) const;
  base::Error Read(const std::string& question, std::string& answer);
  void WriteOut(const std::string& text);

  std::string message_;
  std::vector<std::string> choices_;
  PromptOptions options_;
  std::istream* reader_;
  int reader_fd_;
  std::ostream* writer_;
};

Prompt NewPrompt(std::string message, PromptOptions options = {});
Prompt NewChoicesPrompt(std::string message, std::vector<std::string> choices,
                        PromptOptions options = {});

}  // namespace runtime::terminal
