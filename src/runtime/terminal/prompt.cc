/*
 * Turns a question into a stored value. The entry point sends a prompt with choices one way and a
 * single-value prompt another; both build the question text once, then loop: read a line, check
 * it, and either store the result or report the problem and ask again. The destination object
 * carries the type knowledge, so the loops never look at the concrete C++ type. A failed read ends
 * the loop at once, while a rejected answer ends it only under NoLoop. Hidden reads from a
 * terminal bypass the stream and keep their state in file-level globals that a signal handler
 * uses.
 */
#include "runtime/terminal/prompt.h"

#include <cxxabi.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <typeinfo>

#include "base/format/format.h"
#include "base/memory/no_destructor.h"
#include "base/process/standard_streams.h"
#include "base/strings/ascii.h"
#include "runtime/i18n/i18n.h"
#include "runtime/terminal/color.h"
#include "runtime/terminal/ui.h"

namespace runtime::terminal {
namespace {

using i18n::T;

std::string Trim(std::string_view text) {
  // The carriage return is in the set, so a line ending in CR LF loses both: the reader stops at
  // the line feed and this drops the rest.
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return "";
  const size_t last = text.find_last_not_of(kSpace);
  // Both positions are inclusive, hence the + 1: " ab " has first 1 and last 2, which gives a
  // length of 2.
  return std::string(text.substr(first, last - first + 1));
}

// A base-10 integer with an optional sign that fits 64 bits.
bool ParseSigned(const std::string& text, int64_t& value) {
  // strtoll skips leading white space by itself, so it has to be refused here for the whole text
  // to count as the number.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  // The end check refuses trailing characters ("12x") and texts without digits ("+"), where
  // strtoll stops early without setting errno. Overflow shows up as ERANGE.
  if (errno != 0 || end != text.c_str() + text.size()) return false;
  value = v;
  return true;
}

bool ParseUnsigned(const std::string& text, uint64_t& value) {
  // Requiring a digit first also keeps signs out. strtoull accepts "-1" and wraps it to
  // 18446744073709551615, so without this a negative answer would be stored as a huge number.
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size()) return false;
  value = v;
  return true;
}

// Takes whatever strtod takes in full, so "1e3", "0x10" and "inf" are all valid. A typed "inf"
// passes the infinity check below because errno stays 0; "1e999" is refused because it sets
// ERANGE.
bool ParseFloat(const std::string& text, double& value) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return false;
  if (errno == ERANGE && std::isinf(v)) return false;  // beyond 64 bits; underflow reads as 0
  value = v;
  return true;
}

// The line of a stream: bytes up to a line feed, trimmed. End of input after some bytes still
// gives those bytes as the answer; end of input before any byte is the failure "EOF".
base::Error ReadLine(std::istream& in, std::string& line) {
  std::string bytes;
  char c;
  while (in.get(c)) {
    if (c == '\n') {
      line = Trim(bytes);
      return {};
    }
    bytes += c;
  }
  // Running out of input sets the eof and fail bits but not the bad bit, so this catches real
  // stream errors only. Bytes gathered before such an error are dropped.
  if (in.bad()) {
    line.clear();
    return base::Error::New("read error");
  }
  // The test is on the untrimmed bytes: a last line of blanks without a line feed is an empty
  // answer, not "EOF".
  if (bytes.empty()) {
    line.clear();
    return base::Error::New("EOF");
  }
  line = Trim(bytes);
  return {};
}

// The terminal mode saved before a hidden read, for the interrupt watcher to put back.
int g_password_fd = -1;
// A signal handler receives no context of its own, so the descriptor and mode are shared through
// globals. They describe one hidden read at a time.
struct termios g_saved_mode;

extern "C" void RestoreTerminalAndExit(int) {
  tcsetattr(g_password_fd, TCSANOW, &g_saved_mode);
  // Only async-signal-safe calls may run in a signal handler: _exit, not base::Exit, which
  // flushes the standard streams.
  _exit(2);
}

