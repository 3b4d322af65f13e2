/*
 * Two kinds of entry per account live in one ExpiringCache, told apart by a key prefix. Each cache
 * operation first picks its logger, from the context or else the cache's own, and then works on
 * the store between an entry and an exit line. StartUp builds the logger, then the context that
 * carries it, then the cache, because each later step uses the logger.
 */
#include "serverlibs/shared/account_cache.h"

#include <mutex>

#include "base/memory/no_destructor.h"
#include "base/threads/once.h"

namespace serverlibs::shared {

namespace {

struct Package {
  std::shared_ptr<Logger> myLogger;
  ContextPtr myCtx;
};
// Assigned only in createAccountCache, under the exclusive lock of mux().
constinit AccountCache* theCache = nullptr;

Package& ThePackage() {
  static base::NoDestructor<Package> package;
  return *package;
}

constexpr std::string_view kComponent = "AccountCache";

// Account "a1" gives "crna1" here and "accountRecorda1" below. The prefixes start with different
// letters, so the two keys differ even for an empty account.
std::string CRNKey(const std::string& account) { return "crn" + account; }
std::string RecordKey(const std::string& account) { return "accountRecord" + account; }

// A record that cannot be encoded does not stop the operation: the field becomes, for example,
// "accountRecordError" with the error's message.
Field RecordField(std::string key, const AccountRecord& record) {
  base::Result<std::string> json = base::EncodeJson(record);
  if (!json.ok()) return Field::String(key + "Error", json.error().Message());
  return Field::Json(std::move(key), std::move(*json));
}

}  // namespace

std::shared_ptr<Logger> getLogger(const ContextPtr& context, std::shared_ptr<Logger> fallback) {
  if (context == nullptr) return fallback;
  // The lookup uses a contextKey, so a logger stored under the plain text "logger" is not found.
  const std::any* value = context->Value(contextKey(std::string(ContextKeyLogger)));
  if (value != nullptr) {
    // The pointer form of any_cast yields null for another type instead of throwing, and the
    // second test rejects an empty shared_ptr. Both cases end at the fallback.
    if (const auto* logger = std::any_cast<std::shared_ptr<Logger>>(value); logger && *logger) {
      return *logger;
    }
  }
  return fallback;
}

const std::shared_ptr<Logger>& myLogger() { return ThePackage().myLogger; }
const ContextPtr& myCtx() { return ThePackage().myCtx; }
AccountCache* accntCache() { return theCache; }

// A function-local static, so the lock exists whenever the first caller needs it.
std::shared_mutex& mux() {
  static base::NoDestructor<std::shared_mutex> lock;
  return *lock;
}

std::shared_ptr<Logger> getLogger(const ContextPtr& context) {
  return getLogger(context, myLogger());
}

// Falls back to the logger given to this cache, not to the package logger, so a cache built with
// another logger keeps using it.
std::shared_ptr<Logger> myCache::LoggerFor(const ContextPtr& context) const {
  return getLogger(context, logger_);
}

void myCache::PutInstanceCRN(const ContextPtr& context, const std::string& account,
                             const std::string& instanceCRN) {
  const auto logger = LoggerFor(context);
  logger->Info("Entry PutInstanceCRN",
               {Field::String("Account Key", account), Field::String("Instance CRN", instanceCRN)});
  cacheInstance_->Set(CRNKey(account), instanceCRN);
  logger->Info("Exit PutInstanceCRN");
}

std::pair<std::string, bool> myCache::GetInstanceCRN(const ContextPtr& context,
                                                     const std::string& account) {
  const auto logger = LoggerFor(context);
  logger->Info("Entry GetInstanceCRN", {Field::String("Account Key", account)});
  // Stays this way on a miss, so the caller and the exit line both get an empty text with false.
  std::pair<std::string, bool> found{"", false};
  if (std::optional<std::any> value = cacheInstance_->Get(CRNKey(account))) {
    // The cast needs exactly the type that PutInstanceCRN stores; a value of another type counts
    // as absent. Change the two methods together.
    if (const auto* text = std::any_cast<std::string>(&*value)) found = {*text, true};
  }
  logger->Info("Exit GetInstanceCRN",
               {Field::String("instanceCRN", found.first), Field::Bool("isPresent", found.second)});
  return found;
}

void myCache::DeleteInstanceCRN(const ContextPtr& context, const std::string& account) {
  const auto logger = LoggerFor(context);
  logger->Info("Entry DeleteInstanceCRN", {Field::String("Account Key", account)});
  cacheInstance_->Delete(CRNKey(account));
  logger->Info("Exit DeleteInstanceCRN");
}

void myCache::PutAccountRecord(const ContextPtr& context, const std::string& account,
                               const AccountRecord& record) {
  const auto logger = LoggerFor(context);
  logger->Info("Entry PutAccountRecord",
               {Field::String("Account Key", account), RecordField("accountRecord", record)});
  cacheInstance_->Set(RecordKey(account), record);
  logger->Info("Exit PutAccountRecord");
}

std::pair<AccountRecord, bool> myCache::GetAccountRecord(const ContextPtr& context,
                                                         const std::string& account) {
  const auto logger = LoggerFor(context);
  logger->Info("Entry GetAccountRecord", {Field::String("Account Key", account)});
  // On a miss the exit line still shows a record, the default one; isPresent tells the cases
  // apart.
  std::pair<AccountRecord, bool> found{AccountRecord{}, false};
  if (std::optional<std::any> value = cacheInstance_->Get(RecordKey(account))) {
    if (const auto* record = std::any_cast<AccountRecord>(&*value)) found = {*record, true};
  }
  logger->Info("Exit GetAccountRecord",
               {RecordField("accountRecord", found.first), Field::Bool("isPresent", found.second)});
  return found;
}

void myCache::DeleteAccountRecord(const ContextPtr& context, const std::string& account) {
  const auto logger = LoggerFor(context);
  logger->Info("Entry DeleteAccountRecord", {Field::String("Account Key", account)});
  cacheInstance_->Delete(RecordKey(account));
  // The nested call logs too, so its entry and exit lines appear between those of this method.
  DeleteInstanceCRN(context, account);
  logger->Info("Exit DeleteAccountRecord");
}

void myCache::Flush(const ContextPtr& context) {
  const auto logger = LoggerFor(context);
  // The count is taken before the store is emptied and includes expired entries that are still
  // held.
  logger->Info("Entry Flush", {Field::Int("Number of entries",
                                          static_cast<std::int64_t>(cacheInstance_->ItemCount()))});
  cacheInstance_->Flush();
  logger->Info("Exit Flush", {Field::Int("Number of entries after cleanup",
                                         static_cast<std::int64_t>(cacheInstance_->ItemCount()))});
}

AccountCache* createAccountCache() {
  {
    // The usual case, a cache that exists, needs only the shared lock. The inner scope must
    // release it before the exclusive lock is requested, since a shared_mutex cannot be upgraded
    // and the thread would block itself.
    std::shared_lock lock(mux());
    if (theCache != nullptr) return theCache;
  }
  std::unique_lock lock(mux());
  // Checked again because another thread may have created the cache between the two locks.
  if (theCache == nullptr) {
    auto* cache = new ExpiringCache(kAccountCacheExpiration);
    // The cache keeps the logger that myLogger() returns at this moment, so the package logger has
    // to be set before the first call.
    theCache = new AccountCache(*cache, myLogger());
    StartCleanup(*cache, kAccountCacheCleanup);
  }
  return theCache;
}

namespace {

void BuildPackage() {
  Package& p = ThePackage();
  // The error of a logger over standard error alone is not examined: there is none.
  p.myLogger = NewLogger().value();
  // Done before the context is built, so that the context and the cache both carry the logger with
  // the component field.
  p.myLogger = p.myLogger->With({Field::String("component", std::string(kComponent))});
  p.myCtx = Context::WithValue(Context::Background(), contextKey(std::string(ContextKeyLogger)),
                               p.myLogger);
  p.myCtx = Context::WithValue(p.myCtx, contextKey(std::string(ContextKeyComponent)),
                               std::string(kComponent));
  createAccountCache();
}

}  // namespace

void StartUp() {
  static constinit base::OnceFlag once;
  // Repeated calls do nothing, so the logger, context and cache pointers stay the same once built.
  base::CallOnce(once, BuildPackage);
}

}  // namespace serverlibs::shared
