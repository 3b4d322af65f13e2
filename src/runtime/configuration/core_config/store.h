#pragma once
// The pattern that the core store and the Cloud Foundry store share: one lazy load, a read-write
// lock, getters under the shared lock, record saves and raw saves under the exclusive lock, and
// every load or save failure passed to the error handler.
//
// A Document holds `data` (the record) and `raw` (the document in generic form) and offers
// `PrepareRecordSave()` (stamp the record and make the raw map its generic form) and
// `AfterFailedLoad()`.
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <utility>

#include "runtime/configuration/core_config/sk_config.h"
#include "runtime/configuration/persistor.h"

namespace runtime::configuration::core_config {

template <class Document>
class ConfigStore {
 public:
  using Data = decltype(Document::data);

  ConfigStore(std::shared_ptr<Persistor> persistor, ErrorHandler handler)
      : persistor_(std::move(persistor)), handler_(std::move(handler)) {}

  Document& document() { return doc_; }
  Persistor& persistor() { return *persistor_; }

  // Copies out of the record under the shared lock.
  template <class F>
  auto Read(F&& read) {
    std::shared_lock lock(mutex_);
    LoadOnce();
    return read(std::as_const(doc_.data));
  }

  // Changes the record and saves the whole record; keys the record does not know are gone.
  template <class F>
  void RecordSave(F&& change) {
    std::unique_lock lock(mutex_);
    LoadOnce();
    change(doc_.data);
    doc_.PrepareRecordSave();
    Save(doc_);
  }

  // Sets one text member and saves the raw map with that entry replaced: every other key of the
  // document as last loaded or saved is kept.
  void RawSave(const char* key, const std::string& value, std::string Data::*member) {
    std::unique_lock lock(mutex_);
    LoadOnce();
    doc_.data.*member = value;
    if (!doc_.raw.is_object()) doc_.raw = RawMap::object();
    doc_.raw[key] = value;
    RawDocument raw(doc_.raw);
    Save(raw);
  }

 private:
  // The first operation loads, inside its own lock; a failed load counts as done and is reported
  // once.
  void LoadOnce() {
    base::Error failure;
    std::call_once(loaded_, [&] {
      failure = persistor_->Load(doc_);
      if (failure) {
        load_failure_ = failure;
        doc_.AfterFailedLoad();
      }
    });
    if (failure) handler_(failure);
  }

  // A file that exists but failed to load is never written over.
  void Save(const DataInterface& document) {
    if (load_failure_ && persistor_->Exists()) {
      handler_(load_failure_);
      return;
    }
    if (auto err = persistor_->Save(document)) handler_(err);
  }

  std::shared_ptr<Persistor> persistor_;
  ErrorHandler handler_;
  Document doc_;
  base::Error load_failure_;
  std::once_flag loaded_;
  std::shared_mutex mutex_;
};

}  // namespace runtime::configuration::core_config
