/*
 * Joins the core store and the Cloud Foundry store in one object. The repository is itself the
 * core store and holds the other as a member, so operations on both files call the base class
 * first and the member second, each with its own save. The member in turn refers back to the
 * repository, so that leaving the API through either one clears the enterprise targeting in the
 * core file.
 */
#include "runtime/configuration/core_config/repository.h"

#include "runtime/configuration/config_helpers/config_helpers.h"
#include "runtime/configuration/core_config/token_info.h"

namespace runtime::configuration::core_config {
namespace {

// The repository's Cloud Foundry view: the Cloud Foundry store, except that leaving the API also
// clears the enterprise Cloud Foundry targeting of the core file.
class CFConfigView final : public CFConfig {
 public:
  CFConfigView(std::shared_ptr<Persistor> persistor, ErrorHandler handler, CoreConfigStore& core)
      : CFConfig(std::move(persistor), std::move(handler)), core_(core) {}

  // The qualified call runs the base version; an unqualified one would call this method again
  // without end.
  void UnsetAPI() override {
    CFConfig::UnsetAPI();
    core_.SetZenvoEnvID("");
    core_.SetZenvoTargeted(false);
  }

 private:
  CoreConfigStore& core_;
};

class Repository final : public ReadWriter {
 public:
  // The base is built before the member, so the handler is copied for the base first and moved
  // only afterwards. The member merely stores the reference to this object, whose core store part
  // is complete by then.
  Repository(std::shared_ptr<Persistor> cf_persistor, std::shared_ptr<Persistor> core_persistor,
             ErrorHandler handler)
      : ReadWriter(std::move(core_persistor), handler),
        cf_(std::move(cf_persistor), std::move(handler), *this) {}

  // The return type needs its namespace because inside this class the plain name means the method.
  core_config::CFConfig& CFConfig() override { return cf_; }
  bool HasTargetedCF() override { return cf_.HasAPIEndpoint(); }
  // The base call reads the stored flag. With a Cloud Foundry target exactly one of this and
  // HasTargetedPublicCF is true; without one both are false.
  bool HasTargetedZenvo() override {
    return HasTargetedCF() && CoreConfigStore::HasTargetedZenvo();
  }
  bool HasTargetedPublicCF() override {
    return HasTargetedCF() && !CoreConfigStore::HasTargetedZenvo();
  }
  // The Cloud Foundry file is read only when the core file has no identity token.
  bool IsLoggedIn() override { return CoreConfigStore::IsLoggedIn() || cf_.IsLoggedIn(); }
  // Only the core token is examined; a login known just to the Cloud Foundry file gives false.
  bool IsLoggedInWithServiceID() override {
    if (!CoreConfigStore::IsLoggedIn()) return false;
    return NewIAMTokenInfo(IAMToken()).SubjectType == "ServiceId";
  }
  std::string UserEmail() override {
    std::string email = CoreConfigStore::UserEmail();
    return email.empty() ? cf_.UserEmail() : email;
  }

  void ClearSession() override {
    CoreConfigStore::ClearSession();
    cf_.ClearSession();
  }
  void SetColorEnabled(const std::string& v) override {
    CoreConfigStore::SetColorEnabled(v);
    cf_.SetColorEnabled(v);
  }
  void SetLocale(const std::string& v) override {
    CoreConfigStore::SetLocale(v);
    cf_.SetLocale(v);
  }
  void SetSSLDisabled(bool v) override {
    CoreConfigStore::SetSSLDisabled(v);
    cf_.SetSSLDisabled(v);
  }
  void SetTrace(const std::string& v) override {
    CoreConfigStore::SetTrace(v);
    cf_.SetTrace(v);
  }
  // The last call goes through the view, which resets the two targeting members once more to the
  // same values.
  void UnsetAPI() override {
    CoreConfigStore::UnsetAPI();
    SetZenvoTargeted(false);
    SetZenvoEnvID("");
    cf_.UnsetAPI();
  }

 private:
  // Holds a reference to the enclosing object, so a repository must stay at the address where it
  // was built.
  CFConfigView cf_;
};

}  // namespace

// Both persistors have the same type, so the compiler would not notice swapped arguments: Cloud
// Foundry comes first, core second.
std::unique_ptr<ReadWriter> NewCoreConfigFromPersistor(std::shared_ptr<Persistor> cf_persistor,
                                                       std::shared_ptr<Persistor> core_persistor,
                                                       ErrorHandler handler) {
  return std::make_unique<Repository>(std::move(cf_persistor), std::move(core_persistor),
                                      std::move(handler));
}

std::unique_ptr<ReadWriter> NewCoreConfig(const platform::EnvSnapshot& env, ErrorHandler handler) {
  auto cf_path = config_helpers::CFConfigFilePath(env);
  auto core_path = config_helpers::ConfigFilePath(env);
  return NewCoreConfigFromPersistor(std::make_shared<DiskPersistor>(cf_path),
                                    std::make_shared<DiskPersistor>(core_path), std::move(handler));
}

}  // namespace runtime::configuration::core_config
