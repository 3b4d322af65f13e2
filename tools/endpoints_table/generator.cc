#include "generator.h"

#include <re2/re2.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace endpoints_table {
namespace {

using Json = nlohmann::ordered_json;

// ---------------------------------------------------------------------------------------------
// Reading: a document whose objects repeat no key, or the place where it stops being JSON.

// A JSON pointer ("/partitions/0/services/s3"); the whole document is "/".
std::string PathText(const std::vector<std::string>& segments) {
  if (segments.empty()) return "/";
  std::string out;
  for (const std::string& segment : segments) {
    out += '/';
    for (char c : segment) {
      if (c == '~') {
        out += "~0";
      } else if (c == '/') {
        out += "~1";
      } else {
        out += c;
      }
    }
  }
  return out;
}

std::string Quote(std::string_view text) { return Json(std::string(text)).dump(); }

class DocumentReader final : public nlohmann::json_sax<Json> {
 public:
  explicit DocumentReader(std::string_view text) : text_(text) {}

  Json& document() { return root_; }
  const std::string& fault() const { return fault_; }

  bool null() override { return Put(Json(nullptr)) != nullptr; }
  bool boolean(bool value) override { return Put(Json(value)) != nullptr; }
  bool number_integer(number_integer_t value) override { return Put(Json(value)) != nullptr; }
  bool number_unsigned(number_unsigned_t value) override { return Put(Json(value)) != nullptr; }
  bool number_float(number_float_t value, const string_t&) override {
    return Put(Json(value)) != nullptr;
  }
  bool string(string_t& value) override { return Put(Json(std::move(value))) != nullptr; }
  bool binary(binary_t&) override { return false; }  // never produced by the text reader
  bool start_object(std::size_t) override { return Open(Json::object()); }
  bool start_array(std::size_t) override { return Open(Json::array()); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(string_t& key) override {
    Frame& frame = frames_.back();
    if (!frame.keys.insert(key).second) {
      fault_ = ": " + PathText(Segments()) + ": duplicate key " + Quote(key);
      return false;
    }
    frame.key = key;
    return true;
  }

  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& error) override {
    // The reader's text reads "[json.exception.parse_error.101] parse error at line 1, column
    // 2: syntax error while parsing value - ..."; keep what follows the position.
    std::string what = error.what();
    std::size_t column = what.find("column ");
    std::size_t colon = column == std::string::npos ? column : what.find(": ", column);
    std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
    std::size_t line = 1, line_start = 0;
    std::size_t end = std::min(position, text_.size());
    for (std::size_t i = 0; i < end; ++i) {
      if (text_[i] == '\n') {
        ++line;
        line_start = i + 1;
      }
    }
    std::size_t column_number = end - line_start + (position > text_.size() ? 1 : 0);
    if (column_number == 0) column_number = 1;
    fault_ = ":" + std::to_string(line) + ":" + std::to_string(column_number) +
             ": malformed JSON: " + reason;
    return false;
  }

 private:
  struct Frame {
    Json* value;
    std::string segment;  // how the parent reaches this value
    std::string key;      // objects: the key whose value comes next
    std::set<std::string> keys;
  };

  std::vector<std::string> Segments() const {
    std::vector<std::string> out;
    for (std::size_t i = 1; i < frames_.size(); ++i) out.push_back(frames_[i].segment);
    return out;
  }

  // Puts a value where the document expects the next one; returns where it went.
  Json* Put(Json value) {
    if (frames_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& parent = *frames_.back().value;
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    Json& slot = parent[frames_.back().key];
    slot = std::move(value);
    return &slot;
  }

  bool Open(Json container) {
    std::string segment;
    if (!frames_.empty()) {
      const Frame& parent = frames_.back();
      segment = parent.value->is_array() ? std::to_string(parent.value->size()) : parent.key;
    }
    Json* slot = Put(std::move(container));
    frames_.push_back(Frame{slot, std::move(segment), {}, {}});
    return true;
  }

  bool Close() {
    frames_.pop_back();
    return true;
  }

  std::string_view text_;
  Json root_;
  std::vector<Frame> frames_;
  std::string fault_;
};

// ---------------------------------------------------------------------------------------------
// The table as the data file describes it.

struct Record {
  std::string hostname;
  std::vector<std::string> protocols;
  std::string scope_region;
  std::string scope_service;
  std::int8_t has_dual_stack = 0;
  std::string dual_stack_hostname;
  std::vector<std::string> signature_versions;
  std::string ssl_common_name;

