#pragma once
// The server library's two templates, both named "resource-docs": Terraform configuration from a
// description of the providers and resources. Maps are visited in ascending key order; a value is
// written in double quotes unless said otherwise, in its default text form.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/format/format.h"

namespace serverlibs::server::lib {

using Attributes = std::map<std::string, base::FormatArg>;

struct Provider {
  std::string ProviderName;
  lib::Attributes Attributes;
};

struct Resource {
  std::string ResourceOrData;  // the block keyword: resource, data
  std::string ResourceType;
  std::string ResourceName;
  lib::Attributes Attributes;
};

struct ResourceDocs {
  Provider TorvaneProvider;
  Provider HelmProvider;
  std::vector<lib::Resource> Resource;
  lib::Attributes Output;
};

struct ResourceTemplate {
  std::string_view name;
  std::string (*Execute)(const ResourceDocs& data);
};

// The two providers and every resource; "offering_version" of a null resource as its triggers,
// of any other as a bare value without a key; "values" and "depends_on" bare.
std::string ExecuteTfTemplate(const ResourceDocs& data);
// Every resource, with a null resource's "KUBECONFIG" as the environment of its provisioner,
// and the "resource_cloud" output.
std::string ExecuteScriptTemplate(const ResourceDocs& data);

inline constexpr ResourceTemplate tfTemplate{"resource-docs", &ExecuteTfTemplate};
inline constexpr ResourceTemplate scriptTemplate{"resource-docs", &ExecuteScriptTemplate};

}  // namespace serverlibs::server::lib
