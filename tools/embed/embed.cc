// Build-time tool: compresses files with gzip and writes a C++ source file that holds them as an
// asset table of constant data.
//
//   orbitra_embed <out.cc> <table name> <asset name prefix> <file>...
//   orbitra_embed --bytes [--unwrap] <out.cc> <namespace> <variable> <file>
//
// The first form writes an asset table; each asset is named by the prefix followed by the file's
// base name. A catalogue file ("*.all.json") is also read here into its messages in force, sorted
// by id, which the program looks up without decompressing or parsing anything; a file that is not
// a valid catalogue fails the build with the reader's error. The second form writes one file as
// the constant `const std::string_view <variable>` in the namespace; with --unwrap the file must
// be a single length-delimited record of field 1 (as a descriptor set of one file is), and only
// the record's contents are compressed. The output is the same for the same input (the gzip
// header carries no name and no time), so an unchanged input rebuilds nothing.
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/catalog/catalog.h"

namespace {

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  out = buffer.str();
  return static_cast<bool>(in) || in.eof();
}

bool Gzip(const std::string& data, std::string& out) {
  z_stream stream{};
  // 15 window bits plus 16: a gzip wrapper instead of the zlib one.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    return false;
  }
  out.resize(deflateBound(&stream, data.size()) + 32);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return rc == Z_STREAM_END;
}

std::string BaseName(const std::string& path) {
  auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A C++ string literal of arbitrary bytes, split over lines.
std::string OctalLiteral(const std::string& bytes) {
  std::string out = "\"";
  int column = 0;
  for (unsigned char c : bytes) {
    char octal[5];
    std::snprintf(octal, sizeof octal, "\\%03o", c);
    out += octal;
    if (++column == 24) {
      out += "\"\n    \"";
      column = 0;
    }
  }
  return out + "\"";
}

// A C++ string literal of a text: printable ASCII as it is, every other byte as an octal escape.
std::string Escaped(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == '"' || c == '\\' || c == '?') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char octal[5];
      std::snprintf(octal, sizeof octal, "\\%03o", c);
      out += octal;
    }
  }
  return out;
}

// The contents of a record that spans the whole input: the key byte of field 1 with wire type 2,
// a varint length, then exactly that many bytes.
bool Unwrap(const std::string& data, std::string& out) {
  if (data.empty() || static_cast<unsigned char>(data[0]) != 0x0a) return false;
  unsigned long long length = 0;
  size_t at = 1;
  for (int shift = 0; shift < 64; shift += 7) {
    if (at == data.size()) return false;
    const unsigned char byte = static_cast<unsigned char>(data[at++]);
    length |= static_cast<unsigned long long>(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) {
      if (length != data.size() - at) return false;
      out = data.substr(at);
      return true;
    }
  }
  return false;
}

// Writes to a side file first so that a failed run leaves no half-written source behind.
int WriteSource(const std::string& out_path, const std::string& text) {
  const std::string temp = out_path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
      std::cerr << "orbitra_embed: cannot write " << temp << "\n";
      return 1;
    }
  }
  if (std::rename(temp.c_str(), out_path.c_str()) != 0) {
    std::cerr << "orbitra_embed: cannot write " << out_path << "\n";
    return 1;
  }
  return 0;
}

int EmbedBytes(int argc, char** argv) {
  int first = 2;
  const bool unwrap = argc > first && std::string(argv[first]) == "--unwrap";
  if (unwrap) ++first;
  if (argc != first + 4) {
    std::cerr << "usage: orbitra_embed --bytes [--unwrap] <out.cc> <namespace> <variable> <file>\n";
    return 2;
  }
  const std::string out_path = argv[first];
  const std::string name_space = argv[first + 1];
  const std::string variable = argv[first + 2];
  const std::string path = argv[first + 3];
  std::string data, compressed;
  if (!ReadFile(path, data)) {
    std::cerr << "orbitra_embed: cannot read " << path << "\n";
    return 1;
  }
  if (unwrap) {
    std::string contents;
    if (!Unwrap(data, contents)) {
      std::cerr << "orbitra_embed: " << path << " is not one length-delimited record of field 1\n";
      return 1;
    }
    data = std::move(contents);
  }
  if (!Gzip(data, compressed)) {
    std::cerr << "orbitra_embed: cannot compress " << path << "\n";
    return 1;
  }
  std::ostringstream cc;
  cc << "// Generated at build time from " << BaseName(path) << "; do not edit.\n"
     << "#include <string_view>\n\n"
     << "namespace " << name_space << " {\n\n"
     << "namespace {\n\n"
     << "constexpr char kBytes[] =\n    " << OctalLiteral(compressed) << ";\n\n"
     << "}  // namespace\n\n"
     << "extern const std::string_view " << variable << ";\n"
     << "const std::string_view " << variable << "(kBytes, sizeof kBytes - 1);\n\n"
     << "}  // namespace " << name_space << "\n";
  return WriteSource(out_path, cc.str());
}