// Reads one line with echo off. An interrupt, kill or hang-up signal during the read restores the
// terminal and ends the process with exit code 2. The line is not trimmed.
base::Error ReadPassword(int fd, std::string& line) {
  line.clear();
  struct termios saved;
  if (tcgetattr(fd, &saved) != 0) return base::Error::New(std::strerror(errno));
  // Both globals must be filled before the handlers are installed, since a signal may arrive right
  // after that and the handler uses them.
  g_password_fd = fd;
  g_saved_mode = saved;

  struct sigaction watcher {};
  watcher.sa_handler = RestoreTerminalAndExit;
  sigemptyset(&watcher.sa_mask);
  constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  // Keeps the handlers that were in place so that they can be put back once the read is over.
  struct sigaction previous[3];
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &watcher, &previous[i]);

  struct termios hidden = saved;
  // With echo off, ICANON keeps line editing, ISIG keeps Ctrl-C raising SIGINT, and ICRNL turns
  // the carriage return of the Enter key into the line feed that ends the loop below.
  hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  hidden.c_lflag |= ICANON | ISIG;
  hidden.c_iflag |= ICRNL;
  base::Error failure;
  if (tcsetattr(fd, TCSANOW, &hidden) != 0) {
    failure = base::Error::New(std::strerror(errno));
  } else {
    for (;;) {
      char c;
      // Reading a single byte at a time leaves anything after the line feed in the terminal for
      // the next read.
      const ssize_t n = read(fd, &c, 1);
      // Another signal handled by the process can interrupt the read without any input being lost,
      // so it is simply repeated.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        failure = base::Error::New(std::strerror(errno));
        break;
      }
      // A zero read is end of input, such as Ctrl-D on an empty line. Bytes already typed still
      // count as the answer.
      if (n == 0) {
        if (line.empty()) failure = base::Error::New("EOF");
        break;
      }
      if (c == '\n') break;
      line += c;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The mode goes back before the old handlers do. In the reverse order, a Ctrl-C in between
    // could end the process with echo still off.
    tcsetattr(fd, TCSANOW, &saved);
  }
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &previous[i], nullptr);
  // A partly typed secret is not handed to the caller along with an error.
  if (failure) line.clear();
  return failure;
}

// The destination of the value that `value` holds, when its type is one of `Kinds` exactly
// (any_cast matches no conversions: a held `const char*` is no text).
template <class Kind>
bool HoldsKind(std::any& value, std::optional<PromptDestination>& held) {
  Kind* p = std::any_cast<Kind>(&value);
  if (p != nullptr) held.emplace(p);
  return p != nullptr;
}
template <class... Kinds>
std::optional<PromptDestination> HeldDestination(std::any& value) {
  // An any holds exactly one type, so at most one kind matches, and the fold stops there. The
  // result points into the any and is valid only while that value stays in place.
  std::optional<PromptDestination> held;
  (HoldsKind<Kinds>(value, held) || ...);
  return held;
}

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc buffer that the caller owns, hence the std::free deleter.
  const std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name != nullptr ? std::string(name.get()) : std::string(type.name());
}

// Errors without a text of their own here, such as those from a Validate function, are shown with
// their own message.
std::string RetryMessage(const base::Error& e) {
  if (IsInputError(e, ErrInputEmpty())) return T("Please enter value.");
  if (IsInputError(e, ErrInputNotNumber())) return T("Please enter a valid number.");
  if (IsInputError(e, ErrInputNotFloatNumber())) return T("Please enter a valid floating number.");
  if (IsInputError(e, ErrInputNotBool())) return T("Please enter 'y', 'n', 'yes' or 'no'.");
  return e.Message();
}

}  // namespace

// A function-local static gives one object per error for the whole process, which the identity
// comparison in IsInputError relies on.
const base::Error& ErrInputEmpty() {
  static const base::NoDestructor<base::Error> e(base::Error::New("input is empty"));
  return *e;
}
const base::Error& ErrInputNotNumber() {
  static const base::NoDestructor<base::Error> e(base::Error::New("input is not a number"));
  return *e;
}
const base::Error& ErrInputNotFloatNumber() {
  static const base::NoDestructor<base::Error> e(
      base::Error::New("input is not a floating point number"));
  return *e;
}
const base::Error& ErrInputNotBool() {
  static const base::NoDestructor<base::Error> e(
      base::Error::New("input must be 'y', 'n', 'yes' or 'no'"));
  return *e;
}
const base::Error& ErrInputOutOfRange() {
  static const base::NoDestructor<base::Error> e(base::Error::New("input is out of range"));
  return *e;
}

