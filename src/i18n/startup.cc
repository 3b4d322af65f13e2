#include "i18n/startup.h"

#include "i18n/detection/detector.h"
#include "i18n/i18n.h"
#include "runtime/configuration/core_config/repository.h"

namespace i18n {

void StartUp(const platform::EnvSnapshot& env) {
  namespace core_config = runtime::configuration::core_config;
  // Failures of the host's files are ignored here; the run's own context reports them.
  std::unique_ptr<core_config::ReadWriter> repository =
      core_config::NewCoreConfig(env, [](const base::Error&) {});
  Init(repository->Locale(), detection::JibberJabberDetector(env));
}

}  // namespace i18n
