#include "serverlibs/startup.h"

#include "serverlibs/corev5/core.h"
#include "serverlibs/kmsadopter/authentication/token_cache.h"
#include "serverlibs/proto/data/dataservice_ops.h"
#include "serverlibs/server/lib/lib.h"
#include "serverlibs/shared/account_cache.h"

namespace serverlibs {

void StartUpSharedLibrary() { shared::StartUp(); }

void StartUp() {
  // The metric maps, the quote escaper, the supported kinds, both clients' User-Agents, the
  // data-job schemes, the Git hosts and the key-management maps are constant data; the patterns
  // and the metric maps' templates are made on first use.
  kmsadopter::authentication::StartUp();
  corev5::StartUp();
  data::v1::Register();
  server::lib::StartUp();
}

}  // namespace serverlibs
