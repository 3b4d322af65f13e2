// endpoints_table DATA.json OUT.cc: writes the endpoint table's unit, or names the fault in the
// data file on standard error and exits 1, leaving OUT.cc as it was.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "generator.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: endpoints_table DATA.json OUT.cc\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
    return 1;
  }
  endpoints_table::Output out = endpoints_table::Generate(text.str(), argv[1]);
  if (!out.error.empty()) {
    std::fprintf(stderr, "%s\n", out.error.c_str());
    return 1;
  }
  // Written beside the target and renamed over it, so a build never sees half a unit.
  std::string temporary = std::string(argv[2]) + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << out.source;
    file.close();
    if (!file) {
      std::fprintf(stderr, "%s: cannot be written\n", temporary.c_str());
      std::remove(temporary.c_str());
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), argv[2]) != 0) {
    std::fprintf(stderr, "%s: cannot be replaced\n", argv[2]);
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}
