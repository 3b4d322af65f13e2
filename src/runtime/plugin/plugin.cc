/*
 * Gives the metadata structs their JSON form and their lists of callable names. Each Describe
 * names a struct's members in key order, and EncodeMetadata hands the top-level struct to the JSON
 * writer, with the nested namespaces, commands, flags and versions described by records of their
 * own. The NameAndAliases methods share one helper that puts the name ahead of its aliases.
 */
#include "runtime/plugin/plugin.h"

#include "base/json/json_writer.h"
#include "base/memory/no_destructor.h"

namespace runtime::plugin {

// Joins the parts without padding, so 1, 0 and 12 give "1.0.12" and a default value gives "0.0.0".
std::string VersionType::String() const {
  return std::to_string(Major) + "." + std::to_string(Minor) + "." + std::to_string(Build);
}

const base::Record<VersionType>& VersionType::Describe() {
  // The static is built on the first call and shared by later ones, so the returned reference
  // stays valid; NoDestructor keeps it from being torn down at exit.
  static const base::NoDestructor<base::Record<VersionType>> record(
      "VersionType", {
                         base::Always("Major", &VersionType::Major),
                         base::Always("Minor", &VersionType::Minor),
                         base::Always("Build", &VersionType::Build),
                     });
  return *record;
}

const base::Record<Flag>& Flag::Describe() {
  // The order of the entries sets the order of the keys, and each string is the key itself, so
  // changing either changes what the host reads.
  static const base::NoDestructor<base::Record<Flag>> record(
      "Flag", {
                  base::Always("Name", &Flag::Name),
                  base::Always("Description", &Flag::Description),
                  base::Always("HasValue", &Flag::HasValue),
                  base::Always("Hidden", &Flag::Hidden),
              });
  return *record;
}

const base::Record<Command>& Command::Describe() {
  // Alias and Aliases are written side by side, whichever of them is filled; NameAndAliases is
  // where one is weighed against the other.
  static const base::NoDestructor<base::Record<Command>> record(
      "Command", {
                     base::Always("Namespace", &Command::Namespace),
                     base::Always("Name", &Command::Name),
                     base::Always("Alias", &Command::Alias),
                     base::Always("Aliases", &Command::Aliases),
                     base::Always("Description", &Command::Description),
                     base::Always("Usage", &Command::Usage),
                     base::Always("Flags", &Command::Flags),
                     base::Always("Hidden", &Command::Hidden),
                     base::Always("Stage", &Command::Stage),
                 });
  return *record;
}

const base::Record<Namespace>& Namespace::Describe() {
  static const base::NoDestructor<base::Record<Namespace>> record(
      "Namespace", {
                       base::Always("ParentName", &Namespace::ParentName),
                       base::Always("Name", &Namespace::Name),
                       base::Always("Aliases", &Namespace::Aliases),
                       base::Always("Description", &Namespace::Description),
                       base::Always("Stage", &Namespace::Stage),
                   });
  return *record;
}

const base::Record<PluginMetadata>& PluginMetadata::Describe() {
  using M = PluginMetadata;
  static const base::NoDestructor<base::Record<M>> record(
      "PluginMetadata", {
                            base::Always("Name", &M::Name),
                            base::Always("Aliases", &M::Aliases),
                            base::Always("Version", &M::Version),
                            base::Always("MinCliVersion", &M::MinCliVersion),
                            base::Always("Namespaces", &M::Namespaces),
                            base::Always("Commands", &M::Commands),
                            base::Always("SDKVersion", &M::SDKVersion),
                            base::Always("DelegateBashCompletion", &M::DelegateBashCompletion),
                        });
  return *record;
}

namespace {

// Duplicates are kept and the name is added even when it is empty, so the result has at least one
// entry: "list" with aliases "ls" and "l" gives list, ls, l.
std::vector<std::string> NameFollowedBy(const std::string& name, const List<std::string>& aliases) {
  std::vector<std::string> names{name};
  names.insert(names.end(), aliases.begin(), aliases.end());
  return names;
}

}  // namespace

std::vector<std::string> Command::NameAndAliases() const {
  // The single alias counts just when the list is empty. With Alias "a" and Aliases holding "b",
  // the result is Name and "b", and "a" is left out.
  if (Aliases.empty() && !Alias.empty()) return {Name, Alias};
  return NameFollowedBy(Name, Aliases);
}

std::vector<std::string> Namespace::NameAndAliases() const { return NameFollowedBy(Name, Aliases); }

std::vector<std::string> PluginMetadata::NameAndAliases() const {
  return NameFollowedBy(Name, Aliases);
}

base::Result<std::string> EncodeMetadata(const PluginMetadata& metadata) {
  return base::EncodeJson(metadata, base::JsonStyle::Compact());
}

}  // namespace runtime::plugin
