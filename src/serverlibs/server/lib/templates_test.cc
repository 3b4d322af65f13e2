/*
 * One fixture feeds both templates, and each result is compared with the complete expected text,
 * which pins order, indentation, blank lines and quoting together. The fixture has a null resource
 * and a data block, so both branches of the resource writer run.
 */
#include "serverlibs/server/lib/templates.h"

#include <gtest/gtest.h>

namespace serverlibs::server::lib {
namespace {

// Keys are listed out of order on purpose of the comparison: region comes before api_key here but
// after it in the output, because the maps sort them.
ResourceDocs Fixture() {
  ResourceDocs data;
  data.TorvaneProvider = {"torvane", {{"region", "us-south"}, {"api_key", "k"}}};
  data.HelmProvider = {"helm", {{"config_path", "/tmp/kube"}}};
  // Both resources carry an offering_version, once as text and once as a number, so its different
  // placements show up.
  data.Resource = {
      {"resource",
       "null_resource",
       "install",
       {{"command", "make"}, {"offering_version", "1.2"}, {"KUBECONFIG", "/tmp/kube"}}},
      {"data",
       "helm_release",
       "app",
       {{"name", "app"},
        {"values", "[file(\"v.yaml\")]"},
        {"depends_on", "[x.y]"},
        {"offering_version", 3}}},
  };
  data.Output = {{"url", "https://app.example"}, {"count", 2}};
  return data;
}

// The shared name cannot tell the two templates apart; only their Execute functions differ.
TEST(ResourceDocs, BothTemplatesAreNamedResourceDocs) {
  EXPECT_EQ(tfTemplate.name, "resource-docs");
  EXPECT_EQ(scriptTemplate.name, "resource-docs");
}

TEST(ResourceDocs, TheTerraformTemplateWritesProvidersAndResources) {
  // KUBECONFIG precedes command because upper-case letters sort before lower-case ones. The lone 3
  // sits between name and values, where its key offering_version sorts.
  EXPECT_EQ(tfTemplate.Execute(Fixture()),
            "provider \"torvane\" {\n"
            "  api_key = \"k\"\n"
            "  region = \"us-south\"\n"
            "}\n"
            "\n"
            "provider \"helm\" {\n"
            "  namespace = \"orbitra\"\n"
            "  service_account = \"tiller\"\n"
            "  kubernetes {\n"
            "    config_path = \"/tmp/kube\"\n"
            "  }\n"
            "}\n"
            "\n"
            "resource \"null_resource\" \"install\" {\n"
            "  provisioner \"local-exec\" {\n"
            "    KUBECONFIG = \"/tmp/kube\"\n"
            "    command = \"make\"\n"
            "  }\n"
            "  triggers = {\n"
            "    offering_version = \"1.2\"\n"
            "  }\n"
            "}\n"
            "\n"
            "data \"helm_release\" \"app\" {\n"
            "  depends_on = [x.y]\n"
            "  name = \"app\"\n"
            "  3\n"
            "  values = [file(\"v.yaml\")]\n"
            "}\n");
}

TEST(ResourceDocs, TheScriptTemplateWritesResourcesAndTheCloudOutput) {
  // No provider is written, so the text starts with the first resource and no blank line.
  // KUBECONFIG now follows command, in the environment block.
  EXPECT_EQ(scriptTemplate.Execute(Fixture()),
            "resource \"null_resource\" \"install\" {\n"
            "  provisioner \"local-exec\" {\n"
            "    command = \"make\"\n"
            "    environment {\n"
            "      KUBECONFIG = \"/tmp/kube\"\n"
            "    }\n"
            "  }\n"
            "  triggers = {\n"
            "    offering_version = \"1.2\"\n"
            "  }\n"
            "}\n"
            "\n"
            "data \"helm_release\" \"app\" {\n"
            "  depends_on = [x.y]\n"
            "  name = \"app\"\n"
            "  offering_version = \"3\"\n"
            "  values = [file(\"v.yaml\")]\n"
            "}\n"
            "\n"
            "output \"resource_cloud\" {\n"
            "  value = {\n"
            "    \"count\" = \"2\"\n"
            "    \"url\" = \"https://app.example\"\n"
            "  }\n"
            "}\n");
}

}  // namespace
}  // namespace serverlibs::server::lib
