#pragma once
// The plug-in's own settings: one JSON object of free keys and values in `config.json` of the
// plug-in's directory, loaded lazily and rewritten whole (keys sorted) after every change. Typed
// getters convert by fixed rules and report a `PluginConfigInvalidTypeError` when they cannot.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "base/errors/error.h"
#include "base/errors/result.h"
#include "base/json/json.h"
#include "base/threads/once.h"
#include "runtime/configuration/persistor.h"

namespace runtime::plugin {

// A setting's value: free JSON. Numbers read from the file keep their digits.
using Value = base::Json;

class PluginConfigInvalidTypeError : public base::ErrorValue {
 public:
  PluginConfigInvalidTypeError(std::string key, std::string expected_type, Value value)
      : Key(std::move(key)), ExpectedType(std::move(expected_type)), value(std::move(value)) {}
  // "plugin config: invalid type of value for key '<key>', expected type <type>, but got <kind>".
  std::string Message() const override;
  std::string TypeName() const override { return "plugin.PluginConfigInvalidTypeError"; }

  std::string Key;
  std::string ExpectedType;
  Value value;
};

// The type name of a stored value as the invalid-type error prints it ("float64", "string", ...).
std::string ValueTypeName(const Value& value);

// Operations in slot order.
class PluginConfig {
 public:
  virtual ~PluginConfig() = default;
  virtual base::Error Erase(const std::string& key) = 0;
  virtual bool Exists(const std::string& key) = 0;
  virtual Value Get(const std::string& key) = 0;
  virtual base::Result<bool> GetBool(const std::string& key) = 0;
  virtual base::Result<bool> GetBoolWithDefault(const std::string& key, bool default_value) = 0;
  virtual base::Result<double> GetFloat(const std::string& key) = 0;
  virtual base::Result<std::vector<double>> GetFloatSlice(const std::string& key) = 0;
  virtual base::Result<double> GetFloatWithDefault(const std::string& key,
                                                   double default_value) = 0;
  virtual base::Result<int64_t> GetInt(const std::string& key) = 0;
  virtual base::Result<std::vector<int64_t>> GetIntSlice(const std::string& key) = 0;
  virtual base::Result<int64_t> GetIntWithDefault(const std::string& key,
                                                  int64_t default_value) = 0;
  virtual base::Result<std::string> GetString(const std::string& key) = 0;
  virtual base::Result<Value> GetStringMap(const std::string& key) = 0;
  virtual base::Result<std::map<std::string, std::string>> GetStringMapString(
      const std::string& key) = 0;
  virtual base::Result<std::vector<std::string>> GetStringSlice(const std::string& key) = 0;
  virtual base::Result<std::string> GetStringWithDefault(const std::string& key,
                                                         const std::string& default_value) = 0;
  virtual Value GetWithDefault(const std::string& key, const Value& default_value) = 0;
  virtual base::Error Set(const std::string& key, const Value& value) = 0;
};

// The settings map as a persistor document.
class PluginSettingsDocument : public configuration::DataInterface {
 public:
  Value map = Value::object();
  base::Result<std::string> Marshal() const override;
  // Merges the document's top-level object into the map; null leaves it as it is.
  base::Error Unmarshal(const std::string& bytes) override;
};

class PluginConfigStore : public PluginConfig {
 public:
  explicit PluginConfigStore(std::shared_ptr<configuration::Persistor> persistor);

  base::Error Erase(const std::string& key) override;
  bool Exists(const std::string& key) override;
  Value Get(const std::string& key) override;
  base::Result<bool> GetBool(const std::string& key) override;
  base::Result<bool> GetBoolWithDefault(const std::string& key, bool default_value) override;
  base::Result<double> GetFloat(const std::string& key) override;
  base::Result<std::vector<double>> GetFloatSlice(const std::string& key) override;
  base::Result<double> GetFloatWithDefault(const std::string& key, double default_value) override;
  base::Result<int64_t> GetInt(const std::string& key) override;
  base::Result<std::vector<int64_t>> GetIntSlice(const std::string& key) override;
  base::Result<int64_t> GetIntWithDefault(const std::string& key, int64_t default_value) override;
  base::Result<std::string> GetString(const std::string& key) override;
  base::Result<Value> GetStringMap(const std::string& key) override;
  base::Result<std::map<std::string, std::string>> GetStringMapString(
      const std::string& key) override;
  base::Result<std::vector<std::string>> GetStringSlice(const std::string& key) override;
  base::Result<std::string> GetStringWithDefault(const std::string& key,
                                                 const std::string& default_value) override;
  Value GetWithDefault(const std::string& key, const Value& default_value) override;
  base::Error Set(const std::string& key, const Value& value) override;

  // The list counterpart of GetStringMap; not part of the interface.
  base::Result<Value> GetSlice(const std::string& key);

 private:
  // Loads once; a failed load raises its error (no prefix) out of the operation that triggered it.
  void LoadOnce();
  base::Error Write(const std::function<void(Value&)>& change);

  std::shared_ptr<configuration::Persistor> persistor_;
  PluginSettingsDocument doc_;
  base::Error load_failure_;
  base::OnceFlag loaded_;
  std::shared_mutex mutex_;
};

// A store over the file at `path`; nothing is read yet.
std::unique_ptr<PluginConfigStore> LoadPluginConfigFromPath(const std::string& path);

}  // namespace runtime::plugin
