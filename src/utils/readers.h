#pragma once
// Reading what the user names on the command line: whole files, JSON payload files and texts.
#include <istream>
#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "base/records/record.h"

namespace utils {

// The whole content of the file at `path`, read into memory (the file is closed again). A path
// that cannot be examined gives "<reason>: <path>"; a directory gives the "not_a_file" text.
base::Result<std::string> FileReader(const std::string& path);

// Everything the stream delivers.
base::Result<std::string> ReaderToBuffer(std::istream& data);

// Decodes the whole content as one JSON value into `dest` (blanks around it allowed, anything
// after it an error).
template <class T>
base::Error UnmarshalReader(std::string_view data, T& dest) {
  return base::DecodeJson(data, dest);
}
template <class T>
base::Error UnmarshalReader(std::istream& data, T& dest) {
  base::Result<std::string> buffer = ReaderToBuffer(data);
  if (!buffer.ok()) return buffer.error();
  return base::DecodeJson(*buffer, dest);
}

// The file's content as text.
base::Result<std::string> ReadStringFromFile(const std::string& path);

// Whether a template type names a supported Terraform version: terraform_v0.11, v0.12 or v0.13,
// optionally with a patch number, any letter case, blanks around it allowed.
bool IsValidOrbitraType(std::string_view typeStr);

}  // namespace utils
