// Where every thread of the process is started. The system may refuse a thread (a process or
// thread limit, a pids cgroup, a stack that cannot be mapped): each caller decides what a refusal
// means for its work, and tests make the system refuse here.
#pragma once

#include <cstddef>
#include <functional>
#include <system_error>
#include <thread>

namespace base {

// Starts a thread that runs `body`. A refusal throws std::system_error, as std::thread does:
// EAGAIN under a process or thread limit, and also when the new thread's stack cannot be mapped.
std::thread StartThread(std::function<void()> body);

// What a start that cannot go on without its thread throws when the system refused it:
// std::bad_alloc when memory was the reason, ThreadRefused otherwise.
[[noreturn]] void ThrowThreadRefusal(const std::system_error& refusal);

// A thread refused for a process or thread limit, not for memory. what(): "cannot start a
// thread: " and the reason ("Resource temporarily unavailable").
class ThreadRefused : public std::system_error {
 public:
  explicit ThreadRefused(std::error_code code) : std::system_error(code, "cannot start a thread") {}
};

// Tests: while one lives, the first `starts` threads asked for start and every later one is
// refused with EAGAIN, as under a process limit. The setting before comes back when it goes.
class ThreadStartLimitForTest {
 public:
  explicit ThreadStartLimitForTest(size_t starts);
  ~ThreadStartLimitForTest();
  ThreadStartLimitForTest(const ThreadStartLimitForTest&) = delete;
  ThreadStartLimitForTest& operator=(const ThreadStartLimitForTest&) = delete;

 private:
  size_t before_;
};

}  // namespace base
