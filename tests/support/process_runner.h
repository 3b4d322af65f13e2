#pragma once
// Runs a program (by default the built plug-in) as a child process with a controlled environment
// and standard input, and captures its standard output, standard error and exit code separately.
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace support {

struct RunResult {
  std::string out;
  std::string err;
  int exit_code = -1;  // the exit status, or 128 + signal when killed by a signal
  bool timed_out = false;
};

struct RunOptions {
  std::string program;  // empty: the built plug-in
  std::vector<std::string> args;
  // The child's whole environment. Start from `MinimalEnvironment()` and add what the test needs.
  std::map<std::string, std::string> env;
  // Bytes written to standard input, which is then closed; no value: standard input is /dev/null.
  std::optional<std::string> input;
  std::string working_directory;  // empty: inherit
  std::chrono::milliseconds time_limit{std::chrono::seconds(60)};
  // Files the child's standard output and standard error are opened on for writing, in place of
  // the pipes ("/dev/full"); nothing is captured from them. Empty: the pipes.
  std::string stdout_path;
  std::string stderr_path;
  // Standard descriptors (0, 1, 2) the child starts without, as `>&-` leaves them; nothing is
  // captured from a closed one.
  std::vector<int> closed_descriptors;
  // Standard output is read up to this many bytes and its pipe then closed, as a reader such as
  // `head -c N` does; `out` holds those bytes. No value: read to the end.
  std::optional<size_t> stdout_read_limit;
  // The child starts with SIGPIPE ignored, as some parents start their children; otherwise with
  // its default action, as a shell starts it.
  bool ignore_sigpipe = false;
  // Limits set in the child before exec (setrlimit, soft and hard): the address space (RLIMIT_AS),
  // the stack (RLIMIT_STACK, which is also the default stack size of new threads) and the size of
  // a file the child writes (RLIMIT_FSIZE, as `ulimit -f` sets it), in bytes. No value: inherited.
  std::optional<unsigned long> address_space_limit;
  std::optional<unsigned long> stack_limit;
  std::optional<unsigned long> file_size_limit;
  // The child runs as this user and group (no supplementary groups; a test run as root), with at
  // most this many processes and threads of the user at once (RLIMIT_NPROC, set after the user is
  // taken on; it binds only a user who is not root). No value: the test's own.
  std::optional<unsigned> user;
  std::optional<unsigned long> process_limit;
};

// PATH, HOME=<home> and LANG/LC_ALL cleared; nothing else from the test's own environment.
std::map<std::string, std::string> MinimalEnvironment(const std::string& home);

// The minimal environment of a run with its host configuration in <home> that calls the service
// at <server_url>.
std::map<std::string, std::string> ServiceEnvironment(const std::string& home,
                                                      const std::string& server_url);

// The path of the built plug-in binary.
std::string OrbitraBinary();

RunResult RunProcess(const RunOptions& options);

// Runs the built plug-in with the arguments and the whole environment given.
RunResult RunOrbitra(const std::vector<std::string>& args,
                     const std::map<std::string, std::string>& env,
                     std::optional<std::string> input = std::nullopt);

}  // namespace support
