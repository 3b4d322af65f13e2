#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <new>

#include "base/process/process.h"
#include "cli/app.h"
#include "commands/app.h"
#include "config/constants.h"
#include "config/endpoint.h"
#include "i18n/i18n.h"
#include "i18n/startup.h"
#include "objectstorage/startup/startup.h"
#include "orbitra/client.h"
#include "platform/env.h"
#include "plugin/plugin.h"
#include "runtime/terminal/color.h"
#include "runtime/terminal/ui.h"
#include "runtime/trace/trace.h"
#include "serverlibs/startup.h"
#include "utils/token.h"

namespace plugin {
namespace {

void CloseTraceLogger() {
  // Nothing writes trace entries to the file (the open-failure entry goes to standard error), so a
  // failed close loses nothing, and `Run` has no result to report it in.
  if (auto closer = std::dynamic_pointer_cast<runtime::trace::Closer>(runtime::trace::Logger()))
    (void)closer->Close();
}

}  // namespace

void StartUp(const platform::EnvSnapshot& env) {
  runtime::terminal::StartUp(env);
  serverlibs::StartUpSharedLibrary();
  i18n::StartUp(env);
  // After the request core's start-up (its layouts and normalisation are constant data) and
  // before the typed client's (its User-Agent is too).
  serverlibs::StartUp();
  objectstorage::StartUp();
}

bool ParseExitCodeText(const std::string& text, long long* code) {
  size_t digits = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
  if (digits == text.size()) return false;
  for (size_t i = digits; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno == ERANGE) return false;
  *code = value;
  return true;
}

void HandleFailure(const std::string& text) {
  long long code = 0;
  if (ParseExitCodeText(text, &code)) {
    base::Exit(code);
  }
  runtime::terminal::WriteAll(runtime::terminal::Output(), text + "\n");
  base::Exit(1);
}

void ReportOutOfMemory() {
  try {
    runtime::terminal::NewStdUI()->Failed("out of memory");
  } catch (const std::bad_alloc&) {
    static constexpr char kText[] = "FAILED\nout of memory\n\n";
    (void)!::write(STDERR_FILENO, kText, sizeof kText - 1);
  }
  base::Exit(1);
}

void Plugin::Run(runtime::plugin::PluginContext& context, const std::vector<std::string>& args) {
  // Everything below is covered by the last-resort handler; the trace logger is closed only on a
  // normal return.
  try {
    const platform::EnvSnapshot& env = context.Environment();
    std::string trace = env.Get(platform::EnvTrace);
    if (trace.empty()) trace = context.Trace();
    runtime::trace::SetLogger(runtime::trace::NewLogger(trace));

    std::unique_ptr<runtime::terminal::UI> ui = runtime::terminal::NewStdUI();

    runtime::terminal::SetUserAskedForColors(context.ColorEnabled());
    runtime::terminal::InitColorSupport(env);

    const std::string login = runtime::terminal::CommandColor("voreradadozo login");
    if (!context.IsLoggedIn()) {
      ui->Say(i18n::T("use_sk_login_first"), {login});
      exit_code_ = 1;
      CloseTraceLogger();
      return;
    }

    if (utils::IsTokenExpired(context.IAMToken())) {
      if (!context.RefreshIAMToken().ok()) {
        ui->Failed(i18n::T("invalid_refresh_token"), {login});
        exit_code_ = 1;
        CloseTraceLogger();
        return;
      }
    }

    std::string server_url = env.Get(platform::EnvServerURL);
    if (server_url.empty()) {
      server_url = config::OrbitraEndpoint(context.APIEndpoint(), context.CurrentRegion().Name);
    }

    // The token is read again, so that a refreshed one is the one used.
    std::shared_ptr<orbitra::Client> client =
        orbitra::NewClient(server_url, utils::TrimBearer(context.IAMToken()),
                           context.IAMRefreshToken(), orbitra::ClientSettingsOf(env));

    cli::App app = commands::GetApp(ui.get(), &context, client.get());

    std::vector<std::string> line{std::string(config::PluginName)};
    line.insert(line.end(), args.begin(), args.end());
    if (base::Error error = app.Run(line)) HandleFailure(error.Message());
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
  } catch (const std::exception& failure) {
    HandleFailure(failure.what());
  }
  CloseTraceLogger();
}

}  // namespace plugin
