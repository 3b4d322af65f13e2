#pragma once
// The built-in endpoint table in its compiled form. The build writes the unit that defines these
// arrays (defaults.cc in the build tree) from data/endpoints.json with tools/endpoints_table.
//
// Every array is constant-initialised and holds no pointer: a text is an offset into the one
// character pool and a run of entries is an index range into another array, so the table costs
// the plug-in no load-time relocation and start-up nothing. Within a partition the regions and
// the services, and within a service the endpoint keys, are sorted in ascending byte order, so
// they can be searched by halving.
#include <cstdint>
#include <span>
#include <string_view>

namespace objectstorage::endpoints::defaults {

// A text of the pool.
struct Text {
  std::uint32_t offset;
  std::uint32_t size;
};

// A run of entries of one array: [first, first + count).
struct Run {
  std::uint32_t first;
  std::uint32_t count;
};

// The three states of a boolean that may be unset, as the endpoint model keeps them.
inline constexpr std::int8_t kUnset = 0;
inline constexpr std::int8_t kFalse = 1;
inline constexpr std::int8_t kTrue = 2;

// One endpoint record. Record 0 of kRecords is the empty record.
struct EndpointRecord {
  Text hostname;
  Run protocols;  // into kTextItems
  Text credential_scope_region;
  Text credential_scope_service;
  std::int8_t has_dual_stack;
  Text dual_stack_hostname;
  Run signature_versions;  // into kTextItems
  Text ssl_common_name;
};

struct EndpointEntry {
  Text key;
  std::uint32_t record;  // into kRecords
};

struct ServiceEntry {
  Text id;
  Text partition_endpoint;
  std::int8_t is_regionalized;
  std::uint32_t defaults;  // into kRecords
  Run endpoints;           // into kEndpoints
};

struct RegionEntry {
  Text id;
  Text description;
};

struct PartitionEntry {
  Text id;
  Text name;
  Text dns_suffix;
  Text region_regex;
  std::uint32_t defaults;  // into kRecords
  Run regions;             // into kRegions
  Run services;            // into kServices
};

struct Sizes {
  std::uint32_t pool;
  std::uint32_t text_items;
  std::uint32_t records;
  std::uint32_t endpoints;
  std::uint32_t services;
  std::uint32_t regions;
  std::uint32_t partitions;
};

// The table has a section of its own, which the linker places after the program's other constant
// data: linking it in moves none of the data that every start reads.
[[gnu::section("objectstorage_endpoints")]] extern const char kPool[];
[[gnu::section("objectstorage_endpoints")]] extern const Text kTextItems[];
[[gnu::section("objectstorage_endpoints")]] extern const EndpointRecord kRecords[];
[[gnu::section("objectstorage_endpoints")]] extern const EndpointEntry kEndpoints[];
[[gnu::section("objectstorage_endpoints")]] extern const ServiceEntry kServices[];
[[gnu::section("objectstorage_endpoints")]] extern const RegionEntry kRegions[];
// In table order.
[[gnu::section("objectstorage_endpoints")]] extern const PartitionEntry kPartitions[];
[[gnu::section("objectstorage_endpoints")]] extern const Sizes kSizes;

inline std::string_view TextOf(Text text) { return {kPool + text.offset, text.size}; }

inline std::span<const Text> TextItems(Run run) { return {kTextItems + run.first, run.count}; }
inline std::span<const EndpointEntry> Endpoints(Run run) {
  return {kEndpoints + run.first, run.count};
}
inline std::span<const ServiceEntry> Services(Run run) {
  return {kServices + run.first, run.count};
}
inline std::span<const RegionEntry> Regions(Run run) { return {kRegions + run.first, run.count}; }
inline std::span<const PartitionEntry> Partitions() { return {kPartitions, kSizes.partitions}; }
inline const EndpointRecord& Record(std::uint32_t index) { return kRecords[index]; }

}  // namespace objectstorage::endpoints::defaults