std::string PromptDestination::CurrentText() const {
  switch (kind_) {
    case Kind::kBool:
      return CurrentBool() ? "true" : "false";
    case Kind::kSigned:
    case Kind::kUnsigned:
      return get_(ptr_);
    case Kind::kFloat: {
      const double v = get_float_(ptr_);
      // Floats travel widened to double; narrowing back before formatting avoids digits the
      // variable never had, since 0.1f widened is 0.10000000149011612.
      return single_ ? base::Float32Text(static_cast<float>(v)) : base::FloatText(v);
    }
    case Kind::kText:
      return CurrentString();
    case Kind::kDynamic:  // resolved through Held()
      break;
  }
  return "";
}

std::optional<PromptDestination> PromptDestination::Held() const {
  if (kind_ != Kind::kDynamic || ptr_ == nullptr) return std::nullopt;
  return HeldDestination<bool, signed char, short, int, long, long long, unsigned char,
                         unsigned short, unsigned, unsigned long, unsigned long long, float, double,
                         std::string>(*static_cast<std::any*>(ptr_));
}

std::string PromptDestination::HeldTypeName() const {
  const auto& value = *static_cast<const std::any*>(ptr_);
  return value.has_value() ? DemangledName(value.type()) : "<empty>";
}

// The destination is written only after the text has parsed, so a rejected answer leaves the old
// value, and with it the default, untouched.
base::Error PromptDestination::Resolve(const std::string& text) const {
  switch (kind_) {
    case Kind::kBool: {
      // Case does not matter, so "YES" is accepted, but "true" is not, even though CurrentText
      // gives that word for a bool.
      const std::string lower = base::AsciiLower(text);
      if (lower == "y" || lower == "yes") {
        *static_cast<bool*>(ptr_) = true;
      } else if (lower == "n" || lower == "no") {
        *static_cast<bool*>(ptr_) = false;
      } else {
        return ErrInputNotBool();
      }
      return {};
    }
    case Kind::kSigned: {
      int64_t v = 0;
      if (!ParseSigned(text, v)) return ErrInputNotNumber();
      set_signed_(ptr_, v);
      return {};
    }
    case Kind::kUnsigned: {
      uint64_t v = 0;
      if (!ParseUnsigned(text, v)) return ErrInputNotNumber();
      set_unsigned_(ptr_, v);
      return {};
    }
    case Kind::kFloat: {
      double v = 0;
      if (!ParseFloat(text, v)) return ErrInputNotFloatNumber();
      set_float_(ptr_, v);
      return {};
    }
    case Kind::kText:
      SetText(text);
      return {};
    case Kind::kDynamic:  // resolved through Held()
      break;
  }
  return {};
}

// Only pointers to the streams are kept; streams given later to Bind must outlive the prompt's use
// of them.
Prompt::Prompt(std::string message, std::vector<std::string> choices, PromptOptions options)
    : message_(std::move(message)),
      choices_(std::move(choices)),
      options_(std::move(options)),
      reader_(&base::StandardInput()),
      reader_fd_(STDIN_FILENO),
      writer_(&Output()) {}

Prompt NewPrompt(std::string message, PromptOptions options) {
  return Prompt(std::move(message), {}, std::move(options));
}

Prompt NewChoicesPrompt(std::string message, std::vector<std::string> choices,
                        PromptOptions options) {
  return Prompt(std::move(message), std::move(choices), std::move(options));
}

void Prompt::Bind(std::istream& in, int input_fd, std::ostream& out) {
  reader_ = &in;
  reader_fd_ = input_fd;
  writer_ = &out;
}

void Prompt::WriteOut(const std::string& text) { WriteAll(*writer_, text); }

base::Error Prompt::Resolve(const PromptDestination& dest) {
  if (!choices_.empty()) return ResolveChoices(dest);
  return ResolveSingle(dest);
}

// The hint shows what an empty answer keeps: "Port" with 8080 stored becomes "Port (8080)", and a
// true bool gives "[Y/n]". A required prompt shows no default because an empty answer is refused.
std::string Prompt::SinglePrompt(const PromptDestination& dest) const {
  if (options_.HideDefault) return message_;
  if (dest.kind() == PromptDestination::Kind::kBool) {
    if (options_.Required) return message_ + " [y/n]";
    return message_ + (dest.CurrentBool() ? " [Y/n]" : " [y/N]");
  }
  if (options_.Required) return message_;
  return message_ + " (" + dest.CurrentText() + ")";
}

