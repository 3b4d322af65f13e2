/*
 * Keeps pointers to the registered schema files in a fixed array and answers lookups by searching
 * it in order of registration. Register checks a file against what is already there through the
 * same Find functions that callers use, and stops the process on a clash. Nothing is copied, so a
 * registered File and its tables must outlive every lookup.
 */
#include "serverlibs/proto/registry.h"

#include <array>
#include <string>

#include "base/process/process.h"

namespace serverlibs::proto {
namespace {

// Registration runs on the start-up thread before any other work; afterwards the registry is only
// read. A process registers a handful of files at most.
constinit std::array<const File*, 8> registered{};
// Slots from this index on are null, so each search stops here.
constinit size_t registered_count = 0;

// A clash among the program's own schema files: a damaged build.
[[noreturn]] void Stop(const char* what, std::string_view name) {
  base::Stop("protocol buffers: " + std::string(what) + " \"" + std::string(name) + "\"");
}

// The types function picks which of a file's two lists is searched. No match gives an empty Found,
// which tests false.
template <class T>
Found<T> FindIn(std::span<const T> (*types)(const File&), std::string_view full_name) {
  for (size_t i = 0; i < registered_count; ++i) {
    const std::span<const T> found = types(*registered[i]);
    for (size_t at = 0; at < found.size(); ++at) {
      if (found[at].full_name == full_name) {
        return {registered[i], &found[at], static_cast<int>(at)};
      }
    }
  }
  return {};
}

std::span<const EnumType> EnumsOf(const File& file) { return file.enums; }
std::span<const MessageType> MessagesOf(const File& file) { return file.messages; }

}  // namespace

void Register(const File& file) {
  for (size_t i = 0; i < registered_count; ++i) {
    // The same object is recognised by address; another File with an equal path is a clash.
    if (registered[i] == &file) return;
  }
  if (FindFile(file.path)) Stop("a second registration of the file", file.path);
  // Both kinds share one set of names, so each name is looked up in both. All checks come before
  // the file is stored.
  for (const EnumType& type : file.enums) {
    if (FindEnumType(type.full_name) || FindMessageType(type.full_name)) {
      Stop("a second registration of the type", type.full_name);
    }
  }
  for (const MessageType& type : file.messages) {
    if (FindEnumType(type.full_name) || FindMessageType(type.full_name)) {
      Stop("a second registration of the type", type.full_name);
    }
  }
  if (registered_count == registered.size())
    Stop("no room in the registry for the file", file.path);
  registered[registered_count++] = &file;
}

const File* FindFile(std::string_view path) {
  for (size_t i = 0; i < registered_count; ++i) {
    if (registered[i]->path == path) return registered[i];
  }
  return nullptr;
}

Found<MessageType> FindMessageType(std::string_view full_name) {
  return FindIn<MessageType>(MessagesOf, full_name);
}

Found<EnumType> FindEnumType(std::string_view full_name) {
  return FindIn<EnumType>(EnumsOf, full_name);
}

}  // namespace serverlibs::proto
