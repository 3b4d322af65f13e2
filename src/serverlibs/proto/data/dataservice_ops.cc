/*
 * Supplies the parts of the data.v1 operations that need no template: quoting, the text of unknown
 * fields, encoding, errors and the table given to the registry. For the text form, the header's
 * AppendText takes the raw bytes from UnknownFields and passes them to AppendUnknown, which walks
 * them with one WireReader shared by all levels of nested groups. Malformed bytes raise no error
 * there; the text written so far stays.
 */
#include "serverlibs/proto/data/dataservice_ops.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "base/memory/no_destructor.h"

namespace data::v1 {
namespace internal {
namespace {

namespace pb = google::protobuf;

// The runtime keeps a message's unknown fields, as their encoded bytes, in the metadata member of
// the message base; the lite part has no public operation that reads or clears them. A member
// pointer formed inside a derived class reaches that member of any message.
struct MessageInternals : pb::MessageLite {
  // The member is named through the derived class to gain access, but the pointer has the base's
  // type, so no message is cast to this struct.
  static auto Metadata() { return &MessageInternals::_internal_metadata_; }
};

// A reader over encoded fields. Every read fails (returns false) at the end of the bytes or on
// bytes that are not an encoding.
struct WireReader {
  // What is still unread; successful reads take their bytes off the front. The views that Bytes
  // yields point into the same storage, which must outlive them.
  std::string_view in;

