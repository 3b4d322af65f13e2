#pragma once
// The host contract: the `Plugin` interface a plug-in implements, the metadata records that
// describe it to the host, and the start functions that choose between the metadata handshake and
// a normal run.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/errors/result.h"
#include "base/records/record.h"
#include "runtime/plugin/plugin_context.h"

namespace runtime::plugin {

// A three-part version as the metadata carries it; its text form always prints the three numbers.
struct VersionType {
  int64_t Major = 0;
  int64_t Minor = 0;
  int64_t Build = 0;
  std::string String() const;
  bool operator==(const VersionType&) const = default;
  static const base::Record<VersionType>& Describe();
};

// A release stage; empty for none.
using Stage = std::string;

// Lists in the metadata distinguish a list that was never filled (written as null) from an empty
// one (written as []).
using base::List;

struct Flag {
  std::string Name;  // long and short name joined, e.g. "id, i"
  std::string Description;
  bool HasValue = false;
  bool Hidden = false;
  static const base::Record<Flag>& Describe();
};

struct Command {
  std::string Namespace;
  std::string Name;
  std::string Alias;  // the older single alias
  List<std::string> Aliases;
  std::string Description;
  std::string Usage;
  List<Flag> Flags;
  bool Hidden = false;
  plugin::Stage Stage;

  // Name and Aliases; with no Aliases but an Alias, Name and that Alias.
  std::vector<std::string> NameAndAliases() const;
  static const base::Record<Command>& Describe();
};

struct Namespace {
  std::string ParentName;
  std::string Name;
  List<std::string> Aliases;
  std::string Description;
  plugin::Stage Stage;

  std::vector<std::string> NameAndAliases() const;
  static const base::Record<Namespace>& Describe();
};

struct PluginMetadata {
  std::string Name;  // also names the plug-in's settings directory
  List<std::string> Aliases;
  VersionType Version;
  VersionType MinCliVersion;
  List<plugin::Namespace> Namespaces;
  List<plugin::Command> Commands;
  VersionType SDKVersion;  // always replaced by the runtime's own version at the handshake
  bool DelegateBashCompletion = false;

  std::vector<std::string> NameAndAliases() const;
  static const base::Record<PluginMetadata>& Describe();
};

class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual PluginMetadata GetMetadata() = 0;
  // Performs one command.
  virtual void Run(PluginContext& context, const std::vector<std::string>& args) = 0;
};

// The handshake answer: compact JSON, keys the field names in order, no line feed.
base::Result<std::string> EncodeMetadata(const PluginMetadata& metadata);

}  // namespace runtime::plugin
