// Hidden input on a real pseudo-terminal: echo off while reading, the terminal restored after the
// read and after an interrupt, which ends the process with exit code 2.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "runtime/terminal/color.h"
#include "runtime/terminal/ui.h"

namespace runtime::terminal {
namespace {

// Reads from the terminal's controller until `text` shows up or two seconds pass.
std::string ReadUntil(int fd, const std::string& text) {
  std::string seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (seen.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) seen.append(buffer, static_cast<size_t>(n));
    if (n <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return seen;
}

bool EchoOn(int fd) {
  struct termios mode {};
  tcgetattr(fd, &mode);
  return (mode.c_lflag & ECHO) != 0;
}

// Starts a child on a new pseudo-terminal that asks for a password and prints "got[<answer>]".
pid_t AskInChild(int& controller) {
  const pid_t pid = forkpty(&controller, nullptr, nullptr, nullptr);
  if (pid == 0) {
    SetColorSwitch(false);
    auto ui = NewStdUI();
    auto passwd = ui->AskForPassword("Password");
    std::cout << "got[" << *passwd << "]" << std::endl;
    _exit(passwd.ok() ? 0 : 1);
  }
  return pid;
}

TEST(HiddenInput, IsReadWithEchoOffAndNotTrimmed) {
  int controller = -1;
  const pid_t pid = AskInChild(controller);
  ASSERT_GT(pid, 0);
  EXPECT_NE(ReadUntil(controller, "Password> ").find("Password> "), std::string::npos);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(EchoOn(controller));
  ASSERT_EQ(write(controller, " s3cret \n", 9), 9);
  const std::string rest = ReadUntil(controller, "]");
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(rest.find("s3cret \r\n"), std::string::npos);  // not echoed
  EXPECT_NE(rest.find("got[ s3cret ]"), std::string::npos) << rest;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(controller);
}

TEST(HiddenInput, AnInterruptRestoresTheTerminalAndExitsWithCodeTwo) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    int controller = -1;
    const pid_t pid = AskInChild(controller);
    ASSERT_GT(pid, 0);
    ReadUntil(controller, "Password> ");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_FALSE(EchoOn(controller));
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << signal;
    EXPECT_EQ(WEXITSTATUS(status), 2) << signal;
    EXPECT_TRUE(EchoOn(controller)) << signal;
    close(controller);
  }
}

}  // namespace
}  // namespace runtime::terminal
