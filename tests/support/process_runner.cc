/*
 * Forks a child, sets it up from RunOptions, executes it, and then serves its three pipes from a
 * single poll loop until both outputs have ended or time is up; the child is reaped last. The
 * environment helpers build the map that becomes the child's whole environment, and RunOrbitra is
 * a shorthand that leads into RunProcess. The set-up between fork and exec runs in a fixed order:
 * descriptors, directory, signal action, resource limits, user, process limit.
 */
#include "tests/support/process_runner.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace support {

std::map<std::string, std::string> MinimalEnvironment(const std::string& home) {
  std::map<std::string, std::string> env;
  const char* path = getenv("PATH");
  // The fallback is also needed because a std::string must not be built from a null pointer.
  env["PATH"] = path ? path : "/usr/local/bin:/usr/bin:/bin";
  env["HOME"] = home;
  // Sanitizer settings of the test run reach the child so that its findings fail the test too.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* v = getenv(name)) env[name] = v;
  }
  return env;
}

std::map<std::string, std::string> ServiceEnvironment(const std::string& home,
                                                      const std::string& server_url) {
  std::map<std::string, std::string> env = MinimalEnvironment(home);
  env["VORERADADOZO_CONFIG_HOME"] = home;
  env["ORBITRA_SERVER_URL"] = server_url;
  return env;
}

std::string OrbitraBinary() {
#ifdef ORBITRA_BINARY
  return ORBITRA_BINARY;
#else
  return "orbitra";
#endif
}

