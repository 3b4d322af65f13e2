/*
 * Decides by header name what a signature covers and what a presigned URL carries in its query.
 * Small rules answer yes or no for a name and are nested into the sets at the end. The pinned set
 * is one shared object: it serves on its own and, negated, inside the hoisting rule, so a name
 * added to it also stops being hoisted.
 */
#include "objectstorage/arvex/signer/v4/header_rules.h"

#include "base/memory/no_destructor.h"
#include "base/strings/ascii.h"

namespace objectstorage::v4 {

bool rules::IsValid(std::string_view value) const {
  for (const RulePtr& r : members_) {
    if (r->IsValid(value)) return true;
  }
  return false;
}

bool inclusiveRules::IsValid(std::string_view value) const {
  for (const RulePtr& r : members_) {
    if (!r->IsValid(value)) return false;
  }
  return true;
}

// The set's transparent comparison lets it search by string view without making a string.
bool mapRule::IsValid(std::string_view value) const { return names_.contains(value); }

bool patterns::IsValid(std::string_view value) const {
  for (const std::string& prefix : prefixes_) {
    if (value.size() < prefix.size()) continue;
    // Both sides are folded, so x-amz-meta-a matches X-Amz-Meta- just as X-Amz-Meta-a does.
    if (base::AsciiLower(value.substr(0, prefix.size())) == base::AsciiLower(prefix)) return true;
  }
  return false;
}

namespace {

// The sets are made on first use and live as long as the process.
const std::shared_ptr<const rule>& PinnedRule() {
  // clang-format off
  static const base::NoDestructor<std::shared_ptr<const rule>> pinned(std::make_shared<rules>(std::vector<RulePtr>{
      std::make_shared<whitelist>(std::make_shared<mapRule>(std::set<std::string, std::less<>>{
          "Cache-Control",
          "Content-Disposition",
          "Content-Encoding",
          "Content-Language",
          "Content-Md5",
          "Content-Type",
          "Expires",
          "If-Match",
          "If-Modified-Since",
          "If-None-Match",
          "If-Unmodified-Since",
          "Range",
          "X-Amz-Acl",
          "X-Amz-Copy-Source",
          "X-Amz-Copy-Source-If-Match",
          "X-Amz-Copy-Source-If-Modified-Since",
          "X-Amz-Copy-Source-If-None-Match",
          "X-Amz-Copy-Source-If-Unmodified-Since",
          "X-Amz-Copy-Source-Range",
          "X-Amz-Copy-Source-Server-Side-Encryption-Customer-Algorithm",
          "X-Amz-Copy-Source-Server-Side-Encryption-Customer-Key",
          "X-Amz-Copy-Source-Server-Side-Encryption-Customer-Key-Md5",
          // Written so, with a lower-case c: the canonical form of the header does not match it.
          "X-Amz-Grant-Full-control",
          "X-Amz-Grant-Read",
          "X-Amz-Grant-Read-Acp",
          "X-Amz-Grant-Write",
          "X-Amz-Grant-Write-Acp",
          "X-Amz-Metadata-Directive",
          "X-Amz-Mfa",
          "X-Amz-Request-Payer",
          "X-Amz-Server-Side-Encryption",
          "X-Amz-Server-Side-Encryption-Arvex-Kms-Key-Id",
          "X-Amz-Server-Side-Encryption-Customer-Algorithm",
          "X-Amz-Server-Side-Encryption-Customer-Key",
          "X-Amz-Server-Side-Encryption-Customer-Key-Md5",
          "X-Amz-Storage-Class",
          "X-Amz-Tagging",
          "X-Amz-Website-Redirect-Location",
          "X-Amz-Content-Sha256",
      })),
      std::make_shared<patterns>(std::vector<std::string>{"X-Amz-Meta-"}),
  }));
  // clang-format on
  return *pinned;
}

}  // namespace

// The blacklist turns membership into refusal, so a name outside the list is valid and gets
// signed. Authorization has to stay out because the signature is written into it after it is
// computed.
const rule& ignoredHeaders() {
  static const base::NoDestructor<rules> ignored(
      std::vector<RulePtr>{std::make_shared<blacklist>(std::make_shared<mapRule>(
          std::set<std::string, std::less<>>{"Authorization", "User-Agent", "X-Amzn-Trace-Id"}))});
  return *ignored;
}

const rule& pinnedHeaders() { return *PinnedRule(); }

// Both members have to agree. X-Amz-Acl is pinned and stays a header, Accept is not pinned but
// lacks the prefix, and a name such as X-Amz-Foo passes both and is hoisted.
const rule& allowedQueryHoisting() {
  static const base::NoDestructor<inclusiveRules> hoisting(std::vector<RulePtr>{
      std::make_shared<blacklist>(PinnedRule()),
      std::make_shared<patterns>(std::vector<std::string>{"X-Amz-"}),
  });
  return *hoisting;
}

}  // namespace objectstorage::v4