  auto operator<=>(const Record&) const = default;
};

struct Service {
  std::string id;
  std::string partition_endpoint;
  std::int8_t is_regionalized = 0;
  Record defaults;
  std::vector<std::pair<std::string, Record>> endpoints;
};

struct Region {
  std::string id;
  std::string description;
};

struct Partition {
  std::string id;
  std::string name;
  std::string dns_suffix;
  std::string region_regex;
  Record defaults;
  std::vector<Region> regions;
  std::vector<Service> services;
};

// ---------------------------------------------------------------------------------------------
// Checking: every value of the file has a known key and the kind that key takes.

bool IsLinkLocal(std::string_view host) {
  // 169.254.0.0/16 in dotted-decimal form.
  constexpr std::string_view kPrefix = "169.254.";
  if (host.substr(0, kPrefix.size()) != kPrefix) return false;
  std::string_view rest = host.substr(kPrefix.size());
  int parts = 0;
  while (true) {
    std::size_t dot = rest.find('.');
    std::string_view part = rest.substr(0, dot);
    if (part.empty() || part.size() > 3 ||
        !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        std::stoi(std::string(part)) > 255) {
      return false;
    }
    ++parts;
    if (dot == std::string_view::npos) break;
    rest = rest.substr(dot + 1);
  }
  return parts == 2;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// A name this source may carry: under the reserved domains, the loopback name or a link-local
// address, with an optional port or path.
bool IsReservedName(std::string_view name) {
  std::string_view host = name.substr(0, name.find('/'));
  std::size_t colon = host.rfind(':');
  if (colon != std::string_view::npos) {
    std::string_view port = host.substr(colon + 1);
    if (port.empty() ||
        !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return false;
    }
    host = host.substr(0, colon);
  }
  std::string lower(host);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == "localhost" || (EndsWith(lower, ".example") && lower.size() > 8) ||
         (EndsWith(lower, ".test") && lower.size() > 5) || IsLinkLocal(lower);
}

class Checker {
 public:
  const std::string& fault() const { return fault_; }
  bool failed() const { return !fault_.empty(); }

  void Fail(std::string fault) {
    if (fault_.empty()) fault_ = ": " + PathText(path_) + ": " + std::move(fault);
  }

  // Walks into `key` of the current object for the duration of `walk`.
  template <class F>
  bool At(std::string_view key, F&& walk) {
    path_.emplace_back(key);
    bool ok = walk();
    path_.pop_back();
    return ok;
  }

  bool Object(const Json& value, std::string_view what) {
    if (value.is_object()) return true;
    Fail(std::string(what) + " must be an object");
    return false;
  }

  // Fails on the first key of `object` that is not in `known`.
  bool KnownKeys(const Json& object, std::initializer_list<std::string_view> known) {
    for (auto it = object.begin(); it != object.end(); ++it) {
      if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
        Fail("unknown key " + Quote(it.key()));
        return false;
      }
    }
    return true;
  }

  bool Text(const Json& object, std::string_view key, std::string& out) {
    auto it = object.find(std::string(key));
    if (it == object.end()) return true;
    return At(key, [&] {
      if (!it->is_string()) {
        Fail("must be a text");
        return false;
      }
      out = it->get<std::string>();
      return true;
    });
  }

  bool RequiredText(const Json& object, std::string_view key, std::string& out) {
    if (!object.contains(std::string(key))) {
      Fail("missing key " + Quote(key));
      return false;
    }
    if (!Text(object, key, out)) return false;
    if (out.empty()) {
      At(key, [&] {
        Fail("must not be empty");
        return false;
      });
      return false;
    }
    return true;
  }

  bool Texts(const Json& object, std::string_view key, std::vector<std::string>& out) {
    auto it = object.find(std::string(key));
    if (it == object.end()) return true;
    return At(key, [&] {
      if (!it->is_array() ||
          !std::all_of(it->begin(), it->end(), [](const Json& v) { return v.is_string(); })) {
        Fail("must be a list of texts");
        return false;
      }
      for (const Json& v : *it) out.push_back(v.get<std::string>());
      return true;
    });
  }

  bool Boolean(const Json& object, std::string_view key, std::int8_t& out) {
    auto it = object.find(std::string(key));
    if (it == object.end()) return true;
    return At(key, [&] {
      if (!it->is_boolean()) {
        Fail("must be true or false");
        return false;
      }
      out = it->get<bool>() ? 2 : 1;
      return true;
    });
  }

  // A host template: only the three placeholders, and a reserved name once they are filled
  // (the DNS suffix with the partition's own).
  bool Host(std::string_view key, const std::string& value, const std::string& dns_suffix) {
    return At(key, [&] {
      std::string filled;
      for (std::size_t i = 0; i < value.size();) {
        if (value[i] == '}') {
          Fail("unmatched \"}\" in " + Quote(value));
          return false;
        }
        if (value[i] != '{') {
          filled += value[i++];
          continue;
        }
        std::size_t close = value.find('}', i);
        if (close == std::string::npos) {
          Fail("unmatched \"{\" in " + Quote(value));
          return false;
        }
        std::string name = value.substr(i, close + 1 - i);
        if (name == "{service}") {
          filled += "service";
        } else if (name == "{region}") {
          filled += "region";
        } else if (name == "{dnsSuffix}") {
          filled += dns_suffix;
        } else {
          Fail("placeholder " + Quote(name) + " is none of {service}, {region}, {dnsSuffix}");
          return false;
        }
        i = close + 1;
      }
      if (!value.empty() && !IsReservedName(filled)) {
        Fail("host " + Quote(value) +
             " is outside the reserved names (.example, .test, localhost, 169.254.0.0/16)");
        return false;
      }
      return true;
    });
  }

  bool EndpointRecord(const Json& value, const std::string& dns_suffix, Record& out) {
    if (!Object(value, "an endpoint record") ||
        !KnownKeys(value, {"hostname", "protocols", "credentialScope", "hasDualStack",
                           "dualStackHostname", "signatureVersions", "sslCommonName"}) ||
        !Text(value, "hostname", out.hostname) || !Texts(value, "protocols", out.protocols) ||
        !Boolean(value, "hasDualStack", out.has_dual_stack) ||
        !Text(value, "dualStackHostname", out.dual_stack_hostname) ||
        !Texts(value, "signatureVersions", out.signature_versions) ||
        !Text(value, "sslCommonName", out.ssl_common_name) ||
        !Host("hostname", out.hostname, dns_suffix) ||
        !Host("dualStackHostname", out.dual_stack_hostname, dns_suffix) ||
        !Host("sslCommonName", out.ssl_common_name, dns_suffix)) {
      return false;
    }
    auto scope = value.find("credentialScope");
    if (scope == value.end()) return true;
    return At("credentialScope", [&] {
      return Object(*scope, "a credential scope") && KnownKeys(*scope, {"region", "service"}) &&
             Text(*scope, "region", out.scope_region) && Text(*scope, "service", out.scope_service);
    });
  }

  bool OptionalRecord(const Json& object, const std::string& dns_suffix, Record& out) {
    auto it = object.find("defaults");
    if (it == object.end()) return true;
    return At("defaults", [&] { return EndpointRecord(*it, dns_suffix, out); });
  }

  bool ServiceValue(const Json& value, const std::string& dns_suffix, Service& out) {
    if (!Object(value, "a service") ||
        !KnownKeys(value, {"partitionEndpoint", "isRegionalized", "defaults", "endpoints"}) ||
        !Text(value, "partitionEndpoint", out.partition_endpoint) ||
        !Boolean(value, "isRegionalized", out.is_regionalized) ||
        !OptionalRecord(value, dns_suffix, out.defaults)) {
      return false;
    }
    auto endpoints = value.find("endpoints");
    if (endpoints == value.end() || !endpoints->is_object() || endpoints->empty()) {
      Fail("a service needs an object \"endpoints\" with at least one key");
      return false;
    }
    return At("endpoints", [&] {
      for (auto it = endpoints->begin(); it != endpoints->end(); ++it) {
        Record record;
        if (!At(it.key(), [&] { return EndpointRecord(it.value(), dns_suffix, record); })) {
          return false;
        }
        out.endpoints.emplace_back(it.key(), std::move(record));
      }
      return true;
    });
  }

  bool PartitionValue(const Json& value, Partition& out) {
    if (!Object(value, "a partition") ||
        !KnownKeys(value, {"partition", "partitionName", "dnsSuffix", "regionRegex", "defaults",
                           "regions", "services"}) ||
        !RequiredText(value, "partition", out.id) || !Text(value, "partitionName", out.name) ||
        !RequiredText(value, "dnsSuffix", out.dns_suffix) ||
        !RequiredText(value, "regionRegex", out.region_regex)) {
      return false;
    }
    bool suffix_ok = At("dnsSuffix", [&] {
      if (IsReservedName(out.dns_suffix)) return true;
      Fail("DNS suffix " + Quote(out.dns_suffix) +
           " is outside the reserved names (.example, .test)");
      return false;
    });
    if (!suffix_ok) return false;
    bool regex_ok = At("regionRegex", [&] {
      RE2 compiled(out.region_regex, RE2::Quiet);
      if (compiled.ok()) return true;
      Fail("the expression does not compile: " + compiled.error());
      return false;
    });
    if (!regex_ok || !OptionalRecord(value, out.dns_suffix, out.defaults)) return false;

    auto regions = value.find("regions");
    if (regions != value.end()) {
      bool ok = At("regions", [&] {
        if (!Object(*regions, "the regions")) return false;
        for (auto it = regions->begin(); it != regions->end(); ++it) {
          Region region{it.key(), {}};
          bool region_ok = At(it.key(), [&] {
            return Object(it.value(), "a region") && KnownKeys(it.value(), {"description"}) &&
                   Text(it.value(), "description", region.description);
          });
          if (!region_ok) return false;
          out.regions.push_back(std::move(region));
        }
        return true;
      });
      if (!ok) return false;
    }

    auto services = value.find("services");
    if (services == value.end()) return true;
    return At("services", [&] {
      if (!Object(*services, "the services")) return false;
      for (auto it = services->begin(); it != services->end(); ++it) {
        Service service;
        service.id = it.key();
        if (!At(it.key(), [&] { return ServiceValue(it.value(), out.dns_suffix, service); })) {
          return false;
        }
        out.services.push_back(std::move(service));
      }
      return true;
    });
  }

  bool Table(const Json& document, std::vector<Partition>& out) {
    if (!Object(document, "the document") || !KnownKeys(document, {"partitions"})) return false;
    auto partitions = document.find("partitions");
    if (partitions == document.end() || !partitions->is_array() || partitions->empty()) {
      Fail("the document needs a non-empty list \"partitions\"");
      return false;
    }
    return At("partitions", [&] {
      std::set<std::string> ids;
      for (std::size_t i = 0; i < partitions->size(); ++i) {
        Partition partition;
        bool ok = At(std::to_string(i), [&] {
          if (!PartitionValue((*partitions)[i], partition)) return false;
          if (ids.insert(partition.id).second) return true;
          At("partition", [&] {
            Fail("duplicate partition " + Quote(partition.id));
            return false;
          });
          return false;
        });
        if (!ok) return false;
        out.push_back(std::move(partition));
      }
      return true;
    });
  }

 private:
  std::vector<std::string> path_;
  std::string fault_;
};

// ---------------------------------------------------------------------------------------------
// Writing the unit.

struct TextRef {
  std::size_t offset = 0;
  std::size_t size = 0;
};

class UnitWriter {
 public:
  explicit UnitWriter(std::string_view file) : file_(file) {
    RecordOf(Record{});  // record 0: the empty record
  }

