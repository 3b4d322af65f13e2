#pragma once
// The rules that decide which headers a signature covers and which move into the query when a
// request is presigned. A rule is asked of a header name in the form the header collection holds
// it (canonical form for headers set through its operations).
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace objectstorage::v4 {

class rule {
 public:
  virtual ~rule() = default;
  virtual bool IsValid(std::string_view value) const = 0;
};

using RulePtr = std::shared_ptr<const rule>;

// Valid as soon as one member is, members asked in order; an empty list is never valid.
class rules final : public rule {
 public:
  explicit rules(std::vector<RulePtr> members) : members_(std::move(members)) {}
  bool IsValid(std::string_view value) const override;

 private:
  std::vector<RulePtr> members_;
};

// Invalid as soon as one member is, members asked in order; an empty list is valid.
class inclusiveRules final : public rule {
 public:
  explicit inclusiveRules(std::vector<RulePtr> members) : members_(std::move(members)) {}
  bool IsValid(std::string_view value) const override;

 private:
  std::vector<RulePtr> members_;
};

// Membership, compared exactly (case included).
class mapRule final : public rule {
 public:
  explicit mapRule(std::set<std::string, std::less<>> names) : names_(std::move(names)) {}
  bool IsValid(std::string_view value) const override;

 private:
  std::set<std::string, std::less<>> names_;
};

class whitelist final : public rule {
 public:
  explicit whitelist(RulePtr r) : rule_(std::move(r)) {}
  bool IsValid(std::string_view value) const override { return rule_->IsValid(value); }

 private:
  RulePtr rule_;
};

class blacklist final : public rule {
 public:
  explicit blacklist(RulePtr r) : rule_(std::move(r)) {}
  bool IsValid(std::string_view value) const override { return !rule_->IsValid(value); }

 private:
  RulePtr rule_;
};

// The value begins with one of the prefixes, compared without regard to case over the prefix's
// length; a value shorter than a prefix does not match it. (The prefixes are ASCII, and none of
// their letters has a case partner outside ASCII, so ASCII folding is the whole folding.)
class patterns final : public rule {
 public:
  explicit patterns(std::vector<std::string> prefixes) : prefixes_(std::move(prefixes)) {}
  bool IsValid(std::string_view value) const override;

 private:
  std::vector<std::string> prefixes_;
};

// Every header but Authorization, User-Agent and X-Amzn-Trace-Id is signed.
const rule& ignoredHeaders();
// Headers that stay headers when presigning: the fixed list, and any X-Amz-Meta- header.
const rule& pinnedHeaders();
// Headers that move into the query when presigning: X-Amz- headers that are not pinned.
const rule& allowedQueryHoisting();

}  // namespace objectstorage::v4
