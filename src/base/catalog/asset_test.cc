/*
 * Checks that embedded catalogues decompress to exactly the source files they were built from, and
 * that damaged or absent assets give the documented error texts. The good cases use the generated
 * table and read the originals from the source tree at run time; the bad ones use a small
 * hand-made table derived from a good stream.
 */
#include "base/catalog/asset.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "assets/BaseTestCatalogues.h"

namespace base {
namespace {

// A file that cannot be opened reads as an empty text, which is why the byte-for-byte test insists
// on a non-empty one before it compares.
std::string SourceFile(const std::string& relative) {
  std::ifstream in(std::string(ORBITRA_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(Asset, EmbeddedFilesComeBackByteForByte) {
  AssetTable table = assets::BaseTestCatalogues();
  EXPECT_EQ(AssetNames(table),
            (std::vector<std::string>{"testdata/de_DE.all.json", "testdata/en_US.all.json"}));
  for (const char* file : {"de_DE.all.json", "en_US.all.json"}) {
    auto content = Asset(table, std::string("testdata/") + file);
    ASSERT_TRUE(content.ok()) << content.error().Message();
    const std::string expected = SourceFile(std::string("src/base/catalog/testdata/") + file);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(*content, expected);
  }
}

TEST(Asset, BackslashesInTheNameReadAsSlashes) {
  auto content = Asset(assets::BaseTestCatalogues(), "testdata\\en_US.all.json");
  ASSERT_TRUE(content.ok()) << content.error().Message();
  EXPECT_EQ(*content, SourceFile("src/base/catalog/testdata/en_US.all.json"));
}

TEST(Asset, ErrorsNameTheAssetAsGiven) {
  const std::string good(assets::BaseTestCatalogues()[1].compressed);
  std::string bad_check = good;
  // A gzip stream ends with four CRC bytes and four length bytes, so size - 6 is the third CRC
  // byte. The compressed data before it still inflates, and only the final check fails.
  bad_check[bad_check.size() - 6] ^= 0x55;  // inside the CRC of the trailer
  const std::string truncated = good.substr(0, good.size() / 2);
  // The entries only view their bytes, so the damaged copies are named strings that live as long
  // as the table.
  const EmbeddedAsset entries[] = {{"d/not-gzip.json", "plain text", {}},
                                   {"d/truncated.json", truncated, {}},
                                   {"d/bad-check.json", bad_check, {}},
                                   {"d/empty.json", "", {}}};
  struct Case {
    std::string name;
    std::string error;
  };
  const Case cases[] = {
      {"d/missing.json", "Asset d/missing.json not found"},
      {"d\\missing.json", "Asset d\\missing.json not found"},
      {"d\\not-gzip.json",
       "Asset d\\not-gzip.json can't read by error: Read \"d/not-gzip.json\": incorrect header "
       "check"},
      {"d/truncated.json",
       "Asset d/truncated.json can't read by error: Read \"d/truncated.json\": unexpected end of "
       "data"},
      {"d/bad-check.json",
       "Asset d/bad-check.json can't read by error: Read \"d/bad-check.json\": incorrect data "
       "check"},
      {"d/empty.json",
       "Asset d/empty.json can't read by error: Read \"d/empty.json\": unexpected end of data"},
  };
  for (const auto& c : cases) {
    auto content = Asset(entries, c.name);
    ASSERT_FALSE(content.ok()) << c.name;
    EXPECT_EQ(content.error().Message(), c.error);
  }
}

TEST(Asset, GunzipReadsEveryMember) {
  const std::string one(assets::BaseTestCatalogues()[1].compressed);
  // The second copy is reached only if Gunzip goes on after the first end of stream.
  auto twice = Gunzip(one + one);
  ASSERT_TRUE(twice.ok()) << twice.error().Message();
  const std::string file = SourceFile("src/base/catalog/testdata/en_US.all.json");
  EXPECT_EQ(*twice, file + file);
}

}  // namespace
}  // namespace base
