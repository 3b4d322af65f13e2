// A standalone fake of the Orbitra service with a small sample data set, for trying the plug-in
// without a real service.
//
//   fake_orbitra_service [--seconds N]          serve on 127.0.0.1; prints the base URL on stdout
//   fake_orbitra_service --write-config DIR URL  write a signed-in host configuration into DIR
#include <csignal>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "tests/support/fake_service.h"
#include "tests/support/host_config.h"
#include "tests/support/sample_data.h"

namespace {
volatile std::sig_atomic_t stop_requested = 0;
void OnSignal(int) { stop_requested = 1; }
}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--write-config") == 0) {
    support::HostConfig config = support::SignedIn(24 * 3600);
    config.locale = "en_US";
    support::WriteHostConfig(argv[2], config);
    return 0;
  }
  int seconds = 600;
  if (argc >= 3 && std::strcmp(argv[1], "--seconds") == 0) seconds = std::stoi(argv[2]);

  std::signal(SIGTERM, OnSignal);
  std::signal(SIGINT, OnSignal);
  support::FakeService service;
  support::ServeSampleData(service);
  std::cout << service.BaseUrl() << std::endl;
  for (int tenths = 0; !stop_requested && tenths < seconds * 10; ++tenths) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return 0;
}