  bool Varint(uint64_t& value) {
    value = 0;
    // Seven bits per byte, lowest group first, with the high bit set while more follow: AC 02
    // gives 0x2C + (2 << 7) = 300. Shifts run from 0 to 63, so a number that goes on after ten
    // bytes fails.
    for (int shift = 0; shift < 64 && !in.empty(); shift += 7) {
      const auto byte = static_cast<unsigned char>(in.front());
      in.remove_prefix(1);
      value |= static_cast<uint64_t>(byte & 0x7f) << shift;
      if (!(byte & 0x80)) return true;
    }
    return false;
  }
  bool Fixed(size_t size, uint64_t& value) {
    // Checked before anything is taken, so a failed read leaves the input where it was.
    if (in.size() < size) return false;
    value = 0;
    for (size_t i = 0; i < size; ++i) {
      // The lowest byte comes first: 01 02 00 00 gives 1 + 2 * 256 = 513.
      value |= static_cast<uint64_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    }
    in.remove_prefix(size);
    return true;
  }
  bool Bytes(std::string_view& value) {
    uint64_t size = 0;
    // The size is compared with what remains after the length itself was read, so the view cannot
    // reach past the end.
    if (!Varint(size) || size > in.size()) return false;
    value = in.substr(0, size);
    in.remove_prefix(size);
    return true;
  }
};

// The low three bits of a tag. The values 6 and 7 have no name here and end the walk through the
// default case.
enum WireType {
  kVarint = 0,
  kFixed64 = 1,
  kLengthDelimited = 2,
  kStartGroup = 3,
  kEndGroup = 4,
  kFixed32 = 5
};

// Fields until the end of the bytes, or until the end-group tag of `group` when it is not 0.
void AppendUnknownFields(WireReader& reader, uint64_t group, std::string& out) {
  while (!reader.in.empty()) {
    uint64_t tag = 0;
    if (!reader.Varint(tag)) return;
    // The tag 0x0A, for example, is field 1 with type 2, a length-delimited value.
    const uint64_t number = tag >> 3;
    const auto type = static_cast<WireType>(tag & 7);
    // The end tag of the open group ends this level; one with another number is skipped and writes
    // nothing.
    if (type == kEndGroup) {
      if (number == group) return;
      continue;
    }
    out += std::to_string(number);
    out += ':';
    uint64_t value = 0;
    char hex[24];
    switch (type) {
      case kVarint:
        if (!reader.Varint(value)) return;
        out += std::to_string(value);
        break;
      case kFixed32:
        if (!reader.Fixed(4, value)) return;
        std::snprintf(hex, sizeof hex, "0x%08x", static_cast<unsigned>(value));
        out += hex;
        break;
      case kFixed64:
        if (!reader.Fixed(8, value)) return;
        std::snprintf(hex, sizeof hex, "0x%016llx", static_cast<unsigned long long>(value));
        out += hex;
        break;
      case kLengthDelimited: {
        std::string_view bytes;
        if (!reader.Bytes(bytes)) return;
        AppendQuoted(bytes, out);
        break;
      }
      case kStartGroup:
        out += '<';
        // The inner call moves the shared reader past the group's end tag, so this level goes on
        // right after it. The bytes 1B 08 05 1C become "3:<1:5 > ".
        AppendUnknownFields(reader, number, out);
        out += '>';
        break;
      default:
        return;
    }
    out += ' ';
  }
}

// clang-format off
constexpr serverlibs::proto::EnumType kEnumTypes[] = {
    {"data.v1.FileDataType", FileDataType_name, FileDataType_value},
    {"data.v1.RequestorType", RequestorType_name, RequestorType_value},
    {"data.v1.DataType", DataType_name, DataType_value},
};
// The entries must stay in the order of Messages, since an index is the type's position in the
// file. The assertions below compare the counts, not the order.
constexpr serverlibs::proto::MessageType kMessageTypes[] = {
    {"data.v1.PutActivityFileReq"}, {"data.v1.PutWSTemplateFileReq"}, {"data.v1.PutWSDataReq"},
    {"data.v1.PutWSTemplateDataReq"}, {"data.v1.PutWSTemplateTARDataReq"},
    {"data.v1.PutActivityDataReq"}, {"data.v1.PutSharedDataReq"}, {"data.v1.GetWSDataReq"},
    {"data.v1.GetWSTemplateDataReq"}, {"data.v1.GetWSTemplateTARDataReq"},
    {"data.v1.GetActivityDataReq"}, {"data.v1.GetSharedDataReq"}, {"data.v1.DeleteWSDataReq"},
    {"data.v1.DeleteWSTemplateDataReq"}, {"data.v1.DeleteWSTemplateTARDataReq"},
    {"data.v1.DeleteActivityDataReq"}, {"data.v1.DeleteSharedDataReq"},
    {"data.v1.GetWSTemplateFileRes"}, {"data.v1.GetActivityFileRes"},
    {"data.v1.GetWSTemplateTARDataRes"}, {"data.v1.PutWSDataRes"}, {"data.v1.PutWSTemplateDataRes"},
    {"data.v1.PutWSTemplateTARDataRes"}, {"data.v1.PutActivityDataRes"},
    {"data.v1.PutSharedDataRes"}, {"data.v1.GetWSDataRes"}, {"data.v1.GetWSTemplateDataRes"},
    {"data.v1.GetActivityDataRes"}, {"data.v1.GetSharedDataRes"}, {"data.v1.DeleteWSDataRes"},
    {"data.v1.DeleteWSTemplateDataRes"}, {"data.v1.DeleteWSTemplateTARDataRes"},
    {"data.v1.DeleteActivityDataRes"}, {"data.v1.DeleteSharedDataRes"}, {"data.v1.AuditData"},
    {"data.v1.UserData"}, {"data.v1.FileContent"}, {"data.v1.ResponseMessage"},
};
// clang-format on
static_assert(std::size(kEnumTypes) == std::tuple_size_v<Enums>);
static_assert(std::size(kMessageTypes) == std::tuple_size_v<Messages>);

constexpr serverlibs::proto::File kFile{"dataservice.proto", fileDescriptor_2a4d2d62adc5d541,
                                        kEnumTypes, kMessageTypes};

}  // namespace

// A text or bytes value between double quotes, a byte at a time: the usual backslash escapes, and
// octal for every other byte outside the printable ASCII range.
void AppendQuoted(std::string_view bytes, std::string& out) {
  out += '"';
  // Unsigned, so that a byte from 0x80 up reaches the octal format as 128 to 255 and not as a
  // negative number.
  for (unsigned char c : bytes) {
    switch (c) {
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        if (c < 0x20 || c > 0x7e) {
          // Room for the backslash, three digits and the final null; the largest byte, 255, gives
          // \377.
          char octal[5];
          std::snprintf(octal, sizeof octal, "\\%03o", c);
          out += octal;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

const std::string& UnknownFields(const google::protobuf::MessageLite& message) {
  // GetEmptyString stands in when the message has no unknown fields, so there is a string to refer
  // to in either case.
  return (message.*MessageInternals::Metadata())
      .unknown_fields<std::string>(&pb::internal::GetEmptyString);
}

// Clears this one message only; DiscardUnknown in the header walks down to the nested ones.
void ClearUnknownFields(google::protobuf::MessageLite& message) {
  (message.*MessageInternals::Metadata()).Clear<std::string>();
}

void AppendUnknown(std::string_view encoded, std::string& out) {
  WireReader reader{encoded};
  AppendUnknownFields(reader, 0, out);
}

base::Error DecodeError(const google::protobuf::MessageLite& message) {
  return base::Error::New("cannot decode " + message.GetTypeName() +
                          ": the bytes are not a valid encoding of it");
}

base::Error AppendEncoding(const google::protobuf::MessageLite& message, bool deterministic,
                           std::string& out) {
  // This call is needed for more than the limit: it also stores the sizes that
  // SerializeWithCachedSizes relies on, so it must come first, with no change to the message in
  // between. When the limit is exceeded, out is left untouched.
  if (message.ByteSizeLong() > static_cast<size_t>(INT_MAX)) {
    return base::Error::New("cannot encode " + message.GetTypeName() +
                            ": the encoding would exceed 2 GiB");
  }
  // Writes after what out already holds. The coded stream may reserve more than it uses and gives
  // the rest back when it is destroyed, so out has its final length only once this function has
  // returned.
  pb::io::StringOutputStream stream(&out);
  pb::io::CodedOutputStream coded(&stream);
  coded.SetSerializationDeterministic(deterministic);
  message.SerializeWithCachedSizes(&coded);
  return {};
}

// Gives the text getters something to refer to for a null message; it is never destroyed, so the
// reference stays valid to the end of the process.
const std::string& EmptyText() {
  static const base::NoDestructor<std::string> empty;
  return *empty;
}

}  // namespace internal

// The file table and the tables it refers to are constants that last as long as the process, so
// pointers to them do not go stale.
void Register() { serverlibs::proto::Register(internal::kFile); }

}  // namespace data::v1
