/*
 * Checks the data.v1 message classes and the free functions around them against each other,
 * against hand-written wire bytes and against the embedded gzip description. Described() unpacks
 * that description and parses it with the full runtime, so that tests can walk the schema and
 * compare it with the classes. Checks that concern the whole schema are generic lambdas, applied
 * to one default message of each type in the Messages tuple. The registry is process-wide, so a
 * test that looks up types calls Register() first and does not depend on which tests ran before
 * it.
 */
#include "serverlibs/proto/data/dataservice_ops.h"

#include <google/protobuf/descriptor.pb.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "base/catalog/asset.h"
#include "serverlibs/proto/registry.h"

namespace data::v1 {
namespace {

namespace pb = google::protobuf;

// Gives two lower-case digits per byte with single spaces between, so the bytes 0x0a 0x00 become
// "0a 00" and empty input stays empty. The loop variable is unsigned because a negative char would
// widen to a negative int and print as more than two digits.
std::string Hex(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    char two[4];
    std::snprintf(two, sizeof two, "%02x", c);
    if (!out.empty()) out += ' ';
    out += two;
  }
  return out;
}

// Builds the string from a counted list, so zero bytes inside it are kept; a string literal would
// end at the first one.
std::string Bytes(std::initializer_list<unsigned char> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// EVP_Digest reports the digest's length in size, 32 bytes here, and only that part of the larger
// buffer is printed. Hex separates the bytes with spaces, which are removed to give 64 digits in a
// row.
std::string Sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
  std::string hex = Hex(std::string_view(reinterpret_cast<const char*>(digest), size));
  std::erase(hex, ' ');
  return hex;
}

// Encodes after an empty prefix, so the result is the message's own bytes and nothing else.
template <Message M>
std::string Encode(const M& m) {
  base::Result<std::string> encoded = XXX_Marshal(&m, "", false);
  EXPECT_TRUE(encoded.ok()) << encoded.error().Message();
  return *encoded;
}

// The embedded description, read with the full runtime's description types.
pb::FileDescriptorProto Described() {
  // Failures are reported with EXPECT, because the ASSERT macros return without a value and cannot
  // be used in a function that returns one.
  pb::FileDescriptorProto proto;
  base::Result<std::string> description = base::Gunzip(fileDescriptor_2a4d2d62adc5d541);
  EXPECT_TRUE(description.ok()) << description.error().Message();
  EXPECT_TRUE(proto.ParseFromString(*description));
  return proto;
}

// The full name with its package, read from a default message: PutWSDataReq gives
// "data.v1.PutWSDataReq", the form under which the registry holds it.
template <Message M>
std::string NameOf() {
  return M().GetTypeName();
}

TEST(DataV1Registry, RegisterMakesTheFileAndItsTypesFound) {
  Register();
  const serverlibs::proto::File* file = serverlibs::proto::FindFile("dataservice.proto");
  ASSERT_NE(file, nullptr);
  // Equal data pointers show that the registry refers to the embedded bytes themselves and not to
  // a copy.
  EXPECT_EQ(file->compressed_description.data(), fileDescriptor_2a4d2d62adc5d541.data());
  const auto put = serverlibs::proto::FindMessageType("data.v1.PutWSDataReq");
  ASSERT_TRUE(put);
  EXPECT_EQ(put.file, file);
  EXPECT_EQ(put.position, kPosition<PutWSDataReq>);
  EXPECT_EQ(put.type->full_name, NameOf<PutWSDataReq>());
  const auto requestor = serverlibs::proto::FindEnumType("data.v1.RequestorType");
  ASSERT_TRUE(requestor);
  EXPECT_EQ(requestor.file, file);
  EXPECT_EQ(requestor.position, kPosition<RequestorType>);
  EXPECT_EQ(requestor.type->numbers.Find("JENKINS"), 2);
  // Compares addresses, not contents: the registered type must lead to the same table that callers
  // use directly.
  EXPECT_EQ(&requestor.type->numbers, &RequestorType_value);

  // Registering again changes nothing; names are full and exact.
  Register();
  EXPECT_EQ(serverlibs::proto::FindFile("dataservice.proto"), file);
  EXPECT_EQ(serverlibs::proto::FindMessageType("data.v1.PutWSDataReq").type, put.type);
  EXPECT_FALSE(serverlibs::proto::FindMessageType("PutWSDataReq"));
  // Messages and enumerations are looked up separately, so the name of one kind is not found as
  // the other.
  EXPECT_FALSE(serverlibs::proto::FindMessageType("data.v1.RequestorType"));
  EXPECT_FALSE(serverlibs::proto::FindEnumType("data.v1.PutWSDataReq"));
  EXPECT_EQ(serverlibs::proto::FindFile("data/dataservice.proto"), nullptr);
}

TEST(DataV1Registry, EveryMessageTypeIsFoundAtItsPosition) {
  Register();
  // The pointer only carries the message type into the lambda. A failed ASSERT leaves this one
  // call, so the remaining types are still checked.
  auto check = [&]<Message M>(const M*) {
    const auto found = serverlibs::proto::FindMessageType(NameOf<M>());
    ASSERT_TRUE(found) << NameOf<M>();
    EXPECT_EQ(found.position, kPosition<M>) << NameOf<M>();
  };
  // The comma fold calls check once per tuple element, from first to last; the temporary Messages
  // lives until the whole expression ends.
  std::apply([&](const auto&... message) { (check(&message), ...); }, Messages{});
}

// Pins the embedded description exactly. A change of schema alters the length, the digest and
// possibly the counts below, and these have to be updated together.
TEST(DataV1Description, IsTheGzipOfTheFileDescriptionWithJsonNames) {
  const std::string_view compressed = fileDescriptor_2a4d2d62adc5d541;
  // No name, no time, the highest compression level.
  EXPECT_EQ(Hex(compressed.substr(0, 9)), "1f 8b 08 00 00 00 00 00 02");
  base::Result<std::string> description = base::Gunzip(compressed);
  ASSERT_TRUE(description.ok()) << description.error().Message();
  // Length and digest are taken after decompression, so they depend on the schema alone and not on
  // how the compressor packed it.
  EXPECT_EQ(description->size(), 7981u);
  EXPECT_EQ(Sha256Hex(*description),
            "bb0751f053dc8390a144dbc90761fd70966869cd4ddd06935c34d645308426ec");

  const pb::FileDescriptorProto proto = Described();
  // Writing the parsed description again must give the same bytes, which shows that parsing lost
  // nothing.
  EXPECT_EQ(proto.SerializeAsString(), *description);

  EXPECT_EQ(proto.name(), "dataservice.proto");
  EXPECT_EQ(proto.package(), "data.v1");
  EXPECT_EQ(proto.syntax(), "proto3");
  EXPECT_EQ(proto.dependency_size(), 0);
  EXPECT_FALSE(proto.has_options());
  EXPECT_EQ(proto.message_type_size(), 38);
  EXPECT_EQ(proto.enum_type_size(), 3);
  EXPECT_EQ(proto.service_size(), 9);
  int methods = 0, client_streaming = 0, server_streaming = 0, with_options = 0;
  for (const pb::ServiceDescriptorProto& service : proto.service()) {
    for (const pb::MethodDescriptorProto& method : service.method()) {
      ++methods;
      // A bool adds 0 or 1, so each sum counts the methods that have the property.
      client_streaming += method.client_streaming();
      server_streaming += method.server_streaming();
      with_options += method.has_options();
    }
  }
  EXPECT_EQ(methods, 19);
  EXPECT_EQ(client_streaming, 3);
  EXPECT_EQ(server_streaming, 3);
  EXPECT_EQ(with_options, 19);
  for (const pb::DescriptorProto& message : proto.message_type()) {
    for (const pb::FieldDescriptorProto& field : message.field()) {
      // An unset JSON name reads as empty, so equality also shows that the description carries one
      // for each field, spelled exactly like the field.
      EXPECT_EQ(field.json_name(), field.name()) << message.name();
    }
  }
}

// Each field of the description, encoded alone with a value that is not its zero value, decodes
// into the message of its position and prints under the field's name: the generated classes, the
// text form and the description agree on every field's number, kind and name.
TEST(DataV1Description, EveryFieldDecodesAndPrintsUnderItsName) {
  const pb::FileDescriptorProto proto = Described();
  // The positions index into message_type below, so the test stops here if the tuple and the
  // description differ in length.
  ASSERT_EQ(proto.message_type_size(), static_cast<int>(std::tuple_size_v<Messages>));
  auto check = [&]<Message M>(const M*) {
    const pb::DescriptorProto& type = proto.message_type(kPosition<M>);
    EXPECT_EQ("data.v1." + type.name(), NameOf<M>());
    for (const pb::FieldDescriptorProto& field : type.field()) {
      // A field's key is its number shifted left by three with the wire type in the low bits, here
      // 0 for a varint. Field 4 gives 0x20, or 0x22 once a length-delimited case adds 2. One byte
      // is enough up to number 15; number 16 would give 128, which needs a two-byte varint.
      const auto key = static_cast<unsigned char>(field.number() << 3);
      std::string input, want = field.name() + ":";
      switch (field.type()) {
        case pb::FieldDescriptorProto::TYPE_ENUM: {
          input = Bytes({key, 0x01});
          // The description writes type names with a leading dot, as ".data.v1.RequestorType",
          // while the registry holds them without it. The expected text then uses the name of
          // value 1, the value encoded above.
          const auto found = serverlibs::proto::FindEnumType(field.type_name().substr(1));
          ASSERT_TRUE(found) << field.type_name();
          want += *found.type->names.Find(1);
          break;
        }
        case pb::FieldDescriptorProto::TYPE_BOOL:
          input = Bytes({key, 0x01});
          want += "true";
          break;
        case pb::FieldDescriptorProto::TYPE_INT32:
          input = Bytes({key, 0x01});
          want += "1";
          break;
        case pb::FieldDescriptorProto::TYPE_STRING:
        case pb::FieldDescriptorProto::TYPE_BYTES:
          // Length-delimited: the key, a length of 1 and the single byte. Text and bytes fields
          // share this form and print alike.
          input = Bytes({static_cast<unsigned char>(key | 2), 0x01, 'x'});
          want += "\"x\"";
          break;
        case pb::FieldDescriptorProto::TYPE_MESSAGE:
          // A length of zero makes the nested message present but empty, which prints as "<>" and
          // is still written when encoded.
          input = Bytes({static_cast<unsigned char>(key | 2), 0x00});
          want += "<>";
          break;
        default:
          // A field of a kind not listed above fails the test until a case for it is added.
          ADD_FAILURE() << type.name() << "." << field.name() << " has an unexpected type";
      }
      M m;
      ASSERT_TRUE(XXX_Unmarshal(&m, input).ok()) << type.name() << "." << field.name();
      // Each printed field ends in a space. A field the class did not know would print under its
      // number instead of its name, so this catches a mismatch that the byte comparison below
      // would miss: unknown fields are encoded again unchanged.
      EXPECT_EQ(String(&m), want + " ") << type.name() << "." << field.name();
      EXPECT_EQ(Hex(Encode(m)), Hex(input)) << type.name() << "." << field.name();
    }
  };
  // Has to come before the walk, because the enumeration case looks up its names in the registry.
  Register();
  std::apply([&](const auto&... message) { (check(&message), ...); }, Messages{});
}

TEST(DataV1Description, PositionsAreTheIndexesOfTheTypesInTheFile) {
  const pb::FileDescriptorProto proto = Described();
  auto check = [&]<Message M>(const M*) {
    EXPECT_EQ("data.v1." + proto.message_type(kPosition<M>).name(), NameOf<M>());
  };
  std::apply([&](const auto&... message) { (check(&message), ...); }, Messages{});
  EXPECT_EQ(proto.enum_type(kPosition<FileDataType>).name(), "FileDataType");
  EXPECT_EQ(proto.enum_type(kPosition<RequestorType>).name(), "RequestorType");
  EXPECT_EQ(proto.enum_type(kPosition<DataType>).name(), "DataType");

  // Only the pointer's type selects the description, so null is enough. The path holds one index,
  // the message's position in the file; ResponseMessage below has 37, the last of the 38 messages.
  EXPECT_EQ(Descriptor(static_cast<const PutActivityFileReq*>(nullptr)).path, std::vector<int>{0});
  EXPECT_EQ(Descriptor(static_cast<const DeleteSharedDataRes*>(nullptr)).path,
            std::vector<int>{33});
  Description first = Descriptor(static_cast<const ResponseMessage*>(nullptr));
  EXPECT_EQ(first.path, std::vector<int>{37});
  first.path.push_back(1);
  // A new path each call, the same bytes.
  Description second = Descriptor(static_cast<const ResponseMessage*>(nullptr));
  EXPECT_EQ(second.path, std::vector<int>{37});
  EXPECT_EQ(second.file.data(), fileDescriptor_2a4d2d62adc5d541.data());
  EXPECT_EQ(first.file.data(), second.file.data());
  EXPECT_EQ(EnumDescriptor(InputValues).path, std::vector<int>{2});
  // The path follows from the enumeration's type and not from the value, so 9, which DataType does
  // not name, gives the same result as InputValues.
  EXPECT_EQ(EnumDescriptor(static_cast<DataType>(9)).path, std::vector<int>{2});
  EXPECT_EQ(EnumDescriptor(State).path, std::vector<int>{0});
  EXPECT_EQ(EnumDescriptor(JENKINS).file.data(), fileDescriptor_2a4d2d62adc5d541.data());
}

TEST(DataV1Enums, TablesHoldExactlyTheValuesOfTheSchema) {
  // The tables are held by reference so that their addresses can be compared with those in the
  // registry; copies would fail that comparison.
  struct Case {
    std::string_view full_name;
    const EnumNames& names;
    const EnumNumbers& numbers;
  };
  // clang-format off
  const Case cases[] = {
      {"data.v1.FileDataType", FileDataType_name, FileDataType_value},
      {"data.v1.RequestorType", RequestorType_name, RequestorType_value},
      {"data.v1.DataType", DataType_name, DataType_value},
  };
  // clang-format on
  const pb::FileDescriptorProto proto = Described();
  Register();
  for (const Case& c : cases) {
    const auto registered = serverlibs::proto::FindEnumType(c.full_name);
    ASSERT_TRUE(registered) << c.full_name;
    EXPECT_EQ(&registered.type->names, &c.names);
    EXPECT_EQ(&registered.type->numbers, &c.numbers);
    const pb::EnumDescriptorProto& type = proto.enum_type(registered.position);
    EXPECT_EQ("data.v1." + type.name(), c.full_name);
    // Equal sizes rule out extra entries, and the loop below rules out missing or wrong ones, in
    // both directions.
    EXPECT_EQ(c.names.size(), static_cast<size_t>(type.value_size()));
    EXPECT_EQ(c.numbers.size(), static_cast<size_t>(type.value_size()));
    for (const pb::EnumValueDescriptorProto& value : type.value()) {
      EXPECT_EQ(c.names.Find(value.number()), value.name());
      EXPECT_EQ(c.numbers.Find(value.name()), value.number());
    }
  }
  EXPECT_EQ(DataType_name.Find(7), std::nullopt);
  // Names are compared exactly, including upper and lower case.
  EXPECT_EQ(RequestorType_value.Find("jenkins"), std::nullopt);
}

// A number without a name prints in decimal with its sign, so a value received from a newer schema
// still gives readable text.
TEST(DataV1Enums, StringIsTheNameOrTheDecimalNumber) {
  EXPECT_EQ(String(InputValues), "InputValues");
  EXPECT_EQ(String(static_cast<DataType>(7)), "7");
  EXPECT_EQ(String(static_cast<DataType>(-1)), "-1");
  EXPECT_EQ(String(JENKINS), "JENKINS");
  EXPECT_EQ(String(BOM), "BOM");
}

TEST(DataV1Encoding, FieldsAreWrittenUnderTheirNumbersAndZeroValuesNotAtAll) {
  // Each case builds its message inside a function, called in the loop at the end, and names
  // itself in a failure.
  struct Case {
    const char* name;
    std::function<std::string()> encode;
    const char* hex;
  };
  const Case cases[] = {
      {"store request object id",
       [] {
         // The object id is field 4, so its key is 4 * 8 + 2 = 0x22, followed by the length 2 and
         // the letters "ab".
         PutWSDataReq m;
         m.set_objectid("ab");
         return Encode(m);
       },
       "22 02 61 62"},
      {"read request evaluate",
       [] {
         GetWSDataReq m;
         m.set_evaluate(true);
         return Encode(m);
       },
       "18 01"},
      {"set empty response",
       [] {
         // Calling mutable_response() is enough to make the field present: it is written with
         // length 0, while the unset response in the next case writes nothing.
         DeleteWSDataRes m;
         m.mutable_response();
         return Encode(m);
       },
       "0a 00"},
      {"unset response", [] { return Encode(DeleteWSDataRes()); }, ""},
      {"delete request audit details and account",
       [] {
         DeleteWSDataReq m;
         m.mutable_auditdatadetails();
         m.set_account("a");
         return Encode(m);
       },
       "1a 00 22 01 61"},
      {"read request audit details",
       [] {
         // The audit details have a different number in each request: 3 in the delete request (key
         // 1a), 4 in this one (key 22) and 5 in the store request (key 2a).
         GetWSDataReq m;
         m.mutable_auditdatadetails();
         return Encode(m);
       },
       "22 00"},
      {"store request audit details",
       [] {
         PutWSDataReq m;
         m.mutable_auditdatadetails();
         return Encode(m);
       },
       "2a 00"},
      {"response message",
       [] {
         ResponseMessage m;
         m.set_message("ok");
         // 200 does not fit the seven bits of one varint byte: the low bits 0x48 go first with the
         // continuation bit, giving c8, and the remaining 1 follows as 01.
         m.set_code(200);
         return Encode(m);
       },
       "0a 02 6f 6b 10 c8 01"},
      {"zero enumerations",
       [] {
         // Both names have the number 0, and a zero enumeration is not written even when it was
         // set explicitly.
         PutWSDataReq m;
         m.set_requestor(API);
         m.set_datatype(UNKNOWN);
         return Encode(m);
       },
       ""},
      {"appended to the given bytes",
       [] {
         ResponseMessage m;
         m.set_code(1);
         return *XXX_Marshal(&m, "AB", true);
       },
       "41 42 10 01"},
      {"nothing appended for an empty message",
       [] { return *XXX_Marshal(&ResponseMessage::default_instance(), "AB", false); }, "41 42"},
      {"a number outside the enumeration survives",
       [] {
         PutActivityFileReq m;
         // Key 0x18 is field 3 as a varint. The value 9 has no name in FileDataType, yet it is
         // kept as the field's value and written back.
         EXPECT_TRUE(XXX_Unmarshal(&m, Bytes({0x18, 0x09})).ok());
         EXPECT_EQ(GetType(&m), 9);
         return Encode(m);
       },
       "18 09"},
  };
  for (const Case& c : cases) EXPECT_EQ(Hex(c.encode()), c.hex) << c.name;
}

TEST(DataV1Decoding, MergesIntoTheMessageAndKeepsUnknownFields) {
  PutWSDataReq put;
  put.set_objectid("x");
  // Key 0x12 is field 2, the content, here "c". Decoding does not clear the message first, so the
  // object id set before remains.
  ASSERT_TRUE(XXX_Unmarshal(&put, Bytes({0x12, 0x01, 0x63})).ok());
  EXPECT_EQ(GetObjectID(&put), "x");
  EXPECT_EQ(GetContent(&put), "c");

  ResponseMessage response;
  // Key 0x38 is field 7, which ResponseMessage does not have. Its two bytes count towards the size
  // and are written back until Reset drops them.
  ASSERT_TRUE(XXX_Unmarshal(&response, Bytes({0x38, 0x01})).ok());
  EXPECT_EQ(XXX_Size(&response), 2);
  EXPECT_EQ(Hex(Encode(response)), "38 01");
  Reset(&response);
  EXPECT_EQ(XXX_Size(&response), 0);

  PutWSDataRes stored;
  ASSERT_TRUE(XXX_Unmarshal(&stored, Bytes({0x0a, 0x02, 0x38, 0x01})).ok());
  EXPECT_EQ(Hex(Encode(stored)), "0a 02 38 01");
  // Discarding reaches into nested messages: the unknown field inside the response goes, while the
  // response itself stays present with length 0.
  XXX_DiscardUnknown(&stored);
  EXPECT_EQ(Hex(Encode(stored)), "0a 00");

  ResponseMessage merged;
  merged.set_message("kept");
  ResponseMessage source;
  source.set_code(3);
  // The source's message text is empty and so counts as unset, which is why "kept" survives the
  // merge.
  XXX_Merge(&merged, source);
  EXPECT_EQ(String(&merged), "Message:\"kept\" Code:3 ");
}

TEST(DataV1Decoding, MalformedInputIsAnErrorAndChangesNothing) {
  PutWSDataRes stored;
  stored.set_objectid("x");
  // In order: a response that promises 5 bytes but has 1; a valid object id "y" followed by a
  // cut-off response; a varint key without its value; and a key with wire type 7, which does not
  // exist. The second shows that even fields decoded before the error must not reach the message.
  const std::string inputs[] = {Bytes({0x0a, 0x05, 0x61}), Bytes({0x12, 0x01, 0x79, 0x0a, 0x05}),
                                Bytes({0x08}), Bytes({0x0f})};
  for (const std::string& input : inputs) {
    base::Error error = XXX_Unmarshal(&stored, input);
    EXPECT_FALSE(error.ok()) << Hex(input);
    EXPECT_EQ(error.Message(),
              "cannot decode data.v1.PutWSDataRes: the bytes "
              "are not a valid encoding of it");
    // The bytes are still those of the object id "x", so the message can be used again after a
    // failed decode.
    EXPECT_EQ(Hex(Encode(stored)), "12 01 78") << Hex(input);
  }
}

TEST(DataV1Getters, NullMessagesYieldZeroValuesAndUnsetMessagesNull) {
  const GetWSDataReq* read = nullptr;
  EXPECT_EQ(GetObjectID(read), "");
  EXPECT_EQ(GetRequestor(read), API);
  EXPECT_FALSE(GetEvaluate(read));
  EXPECT_EQ(GetAuditDataDetails(read), nullptr);
  EXPECT_EQ(GetContent(static_cast<const FileContent*>(nullptr)), "");
  // Getters accept the null that another getter returns, so a chain through an absent message ends
  // in the zero value without checks between.
  EXPECT_EQ(GetCode(GetResponse(static_cast<const PutWSDataRes*>(nullptr))), 0);
  EXPECT_EQ(GetInputfile(static_cast<const PutActivityFileReq*>(nullptr)), nullptr);

  GetActivityFileRes file;
  // For a message field, null means unset; once it is set, the getter gives the address of the
  // stored message, even if that is empty.
  EXPECT_EQ(GetContent(&file), nullptr);
  EXPECT_EQ(GetResponse(&file), nullptr);
  file.mutable_response();
  file.mutable_content()->set_sha256sum("abc");
  EXPECT_EQ(GetResponse(&file), &file.response());
  EXPECT_EQ(GetSha256Sum(GetContent(&file)), "abc");

  PutActivityFileReq upload;
  upload.set_type(Readme);
  upload.mutable_userdatadetails()->set_owner("o");
  EXPECT_EQ(GetType(&upload), Readme);
  EXPECT_EQ(GetOwner(GetUserDataDetails(&upload)), "o");
  EXPECT_EQ(GetAccount(GetUserDataDetails(&upload)), "");
  // Texts are the stored ones, not copies.
  EXPECT_EQ(&GetOwner(GetUserDataDetails(&upload)), &upload.userdatadetails().owner());
}

TEST(DataV1Text, StringWritesTheSetFieldsInTheCompactForm) {
  struct Case {
    const char* name;
    std::function<std::string()> text;
    const char* want;
  };
  const Case cases[] = {
      {"one integer",
       [] {
         ResponseMessage m;
         m.set_code(200);
         return String(&m);
       },
       "Code:200 "},
      {"nothing set", [] { return String(&PutWSDataReq::default_instance()); }, ""},
      {"null", [] { return String(static_cast<const PutWSDataReq*>(nullptr)); }, "<nil>"},
      {"nested message",
       [] {
         // A nested message stands between "<" and ">" without a colon or line breaks, and the
         // space after its last field comes before the closing bracket.
         PutWSDataRes m;
         m.mutable_response()->set_message("ok");
         m.mutable_response()->set_code(200);
         m.set_objectid("x");
         return String(&m);
       },
       "Response:<Message:\"ok\" Code:200 > ObjectID:\"x\" "},
      {"set empty message",
       [] {
         DeleteWSDataRes m;
         m.mutable_response();
         return String(&m);
       },
       "Response:<> "},
      {"enumeration and boolean",
       [] {
         GetWSDataReq m;
         m.set_requestor(JENKINS);
         m.set_evaluate(true);
         return String(&m);
       },
       "Requestor:JENKINS Evaluate:true "},
      {"number outside the enumeration",
       [] {
         PutActivityFileReq m;
         m.set_type(static_cast<FileDataType>(9));
         return String(&m);
       },
       "Type:9 "},
      {"escaped text",
       [] {
         ResponseMessage m;
         // Quote, backslash, tab, newline and carriage return have short escapes. The other bytes
         // outside printable ASCII become three octal digits each, so the two-byte UTF-8 character
         // c3 a9 prints as \303\251.
         m.set_message(Bytes({'a', '"', 'b', '\\', '\t', '\n', '\r', 0x01, 0x7f, 0xc3, 0xa9}));
         return String(&m);
       },
       "Message:\"a\\\"b\\\\\\t\\n\\r\\001\\177\\303\\251\" "},
      {"bytes",
       [] {
         FileContent m;
         m.set_content(Bytes({0x00, 0xff, 'z'}));
         return String(&m);
       },
       "Content:\"\\000\\377z\" "},
      {"unknown fields after the known ones",
       [] {
         ResponseMessage m;
         EXPECT_TRUE(XXX_Unmarshal(&m, Bytes({0x10, 0x05, 0x38, 0x01})).ok());
         return String(&m);
       },
       "Code:5 7:1 "},
      {"unknown fields of every wire type",
       [] {
         UserData m;
         // Fields 3 to 6 are unknown to UserData and print by wire type: 1d is a 32-bit value and
         // 21 a 64-bit one, both little-endian and shown in hexadecimal; 2a is two bytes of quoted
         // text; 33 opens group 6, which holds field 1 and is closed by 34.
         EXPECT_TRUE(XXX_Unmarshal(
                         &m, Bytes({0x1d, 0x2a, 0,    0,    0,    0x21, 1,    0,    0,    0,   0, 0,
                                    0,    0x80, 0x2a, 0x02, 0x0a, 0x22, 0x33, 0x08, 0x01, 0x34}))
                         .ok());
         return String(&m);
       },
       "3:0x0000002a 4:0x8000000000000001 5:\"\\n\\\"\" 6:<1:1 > "},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text(), c.want) << c.name;
}

}  // namespace
}  // namespace data::v1
