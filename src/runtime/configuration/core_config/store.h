#pragma once
// The pattern that the core store and the Cloud Foundry store share: one lazy load, a read-write
// lock, getters under the shared lock, record saves and raw saves under the exclusive lock, and
// every load or save failure passed to the error handler.
//
// A Document holds `data` (the record) and `raw` (the document in generic form) and offers
// `PrepareRecordSave()` (stamp the record and make the raw map its generic form),
// `AfterFailedLoad()` and `PrepareSaveRaw()` (make a raw map that is still to be made).
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <utility>

#include "base/errors/error.h"
#include "base/json/json.h"
#include "base/threads/once.h"
#include "runtime/configuration/persistor.h"

namespace runtime::configuration::core_config {

using ErrorHandler = std::function<void(const base::Error&)>;
// Free JSON as held in memory: integers and long literals kept exactly; written with the keys
// sorted at every level.
using RawMap = base::Json;

// The raw map as a document: keys sorted at every level.
class RawDocument : public DataInterface {
 public:
  explicit RawDocument(RawMap& map) : map_(map) {}
  base::Result<std::string> Marshal() const override;
  base::Error Unmarshal(const std::string& bytes) override;

 private:
  RawMap& map_;
};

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

  // One text member of a raw save: its key in the document and the member it sets.
  struct RawEntry {
    const char* key;
    std::string value;
    std::string Data::*member;
  };

  // Sets text members and saves the raw map with those entries replaced, all in one replace of
  // the file: every other key of the document as last loaded or saved is kept.
  void SaveRaw(std::initializer_list<RawEntry> entries) {
    std::unique_lock lock(mutex_);
    LoadOnce();
    doc_.PrepareSaveRaw();
    if (!doc_.raw.is_object()) doc_.raw = RawMap::object();
    for (const RawEntry& entry : entries) {
      doc_.data.*entry.member = entry.value;
      doc_.raw[entry.key] = entry.value;
    }
    RawDocument raw(doc_.raw);
    Save(raw);
  }
  void SaveRaw(const char* key, const std::string& value, std::string Data::*member) {
    SaveRaw({{key, value, member}});
  }

 private:
  // The first operation loads, inside its own lock; a failed load counts as done and is reported
  // once.
  void LoadOnce() {
    base::Error failure;
    base::CallOnce(loaded_, [&] {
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
  base::OnceFlag loaded_;
  std::shared_mutex mutex_;
};

}  // namespace runtime::configuration::core_config
