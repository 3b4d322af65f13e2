/*
 * Checks a plug-in's handshake record against one exact JSON string, the argument list that asks
 * for it, and the name lists of commands and namespaces. The record passes through FillMetadata
 * and then EncodeMetadata, so the expected text covers both steps together.
 */
#include "runtime/plugin/plugin.h"

#include <gtest/gtest.h>

#include "runtime/plugin/plugin_shim.h"

namespace runtime::plugin {
namespace {

TEST(PluginMetadata, HandshakeRecordIsCompactWithEveryFieldInOrder) {
  PluginMetadata metadata;
  metadata.Name = "orbitra";
  // A list set to Empty() is written as [], while Namespaces and the command's own Aliases, left
  // unset here, are written as null.
  metadata.Aliases = List<std::string>::Empty();
  metadata.Version = {1, 5, 5};
  // This value must not survive: the record below carries 0.3.0 in its place.
  metadata.SDKVersion = {9, 9, 9};
  Command command;
  command.Name = "plan";
  command.Usage = "a <b> & c\u2028";
  command.Flags = List<Flag>{{"id, i", "The id", true, false}};
  metadata.Commands = List<Command>{command};
  auto encoded = EncodeMetadata(FillMetadata(metadata));
  ASSERT_TRUE(encoded.ok());
  EXPECT_EQ(
      *encoded,
      R"({"Name":"orbitra","Aliases":[],"Version":{"Major":1,"Minor":5,"Build":5},)"
      R"("MinCliVersion":{"Major":0,"Minor":0,"Build":0},"Namespaces":null,)"
      R"("Commands":[{"Namespace":"","Name":"plan","Alias":"","Aliases":null,"Description":"",)"
      R"("Usage":"a \u003cb\u003e \u0026 c\u2028","Flags":[{"Name":"id, i","Description":"The id",)"
      R"("HasValue":true,"Hidden":false}],"Hidden":false,"Stage":""}],)"
      R"("SDKVersion":{"Major":0,"Minor":3,"Build":0},"DelegateBashCompletion":false})");
}

TEST(PluginMetadata, OnlyTheExactSingleWordIsAHandshake) {
  EXPECT_TRUE(IsMetadataRequest({"SendMetadata"}));
  EXPECT_FALSE(IsMetadataRequest({}));
  EXPECT_FALSE(IsMetadataRequest({"SendMetadata", "extra"}));
  EXPECT_FALSE(IsMetadataRequest({"sendmetadata"}));
}

TEST(PluginMetadata, NameAndAliases) {
  struct Case {
    List<std::string> aliases;
    std::string alias;
    std::vector<std::string> expected;
  };
  // A non-empty alias list hides the single alias, so "old" is absent from the first row; with an
  // empty list the alias is used, and an empty alias adds no entry.
  const Case cases[] = {
      {List<std::string>{"a", "b"}, "old", {"ws", "a", "b"}},
      {List<std::string>{}, "old", {"ws", "old"}},
      {List<std::string>::Empty(), "", {"ws"}},
  };
  for (const auto& c : cases) {
    Command command;
    command.Name = "ws";
    command.Aliases = c.aliases;
    command.Alias = c.alias;
    EXPECT_EQ(command.NameAndAliases(), c.expected);
  }
  Namespace ns{"", "orbitra", List<std::string>{"terraform"}, "", ""};
  EXPECT_EQ(ns.NameAndAliases(), (std::vector<std::string>{"orbitra", "terraform"}));
  EXPECT_EQ((VersionType{0, 0, 0}).String(), "0.0.0");
}

}  // namespace
}  // namespace runtime::plugin
