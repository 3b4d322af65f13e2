#pragma once
// `NoDestructor<T>` holds an object for the life of the process: declared as a function-local
// static it is built on first use (thread-safe, one guard check per access) and never destroyed,
// so no exit-time destructor runs and nothing registers with atexit. The object lives in the
// static's own aligned storage rather than on the heap, and whatever it allocates stays reachable
// from there, so the leak checker counts none of it.
//
//   const re2::RE2& Pattern() {
//     static const base::NoDestructor<re2::RE2> pattern(R"(\d+)");
//     return *pattern;
//   }
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

namespace base {

template <class T>
class NoDestructor {
  using Value = std::remove_cv_t<T>;

 public:
  // Builds the object from the arguments: a constructor when one takes them, else aggregate
  // initialisation (`NamedHandler{name, fn}`). A value made elsewhere is moved in; a braced list
  // names its type (`names(std::vector<std::string>{"a", "b"})`), since a forwarding pack cannot
  // carry one.
  template <class... Args>
  requires(!(sizeof...(Args) == 1 && (std::is_same_v<std::remove_cvref_t<Args>, NoDestructor> &&
                                      ...))) explicit NoDestructor(Args&&... args) {
    if constexpr (std::is_constructible_v<Value, Args&&...>) {
      new (storage_) Value(std::forward<Args>(args)...);
    } else {
      new (storage_) Value{std::forward<Args>(args)...};
    }
  }
  // A first argument and a braced table (`Record(name, {Always(...), ...})`).
  template <class First, class Element>
  NoDestructor(First&& first, std::initializer_list<Element> table) {
    new (storage_) Value(std::forward<First>(first), table);
  }

  NoDestructor(const NoDestructor&) = delete;
  NoDestructor& operator=(const NoDestructor&) = delete;
  ~NoDestructor() = default;

  T& get() { return *std::launder(reinterpret_cast<T*>(storage_)); }
  const T& get() const { return *std::launder(reinterpret_cast<const T*>(storage_)); }
  T& operator*() { return get(); }
  const T& operator*() const { return get(); }
  T* operator->() { return &get(); }
  const T* operator->() const { return &get(); }

 private:
  alignas(Value) unsigned char storage_[sizeof(Value)];
};

}  // namespace base