  void Add(std::vector<Partition> partitions) {
    for (Partition& partition : partitions) {
      std::sort(partition.regions.begin(), partition.regions.end(),
                [](const Region& a, const Region& b) { return a.id < b.id; });
      std::sort(partition.services.begin(), partition.services.end(),
                [](const Service& a, const Service& b) { return a.id < b.id; });
      // Texts enter the pool in the order of the fields, so the unit is the same from any compiler.
      std::string entry = "{" + TextOf(partition.id);
      entry += ", " + TextOf(partition.name);
      entry += ", " + TextOf(partition.dns_suffix);
      entry += ", " + TextOf(partition.region_regex);
      entry += ", " + std::to_string(RecordOf(partition.defaults));
      entry += ", " + Run(regions_.size(), partition.regions.size());
      entry += ", " + Run(services_.size(), partition.services.size()) + "},  // " + partition.id;
      partitions_.push_back(std::move(entry));
      for (const Region& region : partition.regions) {
        std::string entry = "{" + TextOf(region.id);
        regions_.push_back(entry + ", " + TextOf(region.description) + "},");
      }
      for (Service& service : partition.services) {
        std::sort(service.endpoints.begin(), service.endpoints.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string entry = "{" + TextOf(service.id);
        entry += ", " + TextOf(service.partition_endpoint);
        entry += ", " + std::to_string(service.is_regionalized);
        entry += ", " + std::to_string(RecordOf(service.defaults));
        services_.push_back(entry + ", " + Run(endpoints_.size(), service.endpoints.size()) + "},");
        for (const auto& [key, record] : service.endpoints) {
          std::string endpoint = "{" + TextOf(key);
          endpoints_.push_back(endpoint + ", " + std::to_string(RecordOf(record)) + "},");
        }
      }
    }
  }

  std::string Unit() const {
    std::string out;
    out += "// Generated by tools/endpoints_table from " + FileName() + "; do not edit.\n";
    out += "#include \"objectstorage/arvex/endpoints/defaults.h\"\n\n";
    out += "namespace objectstorage::endpoints::defaults {\n\n// clang-format off\n";
    out += "constinit const char kPool[] =\n";
    for (std::size_t i = 0; i < pool_.size() || i == 0; i += 80) {
      out +=
          "    \"" + Escape(std::string_view(pool_).substr(std::min(i, pool_.size()), 80)) + "\"\n";
    }
    out += ";\n";
    std::vector<std::string> items;
    for (const TextRef& t : text_items_) items.push_back(Pair(t.offset, t.size) + ",");
    out += Array("Text", "kTextItems", items, "{0, 0},");
    out += Array("EndpointRecord", "kRecords", records_, "");
    out += Array("EndpointEntry", "kEndpoints", endpoints_, "{{0, 0}, 0},");
    out += Array("ServiceEntry", "kServices", services_, "{{0, 0}, {0, 0}, 0, 0, {0, 0}},");
    out += Array("RegionEntry", "kRegions", regions_, "{{0, 0}, {0, 0}},");
    out += Array("PartitionEntry", "kPartitions", partitions_, "");
    out += "constinit const Sizes kSizes = {" + std::to_string(pool_.size()) + ", " +
           std::to_string(text_items_.size()) + ", " + std::to_string(records_.size()) + ", " +
           std::to_string(endpoints_.size()) + ", " + std::to_string(services_.size()) + ", " +
           std::to_string(regions_.size()) + ", " + std::to_string(partitions_.size()) + "};\n";
    out += "// clang-format on\n\n}  // namespace objectstorage::endpoints::defaults\n";
    return out;
  }

 private:
  static std::string Pair(std::size_t a, std::size_t b) {
    return "{" + std::to_string(a) + ", " + std::to_string(b) + "}";
  }
  static std::string Run(std::size_t first, std::size_t count) { return Pair(first, count); }

  static std::string Escape(std::string_view text) {
    static const char kOctal[] = "01234567";
    std::string out;
    for (char c : text) {
      auto u = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        out += '\\';
        out += c;
      } else if (u < 0x20 || u >= 0x7f) {
        out += '\\';
        out += kOctal[(u >> 6) & 7];
        out += kOctal[(u >> 3) & 7];
        out += kOctal[u & 7];
      } else {
        out += c;
      }
    }
    return out;
  }

