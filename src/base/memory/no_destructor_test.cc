/*
 * Checks that a held object's destructor does not run when its holder leaves scope, that a
 * function-local static hands out one and the same object, and that constructor arguments,
 * aggregate fields and a moved-in value can each build one.
 */
#include "base/memory/no_destructor.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace base {
namespace {

struct Counted {
  explicit Counted(int* destroyed) : destroyed(destroyed) {}
  ~Counted() { ++*destroyed; }
  int* destroyed;
};

TEST(NoDestructorTest, TheObjectOutlivesItsHolder) {
  int destroyed = 0;
  {
    NoDestructor<Counted> held(&destroyed);
    EXPECT_EQ(held->destroyed, &destroyed);
  }
  // Declared outside the inner block, so a destructor run at the closing brace would have made
  // this 1.
  EXPECT_EQ(destroyed, 0);
  static_assert(std::is_trivially_destructible_v<NoDestructor<Counted>>);
  static_assert(!std::is_copy_constructible_v<NoDestructor<Counted>>);
}

const std::vector<std::string>& Names() {
  static const NoDestructor<std::vector<std::string>> names(
      std::vector<std::string>{"first", "second"});
  return *names;
}

TEST(NoDestructorTest, AFunctionLocalStaticIsBuiltOnceOnFirstUse) {
  EXPECT_EQ(&Names(), &Names());
  EXPECT_EQ(Names(), (std::vector<std::string>{"first", "second"}));
}

TEST(NoDestructorTest, BuildsConstObjectsAggregatesAndMadeValues) {
  struct Named {
    std::string name;
    int value;
  };
  // The object is built in storage without the const, yet access still gives `const Named&`.
  const NoDestructor<const Named> aggregate("n", 3);
  static_assert(std::is_same_v<decltype(aggregate.get()), const Named&>);
  EXPECT_EQ(aggregate->name, "n");
  EXPECT_EQ(aggregate->value, 3);

  // Static, as every real holder is: the string's heap buffer stays reachable.
  static NoDestructor<std::string> made([] { return std::string(40, 'x'); }());
  made->push_back('y');
  EXPECT_EQ(*made, std::string(40, 'x') + "y");
}

}  // namespace
}  // namespace base
