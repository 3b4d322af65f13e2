#include "runtime/configuration/persistor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/host_config.h"

namespace runtime::configuration {
namespace {

// A document that holds its bytes as they are.
class TextDocument : public DataInterface {
 public:
  explicit TextDocument(std::string text) : text(std::move(text)) {}
  base::Result<std::string> Marshal() const override { return text; }
  base::Error Unmarshal(const std::string& bytes) override {
    if (bytes.empty() || bytes[0] != '{') return base::Error::New("not a document");
    text = bytes;
    return {};
  }
  std::string text;
};

unsigned ModeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(DiskPersistor, LoadOfAMissingFileCreatesDirectoryAndFileFromTheData) {
  support::TempDir dir;
  const std::string path = dir.Join("a/b/config.json");
  DiskPersistor persistor(path);
  EXPECT_FALSE(persistor.Exists());
  TextDocument doc("{}");
  ASSERT_TRUE(persistor.Load(doc).ok());
  EXPECT_EQ(support::ReadFile(path), "{}");
  EXPECT_EQ(ModeOf(dir.Join("a/b")), 0700u);
  EXPECT_EQ(ModeOf(path), 0600u);
  EXPECT_TRUE(persistor.Exists());
}

TEST(DiskPersistor, UndecodableOrEmptyFileIsReportedAndLeftUntouched) {
  for (const std::string content : {"not json", ""}) {
    support::TempDir dir;
    support::WriteFile(dir.Join("config.json"), content);
    DiskPersistor persistor(dir.Join("config.json"));
    TextDocument doc("{\"x\":1}");
    EXPECT_EQ(persistor.Load(doc).Message(), "not a document");
    EXPECT_EQ(support::ReadFile(dir.Join("config.json")), content);
  }
}

TEST(DiskPersistor, UnreadableFileIsReportedAndNeverWritten) {
  support::TempDir dir;
  ::mkdir(dir.Join("config.json").c_str(), 0700);
  DiskPersistor persistor(dir.Join("config.json"));
  TextDocument doc("{}");
  EXPECT_EQ(persistor.Load(doc).Message(), "read " + dir.Join("config.json") + ": Is a directory");
}

}  // namespace
}  // namespace runtime::configuration
