#pragma once
// The protocol-buffer registry of the server-side libraries: schema files registered under their
// paths, with their enumerations (name-to-number tables) and message types under their full names.
//
// A file, its types and its tables are constant data built with the program; registering a file
// at start-up makes it and its types found, and costs no parsing and no allocation. The file's
// description is kept as the gzip-compressed bytes it was registered with; a reader that needs the
// whole description decompresses and parses those itself.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace serverlibs::proto {

struct EnumValue {
  std::string_view name;
  int32_t number;
};

// Number to name, over an enumeration's values.
class EnumNames {
 public:
  constexpr explicit EnumNames(std::span<const EnumValue> values) : values_(values) {}
  constexpr std::optional<std::string_view> Find(int32_t number) const {
    for (const EnumValue& v : values_) {
      if (v.number == number) return v.name;
    }
    return std::nullopt;
  }
  constexpr size_t size() const { return values_.size(); }

 private:
  std::span<const EnumValue> values_;
};

// Name to number, over an enumeration's values.
class EnumNumbers {
 public:
  constexpr explicit EnumNumbers(std::span<const EnumValue> values) : values_(values) {}
  constexpr std::optional<int32_t> Find(std::string_view name) const {
    for (const EnumValue& v : values_) {
      if (v.name == name) return v.number;
    }
    return std::nullopt;
  }
  constexpr size_t size() const { return values_.size(); }

 private:
  std::span<const EnumValue> values_;
};

struct EnumType {
  std::string_view full_name;
  const EnumNames& names;
  const EnumNumbers& numbers;
};

struct MessageType {
  std::string_view full_name;
};

// A schema file: its path, its gzip-compressed serialized description, and its enumerations and
// messages in the order of the file (an index is the type's position in the description).
struct File {
  std::string_view path;
  const std::string_view& compressed_description;
  std::span<const EnumType> enums;
  std::span<const MessageType> messages;
};

// Registers the file with its types. Registering the same file again changes nothing; a file whose
// path, or one of whose type names, another registered file already holds stops the process.
void Register(const File& file);

// A registered type and the file that declares it.
template <class T>
struct Found {
  const File* file = nullptr;
  const T* type = nullptr;
  // The type's position in its file.
  int position = -1;
  explicit operator bool() const { return type != nullptr; }
};

const File* FindFile(std::string_view path);
Found<MessageType> FindMessageType(std::string_view full_name);
Found<EnumType> FindEnumType(std::string_view full_name);

}  // namespace serverlibs::proto
