#include "base/threads/thread_start.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cerrno>
#include <functional>
#include <new>
#include <string>

namespace base {
namespace {

// Starts a thread and throws what a start that needs it throws on a refusal.
void StartNeeded() {
  try {
    StartThread([] {}).join();
  } catch (const std::system_error& refusal) {
    ThrowThreadRefusal(refusal);
  }
}

// New threads' stacks are given a size no mapping can have while one lives.
class UnmappableStacks {
 public:
  UnmappableStacks() {
    pthread_getattr_default_np(&before_);
    pthread_attr_t huge;
    pthread_getattr_default_np(&huge);
    pthread_attr_setstacksize(&huge, size_t{1} << 47);
    EXPECT_EQ(pthread_setattr_default_np(&huge), 0);
    pthread_attr_destroy(&huge);
  }
  ~UnmappableStacks() {
    pthread_setattr_default_np(&before_);
    pthread_attr_destroy(&before_);
  }
  UnmappableStacks(const UnmappableStacks&) = delete;
  UnmappableStacks& operator=(const UnmappableStacks&) = delete;

 private:
  pthread_attr_t before_;
};

// A process or thread limit is a refusal that names its reason; a stack that cannot be mapped,
// which the C library reports with the limit's EAGAIN, and ENOMEM are out of memory.
TEST(ThreadRefusal, ALimitIsARefusalAndAStackThatCannotBeMappedIsMemory) {
  struct Row {
    const char* name;
    std::function<void()> start;
    std::string refused;  // what ThreadRefused says; empty: std::bad_alloc
  };
  const Row rows[] = {
      {"a process limit",
       [] {
         const ThreadStartLimitForTest limit(0);
         StartNeeded();
       },
       "cannot start a thread: Resource temporarily unavailable"},
      {"a stack that cannot be mapped",
       [] {
         const UnmappableStacks unmappable;
         StartNeeded();
       },
       ""},
      {"no memory", [] { ThrowThreadRefusal(std::system_error(ENOMEM, std::generic_category())); },
       ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      row.start();
      ADD_FAILURE() << "the thread started";
    } catch (const ThreadRefused& refused) {
      EXPECT_EQ(refused.what(), row.refused);
    } catch (const std::bad_alloc&) {
      EXPECT_EQ(row.refused, "");
    }
  }
}

}  // namespace
}  // namespace base