constexpr std::string_view kCatalogueSuffix = ".all.json";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--bytes") return EmbedBytes(argc, argv);
  if (argc < 4) {
    std::cerr << "usage: orbitra_embed <out.cc> <table name> <prefix> <file>...\n";
    return 2;
  }
  const std::string out_path = argv[1];
  const std::string table = argv[2];
  const std::string prefix = argv[3];

  std::ostringstream cc;
  cc << "// Generated at build time from embedded files; do not edit.\n"
     << "#include \"assets/" << table << ".h\"\n\n"
     << "namespace {\n\n";
  std::vector<std::string> names;
  std::vector<bool> catalogues;
  for (int i = 4; i < argc; ++i) {
    std::string data, compressed;
    if (!ReadFile(argv[i], data)) {
      std::cerr << "orbitra_embed: cannot read " << argv[i] << "\n";
      return 1;
    }
    if (!Gzip(data, compressed)) {
      std::cerr << "orbitra_embed: cannot compress " << argv[i] << "\n";
      return 1;
    }
    const std::string name = BaseName(argv[i]);
    cc << "constexpr char kAsset" << names.size() << "[] =\n    " << OctalLiteral(compressed)
       << ";\n\n";
    const bool catalogue = name.ends_with(kCatalogueSuffix);
    bool messages_empty = true;
    if (catalogue) {
      auto messages = base::ParseCatalogue(name, data);
      if (!messages.ok()) {
        std::cerr << "orbitra_embed: " << argv[i] << ": " << messages.error().Message() << "\n";
        return 1;
      }
      // One block of texts and a table of places in it: no addresses, nothing to relocate.
      std::ostringstream texts, places;
      size_t at = 0;
      for (const auto& [id, text] : *messages) {
        texts << "    \"" << Escaped(id) << "\" \"" << Escaped(text) << "\"\n";
        places << "    {" << at << ", " << id.size() << ", " << at + id.size() << ", "
               << text.size() << "},\n";
        at += id.size() + text.size();
      }
      if (at > 0xffffffffu) {
        std::cerr << "orbitra_embed: " << argv[i] << ": the catalogue's texts exceed 4 GiB\n";
        return 1;
      }
      messages_empty = messages->empty();
      if (!messages_empty) {
        cc << "constexpr char kTexts" << names.size() << "[] =\n"
           << texts.str() << "    ;\n\n"
           << "constexpr base::PackedCatalogueMessage kMessages" << names.size() << "[] = {\n"
           << places.str() << "};\n\n";
      }
    }
    names.push_back(prefix + name);
    catalogues.push_back(catalogue && !messages_empty);
  }
  if (!names.empty()) {
    cc << "constexpr base::EmbeddedAsset kAssets[] = {\n";
    for (size_t i = 0; i < names.size(); ++i) {
      cc << "    {\"" << Escaped(names[i]) << "\", std::string_view(kAsset" << i
         << ", sizeof kAsset" << i << " - 1), "
         << (catalogues[i] ? "base::CatalogueMessages(kTexts" + std::to_string(i) + ", kMessages" +
                                 std::to_string(i) + ")"
                           : "{}")
         << "},\n";
    }
    cc << "};\n\n";
  }
  cc << "}  // namespace\n\n"
     << "namespace assets {\n\n"
     << "base::AssetTable " << table << "() { return " << (names.empty() ? "{}" : "kAssets")
     << "; }\n\n"
     << "}  // namespace assets\n";

  return WriteSource(out_path, cc.str());
}