  static std::string Array(std::string_view type, std::string_view name,
                           const std::vector<std::string>& entries, std::string_view filler) {
    std::string out = "constinit const " + std::string(type) + " " + std::string(name) + "[] = {\n";
    for (const std::string& e : entries) out += "    " + e + "\n";
    // A C++ array has at least one element; the size in kSizes stays 0.
    if (entries.empty()) out += "    " + std::string(filler) + "\n";
    return out + "};\n";
  }

  std::string FileName() const {
    std::size_t slash = file_.rfind('/');
    return std::string(slash == std::string_view::npos ? file_ : file_.substr(slash + 1));
  }

  // Texts share the pool: one already there (also inside a longer one) is not added again.
  std::string TextOf(const std::string& text) {
    TextRef ref = Intern(text);
    return Pair(ref.offset, ref.size);
  }
  TextRef Intern(const std::string& text) {
    if (text.empty()) return {};
    std::size_t at = pool_.find(text);
    if (at == std::string::npos) {
      at = pool_.size();
      pool_ += text;
    }
    return {at, text.size()};
  }

  std::string List(const std::vector<std::string>& texts) {
    if (texts.empty()) return Run(0, 0);
    auto found = list_index_.find(texts);
    if (found != list_index_.end()) return found->second;
    std::string run = Run(text_items_.size(), texts.size());
    for (const std::string& t : texts) text_items_.push_back(Intern(t));
    list_index_[texts] = run;
    return run;
  }

