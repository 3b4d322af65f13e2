/*
 * Both entry points walk a ResourceDocs in order and append lines to a local Writer, whose buffer
 * they hand over at the end. They share WriteResource, whose flag decides where KUBECONFIG and
 * offering_version go.
 */
#include "serverlibs/server/lib/templates.h"

namespace serverlibs::server::lib {
namespace {

constexpr std::string_view kNullResource = "null_resource";
constexpr std::string_view kOfferingVersion = "offering_version";
constexpr std::string_view kKubeconfig = "KUBECONFIG";

// Values under these keys are expressions such as [x.y]; in quotes they would turn into plain
// strings.
bool Bare(std::string_view key) { return key == "values" || key == "depends_on"; }

class Writer {
 public:
  void Open(int depth, std::string_view head) { Line(depth, std::string(head) + " {"); }
  void Close(int depth) { Line(depth, "}"); }
  void Attribute(int depth, std::string_view key, const base::FormatArg& value, bool quoted) {
    const std::string text = base::ValueText(value);
    Line(depth, std::string(key) + " = " + (quoted ? "\"" + text + "\"" : text));
  }
  // Two spaces per level, so depth 2 indents by four; the cast needs a depth that is not negative.
  void Line(int depth, std::string_view text) {
    out_.append(static_cast<std::size_t>(depth) * 2, ' ').append(text).append("\n");
  }
  // Separates blocks without putting a blank line at the top of the output.
  void Gap() {
    if (!out_.empty()) out_ += '\n';
  }
  // Moves the buffer out, so this must be the last call on a writer.
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A resource's block; `script` selects the script template's two differences.
void WriteResource(Writer& w, const Resource& resource, bool script) {
  w.Gap();
  w.Open(0, resource.ResourceOrData + " " + Quote(resource.ResourceType) + " " +
                Quote(resource.ResourceName));
  // Looked up ahead of the loop because a null resource writes it only after its provisioner block
  // has closed.
  const auto version = resource.Attributes.find(std::string(kOfferingVersion));
  if (resource.ResourceType == kNullResource) {
    w.Open(1, "provisioner \"local-exec\"");
    for (const auto& [key, value] : resource.Attributes) {
      // The skipped keys get their own blocks below. In the Terraform template KUBECONFIG is not
      // skipped and stays an ordinary quoted attribute.
      if (key == kOfferingVersion || (script && key == kKubeconfig)) continue;
      w.Attribute(2, key, value, true);
    }
    if (const auto kube = resource.Attributes.find(std::string(kKubeconfig));
        script && kube != resource.Attributes.end()) {
      w.Open(2, "environment");
      w.Attribute(3, kube->first, kube->second, true);
      w.Close(2);
    }
    w.Close(1);
    if (version != resource.Attributes.end()) {
      w.Open(1, "triggers =");
      w.Attribute(2, version->first, version->second, true);
      w.Close(1);
    }
  } else {
    for (const auto& [key, value] : resource.Attributes) {
      // With the value 3, the Terraform template writes just "3", while the script template falls
      // through to offering_version = "3".
      if (!script && key == kOfferingVersion) {
        w.Line(1, base::ValueText(value));
        continue;
      }
      w.Attribute(1, key, value, !Bare(key));
    }
  }
  w.Close(0);
}

}  // namespace

std::string ExecuteTfTemplate(const ResourceDocs& data) {
  Writer w;
  w.Open(0, "provider " + Quote(data.TorvaneProvider.ProviderName));
  for (const auto& [key, value] : data.TorvaneProvider.Attributes) w.Attribute(1, key, value, true);
  w.Close(0);
  w.Gap();
  w.Open(0, "provider " + Quote(data.HelmProvider.ProviderName));
  w.Attribute(1, "namespace", "orbitra", true);
  w.Attribute(1, "service_account", "tiller", true);
  w.Open(1, "kubernetes");
  for (const auto& [key, value] : data.HelmProvider.Attributes) w.Attribute(2, key, value, true);
  w.Close(1);
  w.Close(0);
  for (const Resource& resource : data.Resource) WriteResource(w, resource, false);
  return w.Take();
}

std::string ExecuteScriptTemplate(const ResourceDocs& data) {
  Writer w;
  for (const Resource& resource : data.Resource) WriteResource(w, resource, true);
  // Writes nothing if there were no resources, so the output block then opens the text.
  w.Gap();
  w.Open(0, "output \"resource_cloud\"");
  w.Open(1, "value =");
  for (const auto& [key, value] : data.Output) {
    // Keys are quoted here, unlike attribute names: count with the value 2 becomes "count" = "2".
    w.Line(2, Quote(key) + " = " + Quote(base::ValueText(value)));
  }
  w.Close(1);
  w.Close(0);
  return w.Take();
}

}  // namespace serverlibs::server::lib
