#include "serverlibs/proto/data/dataservice_ops.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/unknown_field_set.h>

#include <climits>
#include <cstdio>

namespace data::v1 {
namespace internal {
namespace {

namespace pb = google::protobuf;

// A text or bytes value between double quotes, a byte at a time: the usual backslash escapes, and
// octal for every other byte outside the printable ASCII range.
void AppendQuoted(std::string_view bytes, std::string& out) {
  out += '"';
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

void AppendUnknown(const pb::UnknownFieldSet& fields, std::string& out) {
  for (int i = 0; i < fields.field_count(); ++i) {
    const pb::UnknownField& field = fields.field(i);
    out += std::to_string(field.number());
    out += ':';
    char hex[24];
    switch (field.type()) {
      case pb::UnknownField::TYPE_VARINT:
        out += std::to_string(field.varint());
        break;
      case pb::UnknownField::TYPE_FIXED32:
        std::snprintf(hex, sizeof hex, "0x%08x", static_cast<unsigned>(field.fixed32()));
        out += hex;
        break;
      case pb::UnknownField::TYPE_FIXED64:
        std::snprintf(hex, sizeof hex, "0x%016llx",
                      static_cast<unsigned long long>(field.fixed64()));
        out += hex;
        break;
      case pb::UnknownField::TYPE_LENGTH_DELIMITED:
        AppendQuoted(field.length_delimited(), out);
        break;
      case pb::UnknownField::TYPE_GROUP:
        out += '<';
        AppendUnknown(field.group(), out);
        out += '>';
        break;
    }
    out += ' ';
  }
}

// The walker behind `String`: every field of the message's descriptor in declaration order. The
// message set has singular fields of these kinds only: enumerations, booleans, 32-bit integers,
// texts, bytes and messages.
void AppendText(const pb::Message& message, std::string& out) {
  const pb::Descriptor* type = message.GetDescriptor();
  const pb::Reflection* reflection = message.GetReflection();
  for (int i = 0; i < type->field_count(); ++i) {
    const pb::FieldDescriptor* field = type->field(i);
    // For a field without presence: whether it is not at its zero value.
    if (!reflection->HasField(message, field)) continue;
    out += field->name();
    out += ':';
    switch (field->cpp_type()) {
      case pb::FieldDescriptor::CPPTYPE_ENUM: {
        const int number = reflection->GetEnumValue(message, field);
        const pb::EnumValueDescriptor* value = field->enum_type()->FindValueByNumber(number);
        out += value ? value->name() : std::to_string(number);
        break;
      }
      case pb::FieldDescriptor::CPPTYPE_BOOL:
        out += reflection->GetBool(message, field) ? "true" : "false";
        break;
      case pb::FieldDescriptor::CPPTYPE_INT32:
        out += std::to_string(reflection->GetInt32(message, field));
        break;
      case pb::FieldDescriptor::CPPTYPE_STRING: {
        std::string scratch;
        AppendQuoted(reflection->GetStringReference(message, field, &scratch), out);
        break;
      }
      case pb::FieldDescriptor::CPPTYPE_MESSAGE:
        out += '<';
        AppendText(reflection->GetMessage(message, field), out);
        out += '>';
        break;
      default:
        break;
    }
    out += ' ';
  }
  AppendUnknown(reflection->GetUnknownFields(message), out);
}

}  // namespace

std::string Text(const google::protobuf::Message& message) {
  std::string out;
  AppendText(message, out);
  return out;
}

base::Error DecodeError(const google::protobuf::Message& message) {
  return base::Error::New("cannot decode " + message.GetTypeName() +
                          ": the bytes are not a valid encoding of it");
}

base::Error AppendEncoding(const google::protobuf::Message& message, bool deterministic,
                           std::string& out) {
  if (message.ByteSizeLong() > static_cast<size_t>(INT_MAX)) {
    return base::Error::New("cannot encode " + message.GetTypeName() +
                            ": the encoding would exceed 2 GiB");
  }
  pb::io::StringOutputStream stream(&out);
  pb::io::CodedOutputStream coded(&stream);
  coded.SetSerializationDeterministic(deterministic);
  message.SerializeWithCachedSizes(&coded);
  return {};
}

const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

}  // namespace internal

void Register() {
  // A static library member is linked only when something names it: naming the generated file's
  // description table keeps the generated code, and with it the initialiser that hands the
  // description to the runtime when the program loads.
  const void* volatile kept = &descriptor_table_dataservice_2eproto;
  static_cast<void>(kept);
}

}  // namespace data::v1