namespace {

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

RunResult RunProcess(const RunOptions& options) {
  std::string program = options.program.empty() ? OrbitraBinary() : options.program;
  std::vector<std::string> argv_text{program};
  argv_text.insert(argv_text.end(), options.args.begin(), options.args.end());
  std::vector<std::string> env_text;
  for (const auto& [k, v] : options.env) env_text.push_back(k + "=" + v);

  // These hold pointers into argv_text and env_text, so both must be complete before this point: a
  // later push_back could move the strings.
  std::vector<char*> argv, envp;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);

  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0)
    throw std::runtime_error("runner: pipe failed");

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("runner: fork failed");
  if (pid == 0) {
    if (options.input) {
      dup2(in[0], 0);
    } else {
      int null_fd = open("/dev/null", O_RDONLY);
      dup2(null_fd, 0);
    }
    const auto redirect = [](const std::string& path, int pipe_end, int target) {
      // The file must exist, as there is no O_CREAT. O_CLOEXEC drops this descriptor at exec,
      // while the copy dup2 makes stays open as the target.
      const int fd = path.empty() ? pipe_end : open(path.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) _exit(126);
      dup2(fd, target);
    };
    redirect(options.stdout_path, out[1], 1);
    redirect(options.stderr_path, err[1], 2);
    // A copy of in[1] left open here would keep the child from ever seeing the end of its own
    // input.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    for (int fd : options.closed_descriptors) close(fd);
    if (!options.working_directory.empty() && chdir(options.working_directory.c_str()) != 0)
      _exit(126);
    struct sigaction pipe_action {};
    // Set explicitly in both cases because an ignored signal stays ignored across exec, and the
    // parent ignores SIGPIPE from its first run on.
    pipe_action.sa_handler = options.ignore_sigpipe ? SIG_IGN : SIG_DFL;
    sigemptyset(&pipe_action.sa_mask);
    sigaction(SIGPIPE, &pipe_action, nullptr);
    const auto limit = [](int resource, const std::optional<unsigned long>& amount) {
      if (!amount) return;
      const rlimit value{static_cast<rlim_t>(*amount), static_cast<rlim_t>(*amount)};
      if (setrlimit(resource, &value) != 0) _exit(126);
    };
    limit(RLIMIT_AS, options.address_space_limit);
    limit(RLIMIT_STACK, options.stack_limit);
    limit(RLIMIT_FSIZE, options.file_size_limit);
    // The user first, under no limit yet: a limit the user is already at when it is taken on
    // would make exec itself fail.
    if (options.user &&
        (setgroups(0, nullptr) != 0 || setgid(*options.user) != 0 || setuid(*options.user) != 0))
      _exit(126);
    limit(RLIMIT_NPROC, options.process_limit);
    // There is no PATH search: a relative program is resolved against the working directory set
    // above. The call returns only on failure.
    execve(program.c_str(), argv.data(), envp.data());
    const char* msg = "runner: exec failed\n";
    (void)!write(2, msg, strlen(msg));
    // 127 marks a failed exec, 126 a failed set-up step. _exit skips the exit handlers and stdio
    // buffers inherited from the test.
    _exit(127);
  }
  // While the parent held a write end of an output pipe, reading it would never reach end of file.
  close(in[0]);
  close(out[1]);
  close(err[1]);

  // Feed standard input while draining both outputs, so that no pipe can fill up and block the
  // child.
  std::string input = options.input.value_or("");
  size_t written = 0;
  int in_fd = in[1];
  if (!options.input || input.empty()) {
    close(in_fd);
    in_fd = -1;
  } else {
    // Poll promises room for some bytes only; a blocking write of a long input could stall while
    // the child waits for its output to be read.
    SetNonBlocking(in_fd);
  }
  // A child may exit without reading its input; the write then fails with EPIPE instead of killing
  // the test. The setting is process-wide and outlasts this call.
  signal(SIGPIPE, SIG_IGN);

  RunResult result;
  auto deadline = std::chrono::steady_clock::now() + options.time_limit;
  int open_outputs = 2;
  while (open_outputs > 0) {
    pollfd fds[3];
    int n = 0;
    int out_index = -1, err_index = -1, in_index = -1;
    if (out[0] >= 0) {
      fds[n] = {out[0], POLLIN, 0};
      out_index = n++;
    }
    if (err[0] >= 0) {
      fds[n] = {err[0], POLLIN, 0};
      err_index = n++;
    }
    if (in_fd >= 0) {
      fds[n] = {in_fd, POLLOUT, 0};
      in_index = n++;
    }
    // The cast drops fractions, so with 0.4 ms left the count is 0 and the run is timed out.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    int ready = poll(fds, n, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) break;
    char buf[65536];
    auto drain = [&](int index, int& fd, std::string& into) {
      // POLLHUP matters because a pipe whose writers are gone may report nothing else, and the
      // read returning 0 is what closes it and lowers open_outputs.
      if (index < 0 || !(fds[index].revents & (POLLIN | POLLHUP | POLLERR))) return;
      ssize_t got = read(fd, buf, sizeof buf);
      if (got > 0) {
        into.append(buf, static_cast<size_t>(got));
      } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        close(fd);
        fd = -1;
        --open_outputs;
      }
    };
    drain(out_index, out[0], result.out);
    // One read can overshoot the limit: with a limit of 10 and 4096 bytes read, `out` is cut back
    // to 10.
    if (out[0] >= 0 && options.stdout_read_limit &&
        result.out.size() >= *options.stdout_read_limit) {
      // The reader is done: further writes of the child meet a closed pipe.
      result.out.resize(*options.stdout_read_limit);
      close(out[0]);
      out[0] = -1;
      --open_outputs;
    }
    drain(err_index, err[0], result.err);
    if (in_index >= 0 && (fds[in_index].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t put = write(in_fd, input.data() + written, input.size() - written);
      if (put > 0) written += static_cast<size_t>(put);
      // Other errors, such as EPIPE, count as everything written, so the input is closed and the
      // outputs are still collected.
      if (put < 0 && errno != EAGAIN && errno != EINTR) written = input.size();
      if (written >= input.size()) {
        close(in_fd);
        in_fd = -1;
      }
    }
  }
  for (int fd : {out[0], err[0], in_fd}) {
    if (fd >= 0) close(fd);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) {
    result.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    // A child killed at the time limit gives 128 + 9 = 137.
    result.exit_code = 128 + WTERMSIG(status);
  }
  return result;
}

RunResult RunOrbitra(const std::vector<std::string>& args,
                     const std::map<std::string, std::string>& env,
                     std::optional<std::string> input) {
  RunOptions options;
  options.args = args;
  options.env = env;
  options.input = std::move(input);
  return RunProcess(options);
}

}  // namespace support
