/*
 * Serves the system's random bytes through the reader interface, behind one process-wide pointer
 * that can be swapped.
 */
#include "objectstorage/private/protocol/random_source.h"

#include "base/memory/no_destructor.h"
#include "base/process/random.h"

namespace objectstorage::protocol {

sdkio::ReadResult SecureRandomReader::Read(std::span<char> buffer) {
  base::RandomBytes(reinterpret_cast<unsigned char*>(buffer.data()), buffer.size());
  return {buffer.size(), nullptr};
}

std::shared_ptr<sdkio::Reader>& RandReader() {
  // Created on the first call and never destroyed, so it stays usable during exit.
  static base::NoDestructor<std::shared_ptr<sdkio::Reader>> reader(
      std::make_shared<SecureRandomReader>());
  return *reader;
}

}  // namespace objectstorage::protocol