  std::size_t RecordOf(const Record& record) {
    auto found = record_index_.find(record);
    if (found != record_index_.end()) return found->second;
    records_.push_back(RecordText(record));
    record_index_[record] = records_.size() - 1;
    return records_.size() - 1;
  }

  std::string RecordText(const Record& r) {
    std::string out = "{" + TextOf(r.hostname);
    out += ", " + List(r.protocols);
    out += ", " + TextOf(r.scope_region);
    out += ", " + TextOf(r.scope_service);
    out += ", " + std::to_string(r.has_dual_stack);
    out += ", " + TextOf(r.dual_stack_hostname);
    out += ", " + List(r.signature_versions);
    out += ", " + TextOf(r.ssl_common_name);
    return out + "},";
  }

  std::string_view file_;
  std::string pool_;
  std::vector<TextRef> text_items_;
  std::map<std::vector<std::string>, std::string> list_index_;
  std::vector<std::string> records_;  // as written
  std::map<Record, std::size_t> record_index_;
  std::vector<std::string> endpoints_, services_, regions_, partitions_;
};

}  // namespace

Output Generate(std::string_view text, std::string_view file) {
  DocumentReader reader(text);
  bool parsed = Json::sax_parse(text, &reader);
  if (!parsed) return {{}, std::string(file) + reader.fault()};
  Checker checker;
  std::vector<Partition> partitions;
  if (!checker.Table(reader.document(), partitions)) {
    return {{}, std::string(file) + checker.fault()};
  }
  UnitWriter writer(file);
  writer.Add(std::move(partitions));
  return {writer.Unit(), {}};
}

}  // namespace endpoints_table