base::Error Prompt::Read(const std::string& question, std::string& answer) {
  WriteOut(question + PromptColor(">") + " ");
  // A descriptor of -1 counts as no terminal, so hidden input then comes from the stream, trimmed
  // like other lines.
  const bool terminal = reader_fd_ >= 0 && isatty(reader_fd_) == 1;
  base::Error failure;
  if (options_.HideInput) {
    failure = terminal ? ReadPassword(reader_fd_, answer) : ReadLine(*reader_, answer);
    WriteOut("\n");  // hidden input leaves the cursor on the question line
  } else if (terminal) {
    failure = ReadLine(*reader_, answer);  // the terminal echoes the typing itself
  } else {
    failure = ReadLine(*reader_, answer);
    WriteOut(answer + "\n");  // so that a transcript shows the answer
  }
  if (failure) return base::Error::New(T("Could not read from input: ") + failure.Message());
  return {};
}

base::Error Prompt::ResolveSingle(const PromptDestination& dest) {
  // Must come before SinglePrompt and HeldTypeName, which read through the pointer.
  if (dest.is_null()) return base::Error::New(message_ + " (invalid destination: nil)");
  if (dest.kind() == PromptDestination::Kind::kDynamic) {
    const std::optional<PromptDestination> held = dest.Held();
    if (!held) {
      return base::Error::New(message_ +
                              " (invalid destination: pointer to an interface of an unknown type " +
                              dest.HeldTypeName() + ")");
    }
    // Recurses once at most, since Held never yields another dynamic destination.
    return ResolveSingle(*held);
  }
  const std::string question = SinglePrompt(dest);
  for (;;) {
    std::string answer;
    // Returned even without NoLoop; at end of input, asking again would fail forever.
    if (base::Error failure = Read(question, answer)) return failure;
    base::Error e;
    // An empty answer skips Validate and, unless required, succeeds with the destination
    // unchanged.
    if (!answer.empty()) {
      if (options_.Validate) e = options_.Validate(answer);
      if (!e) e = dest.Resolve(answer);
    } else if (options_.Required) {
      e = ErrInputEmpty();
    }
    if (!e) return {};
    if (options_.NoLoop) return e;
    WriteOut(FailureColor(RetryMessage(e)) + "\n");
  }
}

std::string Prompt::ChoicesPrompt(const PromptDestination& dest) const {
  std::string text = message_;
  int default_number = 0;
  for (size_t i = 0; i < choices_.size(); ++i) {
    text += "\n" + std::to_string(i + 1) + ". " + choices_[i];
    // With duplicate choices the last match gives the number. For choices dev and prod with "prod"
    // stored, the question ends in "(2)"; a stored text that is no choice gives "()".
    if (choices_[i] == dest.CurrentString()) default_number = static_cast<int>(i + 1);
  }
  text += T("\nEnter a number");
  if (options_.HideDefault || options_.Required) return text;
  if (default_number == 0) return text + " ()";
  return text + " (" + std::to_string(default_number) + ")";
}

base::Error Prompt::ResolveChoices(const PromptDestination& dest) {
  // Only a plain string will do: an any holding a string is refused too. The check also protects
  // ChoicesPrompt, which reads the current text.
  if (dest.is_null() || dest.kind() != PromptDestination::Kind::kText) {
    return base::Error::New(message_ + " (unsupported destination type: " + dest.type_name() + ")");
  }
  const std::string question = ChoicesPrompt(dest);
  const int count = static_cast<int>(choices_.size());
  for (;;) {
    std::string answer;
    if (base::Error failure = Read(question, answer)) return failure;
    base::Error e;
    // Zero means nothing was picked. A typed "0" cannot be mistaken for it, because the range
    // check refuses it.
    int64_t selected = 0;
    if (!answer.empty()) {
      if (!ParseSigned(answer, selected)) {
        e = ErrInputNotNumber();
      } else if (selected < 1 || selected > count) {
        e = ErrInputOutOfRange();
      }
    } else if (options_.Required) {
      e = ErrInputEmpty();
    }
    if (!e) {
      // Numbers are one-based: "3" stores choices_[2]. An empty answer leaves selected at 0 and
      // keeps the current text.
      if (selected > 0) dest.SetText(choices_[static_cast<size_t>(selected - 1)]);
      return {};
    }
    if (options_.NoLoop) return e;
    // The loop shows this one hint for every kind of rejection; the specific error reaches the
    // caller only under NoLoop.
    WriteOut(FailureColor(T("Please enter a number between 1 to {{.Count}}.",
                            base::TemplateData::Map{{"Count", count}})) +
             "\n");
  }
}

}  // namespace runtime::terminal
