#include "base/process/process_tuning.h"

#include <malloc.h>

#include <cstdlib>
#include <vector>

#include "base/memory/no_destructor.h"
#include "base/process/process.h"

#if !defined(ORBITRA_TUNING)
#error "ORBITRA_TUNING must be defined (0 or 1) by the build"
#endif

#if defined(__SANITIZE_ADDRESS__)
#define ORBITRA_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORBITRA_LEAK_CHECKED 1
#endif
#endif

namespace base {

bool ProcessTuned() { return ORBITRA_TUNING != 0; }

void TuneProcess() {
  if (!ProcessTuned()) return;
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
}

void WarmThreadArena() {
  if (!ProcessTuned()) return;
  // The memory stays with the arena when freed; pages are only taken as they are touched.
  void* volatile block = std::malloc(size_t{2} << 20);  // volatile: not left out as unused
  std::free(block);
}

int EndMain(long long code) {
#if !defined(ORBITRA_LEAK_CHECKED)
  if (ProcessTuned()) Exit(code);
#endif
  return FinishOutput(code);
}

namespace detail {

void KeepOrDestroy(void* record, void (*destroy)(void*)) {
  if (record == nullptr) return;
  if (!ProcessTuned()) {
    destroy(record);
    return;
  }
  // Reachable to the end, so the leak checker does not count the records.
  static NoDestructor<std::vector<void*>> kept;
  kept->push_back(record);
}

}  // namespace detail
}  // namespace base
