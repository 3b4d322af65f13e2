// The data.v1 messages read from any bytes, once for every field layout of the message set: a
// decoding never crashes, and what decodes re-encodes to bytes that decode to the same message.
#include <google/protobuf/stubs/logging.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "check.h"
#include "serverlibs/proto/data/dataservice_ops.h"

namespace {

template <data::v1::Message M>
void CheckRoundTrip(std::string_view bytes) {
  M message;
  if (!data::v1::XXX_Unmarshal(&message, bytes).ok()) {
    fuzz::Check(data::v1::XXX_Size(&message) == 0, "a failed decoding changes nothing");
    return;
  }
  base::Result<std::string> encoded = data::v1::XXX_Marshal(&message, "", true);
  fuzz::Check(encoded.ok(), "a decoded message encodes");
  fuzz::Check(static_cast<size_t>(data::v1::XXX_Size(&message)) == encoded->size(),
              "the size is the length of the encoding");
  M again;
  fuzz::Check(data::v1::XXX_Unmarshal(&again, *encoded).ok(), "an encoding decodes");
  base::Result<std::string> reencoded = data::v1::XXX_Marshal(&again, "", true);
  fuzz::Check(*reencoded == *encoded, "an encoding decodes to the same message");
  fuzz::Check(data::v1::String(&again) == data::v1::String(&message),
              "an encoding decodes to the same text");
  data::v1::XXX_DiscardUnknown(&again);
  fuzz::Check(data::v1::XXX_Size(&again) <= data::v1::XXX_Size(&message),
              "dropping unknown fields adds nothing");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Texts that are not UTF-8 fail to decode, and the runtime logs each one.
  google::protobuf::SetLogHandler(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);
  CheckRoundTrip<data::v1::PutActivityFileReq>(bytes);
  CheckRoundTrip<data::v1::PutWSDataReq>(bytes);
  CheckRoundTrip<data::v1::GetWSDataReq>(bytes);
  CheckRoundTrip<data::v1::DeleteWSDataReq>(bytes);
  CheckRoundTrip<data::v1::GetWSTemplateFileRes>(bytes);
  CheckRoundTrip<data::v1::PutWSDataRes>(bytes);
  CheckRoundTrip<data::v1::GetWSDataRes>(bytes);
  CheckRoundTrip<data::v1::DeleteWSDataRes>(bytes);
  CheckRoundTrip<data::v1::AuditData>(bytes);
  CheckRoundTrip<data::v1::UserData>(bytes);
  CheckRoundTrip<data::v1::FileContent>(bytes);
  CheckRoundTrip<data::v1::ResponseMessage>(bytes);
  return 0;
}
