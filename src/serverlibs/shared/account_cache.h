#pragma once
// The shared library's cache of per-account data (the instance CRN and the account record), its
// package logger and context, and the library's start-up. Every operation writes an entry and an
// exit line at the information level.
#include <chrono>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <utility>

#include "serverlibs/expiring_cache.h"
#include "serverlibs/shared/account_record.h"
#include "serverlibs/shared/context.h"
#include "serverlibs/shared/logger.h"

namespace serverlibs::shared {

// The type of the package's context keys.
struct contextKey : base::TextType<contextKey> {
  using TextType::TextType;
};
inline constexpr std::string_view ContextKeyLogger = "logger";
inline constexpr std::string_view ContextKeyComponent = "component";

inline constexpr std::chrono::hours kAccountCacheExpiration{1};
inline constexpr std::chrono::hours kAccountCacheCleanup{2};

class myCache {
 public:
  // `logger` is the one used when a context brings none.
  myCache(ExpiringCache& cacheInstance, std::shared_ptr<Logger> logger)
      : cacheInstance_(&cacheInstance), logger_(std::move(logger)) {}

  void PutInstanceCRN(const ContextPtr& context, const std::string& account,
                      const std::string& instanceCRN);
  // The CRN and whether it was present.
  std::pair<std::string, bool> GetInstanceCRN(const ContextPtr& context,
                                              const std::string& account);
  void DeleteInstanceCRN(const ContextPtr& context, const std::string& account);
  void PutAccountRecord(const ContextPtr& context, const std::string& account,
                        const AccountRecord& record);
  // A copy of the record and whether it was present.
  std::pair<AccountRecord, bool> GetAccountRecord(const ContextPtr& context,
                                                  const std::string& account);
  // Removes the record, then the instance CRN (two steps).
  void DeleteAccountRecord(const ContextPtr& context, const std::string& account);
  void Flush(const ContextPtr& context);

 private:
  std::shared_ptr<Logger> LoggerFor(const ContextPtr& context) const;

  ExpiringCache* cacheInstance_;
  std::shared_ptr<Logger> logger_;
};

class AccountCache : public myCache {
 public:
  using myCache::myCache;
};

// The logger a context carries under contextKey("logger"), else `fallback`.
std::shared_ptr<Logger> getLogger(const ContextPtr& context, std::shared_ptr<Logger> fallback);
// The same with myLogger as the fallback.
std::shared_ptr<Logger> getLogger(const ContextPtr& context);

// Package values, set by the start-up and never replaced (absent before it). They are never
// destroyed, so nothing of them runs at the end of the process.
const std::shared_ptr<Logger>& myLogger();
const ContextPtr& myCtx();
AccountCache* accntCache();
// Guards the creation of the account cache.
std::shared_mutex& mux();

// The single account cache, made on the first call (1 hour expiry, clean-up every 2 hours).
AccountCache* createAccountCache();

// The library's start-up: the logger with its "component" field, the context that carries it,
// then the account cache.
void StartUp();

}  // namespace serverlibs::shared
