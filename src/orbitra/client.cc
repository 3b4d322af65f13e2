/*
 * Turns calls on a client object into HTTP requests to the service and the replies into typed
 * values, text or errors. An operation builds its request with NewRequest, adds its own headers,
 * query and body, then hands it to SendFor for a decoded value, to Send for another destination,
 * or to SendDelete when no reply value is wanted. The workspace tar upload and the key management
 * calls bypass that path and do their own sending and error handling. The server URL, tokens,
 * request id and settings are shared state read when a call is made, so changing the URL affects
 * later calls.
 */
#include "orbitra/client.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "base/json/json.h"
#include "base/process/random.h"
#include "base/records/record.h"
#include "base/strings/encoding.h"
#include "base/strings/path.h"
#include "config/constants.h"
#include "core/bearer_token_authenticator.h"
#include "i18n/i18n.h"
#include "orbitra/errors.h"
#include "orbitraserviceapiv1/orbitra_service_api_v1.h"
#include "platform/env.h"
#include "platform/transport.h"
#include "runtime/common/file_helpers/file_helpers.h"
#include "runtime/configuration/config_helpers/config_helpers.h"

namespace orbitra {
namespace rest = runtime::common::rest;
namespace {

using Json = base::Json;

// Both ends count: 200 and 299 are successes, 199 and 300 are not.
bool IsSuccess(int status) { return status >= 200 && status <= 299; }

// The state of a workspace: one JSON object, kept as the service wrote it.
rest::Destination ObjectInto(base::Json* out) {
  // The closure keeps the raw pointer, so the target must outlive the send that uses this
  // destination. The target is written only after the kind check, so a rejected body leaves it as
  // it was.
  return rest::Destination::JSON([out](const Json& body) -> base::Error {
    // A valid JSON body can still be refused here: an array, a string or null is an error, not an
    // empty state.
    if (!body.is_object()) {
      return base::Error::New("cannot read " + std::string(base::JsonKindName(body)) +
                              " into a workspace state, an object");
    }
    *out = body;
    return {};
  });
}

// A negative number means "not given" and leaves the parameter out, while zero is a real value and
// is sent. With limit 50 and offset -1 the query is limit=50 alone.
void AddPaging(rest::Request& r, int64_t limit, int64_t offset) {
  if (limit >= 0) r.Query("limit", std::to_string(limit));
  if (offset >= 0) r.Query("offset", std::to_string(offset));
}

// The parameter is sent only on an exact match with the one value the endpoint's caller names.
// Another profile, or an empty one, is dropped without an error, which leaves the choice to the
// service.
void AddProfile(rest::Request& r, const std::string& profile, const char* wanted) {
  if (profile == wanted) r.Query("profile", wanted);
}

// The file to upload, read whole from its cleaned path: the request declares its length. The
// opening failure names the path.
struct UploadFile {
  std::string name;  // the last element of the cleaned path
  // An in-memory stream over the bytes already read, so the file on disk is not needed once the
  // upload is being sent.
  std::shared_ptr<std::istream> content;
};

base::Result<UploadFile> OpenUploadFile(const std::string& uploadfilepath) {
  const std::string path = base::CleanPath(uploadfilepath);
  auto bytes = runtime::common::file_helpers::ReadInputFile(path);
  if (!bytes.ok()) return bytes.error();
  // The name is what follows the last slash: for "build/out.tar" the slash is at 5 and the name is
  // "out.tar". A path without a slash is its own name.
  const size_t slash = path.rfind('/');
  return UploadFile{slash == std::string::npos ? path : path.substr(slash + 1),
                    std::make_shared<std::istringstream>(std::move(*bytes))};
}

}  // namespace

std::string NewRequestID() {
  unsigned char b[16];
  base::RandomBytes(b, sizeof b);
  // Puts the version, 4, into the high half of byte 6 and keeps its low four random bits: 0xAB
  // becomes 0x4B.
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
  // Sets the two top bits of byte 8 to 10, the UUID variant, and keeps the other six: 0xFF becomes
  // 0xBF and 0x00 becomes 0x80, so this group starts with 8, 9, a or b.
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
  std::string out;
  for (int i = 0; i < 16; ++i) {
    // The dash goes in before bytes 4, 6, 8 and 10, which is why the bytes are encoded one at a
    // time: 32 hex digits and 4 dashes.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += base::HexEncode(b + i, 1);
  }
  return out;
}

std::string PathSegment(const std::string& id) {
  // The predicate below lets a dot through, so the two dot segments need their own cases. Left
  // plain, URL normalisation could resolve them and the request would reach a different path.
  if (id == ".") return "%2E";
  if (id == "..") return "%2E%2E";
  // The predicate is true for the bytes kept as they are, which include those from 0x80 up.
  // Because "%" is encoded too, an id must come in raw: "a/b" gives "a%2Fb", but an id already
  // written as "a%2Fb" would give "a%252Fb".
  return base::PercentEncode(id, [](unsigned char c) {
    return !(c <= 0x20 || c == 0x7f || c == '/' || c == '?' || c == '#' || c == '%');
  });
}

// Takes the settings from a snapshot of the environment, so a client made from them does not
// follow later changes to the environment. The braces fill the fields by position, so their order
// here must match the struct.
ClientSettings ClientSettingsOf(const platform::EnvSnapshot& env) {
  return ClientSettings{env.Get(platform::EnvUploadTarFeature), platform::TransportSettingsOf(env)};
}

// Fixes the time limit at kRequestTimeLimit; a different limit needs the constructor itself.
std::shared_ptr<Client> NewClient(const std::string& url, const std::string& token,
                                  const std::string& iamRefreshToken, ClientSettings settings) {
  return std::make_shared<Client>(url, token, iamRefreshToken, kRequestTimeLimit,
                                  std::move(settings));
}

// The request id is made once here, so requests from one client share it until SetReqID replaces
// it.
Client::Client(std::string url, std::string token, std::string refreshToken,
               std::chrono::milliseconds timeLimit, ClientSettings settings)
    : settings_(std::move(settings)),
      token_(std::move(token)),
      refreshToken_(std::move(refreshToken)),
      serverURL_(std::move(url)),
      reqID_(NewRequestID()),
      origin_("CLI") {
  // The HTTP client is set up in the body, from the member settings_: the parameter of nearly the
  // same name has been moved from by now. Its connection cache lasts as long as this client holds
  // it, across the requests sent through client_.
  client_.HTTP = std::make_shared<rest::HTTPClient>();
  client_.HTTP->Connections = std::make_shared<platform::ConnectionCache>();
  client_.HTTP->Timeout = timeLimit;
  client_.HTTP->Transport = settings_.Transport;
}

// The URL is plain concatenation, so the path must start with "/" and have its identifiers already
// encoded by PathSegment. The URL and request id are read now; SetServerURL and SetReqID do not
// change a request already built.
rest::Request Client::NewRequest(const std::string& method, const std::string& path,
                                 bool authorized) const {
  rest::Request r(serverURL_ + path);
  r.Method(method);
  r.Set("Accept-Language", i18n::LangHeader());
  r.Set(config::RequestOriginHeader, origin_);
  r.Set(config::RequestIDHeader, reqID_);
  // The token is sent exactly as held, with no scheme word put in front of it.
  if (authorized) r.Set("Authorization", token_);
  return r;
}

base::Error Client::Send(const rest::Request& r, const rest::Destination& result,
                         std::function<void()> while_waiting) const {
  // A failure status with a body hands the body over whole; one without a body is the REST
  // client's status error.
  std::string errorBody;
  // There are two places for a body: the caller's destination and errorBody for failures. A 404
  // with a body therefore comes back as a completed exchange and is caught by the status check
  // below, while a 404 without one is already an error in sent.
  auto sent = client_.Do(r, result, rest::Destination::Bytes(&errorBody), std::move(while_waiting));
  if (!sent.ok()) return NewErrorResponse(sent.error());
  // The response pointer is tested before its status is read, since a successful result may hold a
  // null one.
  if (sent.value() && !IsSuccess(sent.value()->StatusCode)) {
    return ErrorFromBody(sent.value()->StatusCode, errorBody);
  }
  return {};
}

base::Error Client::SendDelete(const std::string& path) const {
  // No destination is given, so the body of a successful delete is not decoded and cannot make the
  // delete fail.
  auto sent = client_.Do(NewRequest("DELETE", path));
  return sent.ok() ? base::Error() : NewErrorResponse(sent.error());
}

// The template is defined in this source file, so it can be instantiated implicitly only from
// here; that suffices for a private method.
template <class T>
base::Result<T> Client::SendFor(const rest::Request& r) const {
  // Value-initialised, so plain number and flag fields that the reply omits are zero or false, not
  // indeterminate.
  T out{};
  base::Error err = Send(r, rest::Destination::Into(&out));
  // Value and error travel together: on failure the value is still there, empty or partly filled,
  // so callers must check the error before using it.
  return {std::move(out), std::move(err)};
}

// ---- workspaces ----

base::Result<WorkspaceResponse> Client::CreateWorkspace(const WorkspaceCreateRequest& payload,
                                                        const std::string& githubToken) {
  auto r = NewRequest("POST", "/v1/workspaces");
  // Passed on as given, including when it is empty.
  r.Set("X-Github-Token", githubToken);
  return SendFor<WorkspaceResponse>(r.JSONBody(payload));
}

base::Result<WorkspaceResponse> Client::UpdateWorkspace(const std::string& id,
                                                        const WorkspaceUpdateRequest& payload,
                                                        const std::string& githubToken) {
  auto r = NewRequest("PUT", "/v1/workspaces/" + PathSegment(id));
  r.Set("X-Github-Token", githubToken);
  return SendFor<WorkspaceResponse>(r.JSONBody(payload));
}

// Reads a single workspace by id, despite the name. LogsOf relies on it to find the template id.
base::Result<WorkspaceResponse> Client::ListWorkspace(const std::string& id) {
  return SendFor<WorkspaceResponse>(NewRequest("GET", "/v1/workspaces/" + PathSegment(id)));
}

// Shared by ListAllWorkspaces and ReadPage so that both ask for the same listing. Limit 20, offset
// 0 and an empty region give /v1/workspaces?limit=20&offset=0.
rest::Request Client::ListRequest(int64_t limit, int64_t offset, const std::string& region) const {
  auto r = NewRequest("GET", "/v1/workspaces");
  AddPaging(r, limit, offset);
  if (!region.empty()) r.Query("region", region);
  return r;
}

base::Result<WorkspaceResponseList> Client::ListAllWorkspaces(int64_t limit, int64_t offset,
                                                              const std::string& region) {
  return SendFor<WorkspaceResponseList>(ListRequest(limit, offset, region));
}

// Differs from ListAllWorkspaces in where the result goes: the page belongs to the caller and is
// filled in place under read.keep, and read.while_waiting is handed on to the REST client. Only
// the error is returned.
base::Error Client::ReadPage(int64_t limit, int64_t offset, const std::string& region,
                             WorkspaceResponseList& page, const PageRead& read) {
  return Send(ListRequest(limit, offset, region), rest::Destination::Replacing(&page, read.keep),
              read.while_waiting);
}

base::Error Client::DeleteWorkspace(const std::string& id) {
  return SendDelete("/v1/workspaces/" + PathSegment(id));
}

// The run name is both the last path segment and the choice of method: "plan" is a POST, the
// others a PUT, so "apply" on ws1 is PUT /v1/workspaces/ws1/apply. It is not encoded, so callers
// must pass a fixed literal.
base::Result<ActionResult> Client::Run(const std::string& id, const std::string& runName,
                                       const ActionPayload& payload) {
  auto r = NewRequest(runName == "plan" ? "POST" : "PUT",
                      "/v1/workspaces/" + PathSegment(id) + "/" + runName);
  // The refresh token travels as a header of its own, beside the access token that NewRequest has
  // set.
  r.Set("Accept", "application/json").Set("refresh_token", refreshToken_);
  return SendFor<ActionResult>(r.JSONBody(payload));
}

// Only variable files can be given; the targets keep the payload's default.
base::Result<ActionResult> Client::Plan(const std::string& id, const Strings& varfiles) {
  ActionPayload payload;
  payload.ActionOptions.VarFiles = varfiles;
  return Run(id, "plan", payload);
}

base::Result<ActionResult> Client::Apply(const std::string& id, const Strings& target,
                                         const Strings& varfiles) {
  ActionPayload payload;
  payload.ActionOptions.Target = target;
  payload.ActionOptions.VarFiles = varfiles;
  return Run(id, "apply", payload);
}

// A default payload is still serialised, so a refresh carries a JSON body like the other runs.
base::Result<ActionResult> Client::Refresh(const std::string& id) {
  return Run(id, "refresh", ActionPayload{});
}

// The mirror of Plan: targets can be given, variable files keep their default.
base::Result<ActionResult> Client::Destroy(const std::string& id, const Strings& target) {
  ActionPayload payload;
  payload.ActionOptions.Target = target;
  return Run(id, "destroy", payload);
}

base::Result<WorkspaceAction> Client::GetAction(const std::string& workspaceID,
                                                const std::string& actionID) {
  // Each id is encoded on its own, so a slash inside one cannot move the boundary between the two.
  return SendFor<WorkspaceAction>(NewRequest(
      "GET", "/v1/workspaces/" + PathSegment(workspaceID) + "/actions/" + PathSegment(actionID)));
}

base::Result<WorkspaceActions> Client::ListActions(const std::string& workspaceID) {
  return SendFor<WorkspaceActions>(
      NewRequest("GET", "/v1/workspaces/" + PathSegment(workspaceID) + "/actions"));
}

// The logs live under the workspace's first template: one read of the workspace, then the logs.
base::Result<std::string> Client::LogsOf(const std::string& workspaceID,
                                         const std::string& suffix) {
  // The template id is not a parameter, so it has to be fetched first. If this read fails, its
  // error is returned and no log request is sent.
  auto workspace = ListWorkspace(workspaceID);
  if (!workspace.ok()) return {std::string(), workspace.error()};
  const auto& templates = workspace->TemplateData;
  // Guards front() below, which is undefined on an empty vector.
  if (templates.empty()) {
    return base::Error::New("workspace " + workspaceID + " has no template data");
  }
  // The suffix is appended as it stands, so a caller that puts an id in it must encode that id
  // first, as GetActionLogs does. Further templates of the workspace are not looked at.
  const std::string path = "/v1/workspaces/" + PathSegment(workspaceID) + "/runtime_data/" +
                           PathSegment(templates.front().ID) + "/log_store" + suffix;
  std::string text;
  base::Error err = Send(NewRequest("GET", path), rest::Destination::Bytes(&text));
  return {std::move(text), std::move(err)};
}

// An empty suffix asks for the log_store resource itself, not for the logs of one action.
base::Result<std::string> Client::GetLogStore(const std::string& workspaceID) {
  return LogsOf(workspaceID, "");
}

base::Result<std::string> Client::GetActionLogs(const std::string& workspaceID,
                                                const std::string& actionID) {
  return LogsOf(workspaceID, "/actions/" + PathSegment(actionID));
}

base::Result<std::vector<TemplateResources>> Client::ListStateResources(
    const std::string& workspaceID) {
  return SendFor<std::vector<TemplateResources>>(
      NewRequest("GET", "/v1/workspaces/" + PathSegment(workspaceID) + "/resources"));
}

base::Result<base::Json> Client::PullStateResources(const std::string& workspaceID,
                                                    const std::string& templateID) {
  // Starts as an empty object, not JSON null, and ObjectInto writes only an accepted body, so the
  // value returned beside an error is still an object.
  base::Json state = base::Json::object();
  base::Error err =
      Send(NewRequest("GET", "/v1/workspaces/" + PathSegment(workspaceID) + "/runtime_data/" +
                                 PathSegment(templateID) + "/state_store"),
           ObjectInto(&state));
  return {std::move(state), std::move(err)};
}

base::Result<std::string> Client::ListStateFile(const std::string& id) {
  std::string text;
  base::Error err = Send(NewRequest("GET", "/v1/workspaces/" + PathSegment(id) + "/statefile"),
                         rest::Destination::Bytes(&text));
  return {std::move(text), std::move(err)};
}

// The element type is written with its namespace because inside the class the plain name finds
// this method, not the type.
base::Result<std::vector<orbitra::OutputValues>> Client::OutputValues(const std::string& id) {
  return SendFor<std::vector<orbitra::OutputValues>>(
      NewRequest("GET", "/v1/workspaces/" + PathSegment(id) + "/output_values"));
}

base::Result<TerraformCommandsResponse> Client::RunTerraformCommands(
    const std::string& id, const TerraformCommands& payload) {
  auto r = NewRequest("PUT", "/v1/workspaces/" + PathSegment(id) + "/commands");
  // Set by hand because this request does not pass through Run, which adds the header for the
  // other workspace runs.
  r.Set("refresh_token", refreshToken_);
  return SendFor<TerraformCommandsResponse>(r.JSONBody(payload));
}

base::Result<VersionResponse> Client::Version() {
  // The one use of NewRequest without the Authorization header, so the version can be asked for
  // without a token.
  return SendFor<VersionResponse>(NewRequest("GET", "/v1/version", /*authorized=*/false));
}

// ---- template uploads ----

base::Result<payloads::TemplateRepoTarUploadResponse> Client::UploadTarToWorkspace(
    const std::string& workspaceID, const std::string& templateID,
    const std::string& uploadfilepath) {
  const std::string path = "/v1/workspaces/" + PathSegment(workspaceID) + "/template_data/" +
                           PathSegment(templateID) + "/template_repo_upload";
  // The file is read before the request is built, so an unreadable path fails without any network
  // traffic.
  auto file = OpenUploadFile(uploadfilepath);
  if (!file.ok()) return file.error();
  auto r = NewRequest("PUT", path);
  r.Set("X-feature-upload-tar-workspace", settings_.UploadTarFeature);
  r.File("file", rest::File{file->name, file->content, ""});
  // Its own client without a time limit, so a large archive on a slow line is not cut off; and
  // sent as built: this request carries no Accept.
  rest::HTTPClient unlimited;
  // Only the transport settings are carried over. The time limit and connection cache set in the
  // constructor belong to client_ and do not apply here.
  unlimited.Transport = settings_.Transport;
  auto sent = rest::SendAsBuilt(r, &unlimited);
  // This path does not go through Send, so a transport failure is returned as it is, without
  // NewErrorResponse around it.
  if (!sent.ok()) return sent.error();
  payloads::TemplateRepoTarUploadResponse out;
  // The status has to be checked by hand, before decoding, so that an error body is not read as an
  // upload response.
  if (!IsSuccess(sent->StatusCode)) return {out, ErrorFromBody(sent->StatusCode, sent->Body)};
  // Decodes with the same kind of destination as SendFor, applied directly to the body already
  // received.
  base::Error err = rest::Destination::Into(&out).Take(sent->Body, true);
  return {std::move(out), std::move(err)};
}

base::Result<v2::TemplateRepoTarUploadResponse> Client::UploadTarToAction(
    const std::string& id, const std::string& uploadfilepath) {
  const std::string path = "/v2/actions/" + PathSegment(id) + "/template_repo_upload";
  auto file = OpenUploadFile(uploadfilepath);
  if (!file.ok()) return file.error();
  auto r = NewRequest("PUT", path);
  r.Set("Accept", "application/json");
  r.File("file", rest::File{file->name, file->content, ""});
  // Goes through client_ like an ordinary call, so the client's time limit covers the whole
  // upload, 30 seconds unless the constructor was given another.
  return SendFor<v2::TemplateRepoTarUploadResponse>(r);
}

// ---- actions ----

base::Result<Action> Client::CreateOrbitraAction(const Action& payload,
                                                 const std::string& githubToken) {
  auto r = NewRequest("POST", "/v2/actions");
  r.Set("X-Github-Token", githubToken);
  return SendFor<Action>(r.JSONBody(payload));
}

// Asks the same path as GetOrbitraActionDetailed; leaving out the profile is what matches the
// smaller reply type.
base::Result<ActionLite> Client::GetOrbitraActionSummary(const std::string& id) {
  return SendFor<ActionLite>(NewRequest("GET", "/v2/actions/" + PathSegment(id)));
}

base::Result<Action> Client::GetOrbitraActionDetailed(const std::string& id) {
  auto r = NewRequest("GET", "/v2/actions/" + PathSegment(id));
  // Fixed here, not left to the caller, because the full Action type expects the detailed form of
  // the reply.
  r.Query("profile", "detailed");
  return SendFor<Action>(r);
}

base::Result<ActionList> Client::ListOrbitraActions(int64_t limit, int64_t offset,
                                                    const std::string& profile) {
  auto r = NewRequest("GET", "/v2/actions");
  // Lists recognise only "ids"; another profile is left out of the query by AddProfile.
  AddProfile(r, profile, "ids");
  AddPaging(r, limit, offset);
  return SendFor<ActionList>(r);
}

base::Error Client::DeleteOrbitraAction(const std::string& id) {
  return SendDelete("/v2/actions/" + PathSegment(id));
}

base::Result<Action> Client::PatchOrbitraAction(const std::string& id, const Action& payload,
                                                const std::string& githubToken) {
  auto r = NewRequest("PATCH", "/v2/actions/" + PathSegment(id));
  r.Set("X-Github-Token", githubToken);
  return SendFor<Action>(r.JSONBody(payload));
}

// ---- jobs ----

base::Result<Job> Client::CreateOrbitraJob(const Job& payload) {
  auto r = NewRequest("POST", "/v2/jobs");
  r.Set("refresh_token", refreshToken_);
  return SendFor<Job>(r.JSONBody(payload));
}

base::Result<JobLite> Client::GetOrbitraJobSummary(const std::string& id) {
  return SendFor<JobLite>(NewRequest("GET", "/v2/jobs/" + PathSegment(id)));
}

base::Result<Job> Client::GetOrbitraJobDetailed(const std::string& id) {
  auto r = NewRequest("GET", "/v2/jobs/" + PathSegment(id));
  r.Query("profile", "detailed");
  return SendFor<Job>(r);
}

base::Result<JobList> Client::ListOrbitraJobs(const ListJobReqPayload& listReq) {
  auto r = NewRequest("GET", "/v2/jobs");
  r.Query("resource", listReq.ResourceType);
  // The resource id is sent as action_id whatever the resource type is, and both parameters are
  // set without a check for empty values.
  r.Query("action_id", listReq.ResourceID);
  AddProfile(r, listReq.Profile, "ids");
  // Sent only when set; a false flag leaves the parameter out and does not send a negative value.
  if (listReq.IsAll) r.Query("list", "all");
  AddPaging(r, listReq.Limit, listReq.Offset);
  return SendFor<JobList>(r);
}

base::Error Client::DeleteOrbitraJob(const std::string& id) {
  return SendDelete("/v2/jobs/" + PathSegment(id));
}

// The request has no body: the job id in the path and the refresh token are all the caller's data
// it carries.
base::Result<Job> Client::UpdateOrbitraJob(const std::string& id) {
  auto r = NewRequest("PUT", "/v2/jobs/" + PathSegment(id));
  r.Set("refresh_token", refreshToken_);
  return SendFor<Job>(r);
}

base::Result<std::string> Client::GetOrbitraJobLogs(const std::string& jobID, bool logPrefix,
                                                    bool logHeader) {
  auto r = NewRequest("GET", "/v2/jobs/" + PathSegment(jobID) + "/logs");
  // The two flags are sent only to switch something off. With both true the query is empty; with
  // logHeader false alone it is log_cmd=false, which is the service's name for that flag.
  if (!logPrefix) r.Query("log_prefix", "false");
  if (!logHeader) r.Query("log_cmd", "false");
  std::string text;
  base::Error err = Send(r, rest::Destination::Bytes(&text));
  return {std::move(text), std::move(err)};
}

// ---- shared datasets ----

base::Result<SharedDataSetResponse> Client::ListSharedData(const std::string& id) {
  return SendFor<SharedDataSetResponse>(
      NewRequest("GET", "/v2/shared_datasets/" + PathSegment(id)));
}

base::Result<SharedDataSetResponse> Client::CreateSharedData(
    const SharedDataCreateRequest& payload) {
  auto r = NewRequest("POST", "/v2/shared_datasets");
  return SendFor<SharedDataSetResponse>(r.JSONBody(payload));
}

base::Result<SharedDataSetResponse> Client::UpdateSharedData(
    const std::string& id, const SharedDataCreateRequest& payload) {
  auto r = NewRequest("PUT", "/v2/shared_datasets/" + PathSegment(id));
  return SendFor<SharedDataSetResponse>(r.JSONBody(payload));
}

base::Result<SharedDataSetResponseList> Client::ListAllSharedDatas(const std::string& region) {
  auto r = NewRequest("GET", "/v2/shared_datasets");
  // An empty region means no filter, as in ListRequest, but this listing has no paging.
  if (!region.empty()) r.Query("region", region);
  return SendFor<SharedDataSetResponseList>(r);
}

base::Error Client::DeleteSharedData(const std::string& id) {
  return SendDelete("/v2/shared_datasets/" + PathSegment(id));
}

// ---- inventories ----

base::Result<InventoryResourceRecord> Client::CreateInventory(
    const InventoryResourceDefinition& payload) {
  auto r = NewRequest("POST", "/v2/inventories");
  return SendFor<InventoryResourceRecord>(r.JSONBody(payload));
}

base::Result<InventoryResourceRecord> Client::UpdateInventory(
    const std::string& id, const InventoryResourceDefinition& payload) {
  auto r = NewRequest("PUT", "/v2/inventories/" + PathSegment(id));
  return SendFor<InventoryResourceRecord>(r.JSONBody(payload));
}

base::Result<InventoryResourceRecordList> Client::ListInventories(int64_t limit, int64_t offset,
                                                                  const std::string& profile) {
  auto r = NewRequest("GET", "/v2/inventories");
  AddProfile(r, profile, "ids");
  AddPaging(r, limit, offset);
  return SendFor<InventoryResourceRecordList>(r);
}

base::Error Client::DeleteInventory(const std::string& id) {
  return SendDelete("/v2/inventories/" + PathSegment(id));
}

base::Result<InventoryResourceRecord> Client::GetInventory(const std::string& id,
                                                           const std::string& profile) {
  auto r = NewRequest("GET", "/v2/inventories/" + PathSegment(id));
  // Reading one record recognises "detailed", whereas the listing recognises "ids"; passing the
  // listing's value here sends no profile.
  AddProfile(r, profile, "detailed");
  return SendFor<InventoryResourceRecord>(r);
}

// ---- resource queries ----

base::Result<ResourceQueryRecord> Client::CreateResourceQuery(
    const ResourceQueryDefinition& payload) {
  auto r = NewRequest("POST", "/v2/resources_query");
  return SendFor<ResourceQueryRecord>(r.JSONBody(payload));
}

base::Result<ResourceQueryRecord> Client::UpdateResourceQuery(
    const std::string& id, const ResourceQueryDefinition& payload) {
  auto r = NewRequest("PUT", "/v2/resources_query/" + PathSegment(id));
  return SendFor<ResourceQueryRecord>(r.JSONBody(payload));
}

base::Result<ResourceQueryRecordList> Client::ListResourceQuery(int64_t limit, int64_t offset,
                                                                const std::string& profile) {
  auto r = NewRequest("GET", "/v2/resources_query");
  AddProfile(r, profile, "ids");
  AddPaging(r, limit, offset);
  return SendFor<ResourceQueryRecordList>(r);
}

base::Error Client::DeleteResourceQuery(const std::string& id) {
  return SendDelete("/v2/resources_query/" + PathSegment(id));
}

base::Result<ResourceQueryRecord> Client::GetResourceQuery(const std::string& id,
                                                           const std::string& profile) {
  auto r = NewRequest("GET", "/v2/resources_query/" + PathSegment(id));
  // As in GetInventory, only "detailed" reaches the service.
  AddProfile(r, profile, "detailed");
  return SendFor<ResourceQueryRecord>(r);
}

// Runs a stored query: a POST on the path that update, read and delete also use, so the method
// alone tells them apart. No body is sent.
base::Result<ResourceQueryResponseRecord> Client::RunResourceQuery(const std::string& id) {
  return SendFor<ResourceQueryResponseRecord>(
      NewRequest("POST", "/v2/resources_query/" + PathSegment(id)));
}

// ---- key management ----
// These go through the typed service client: a service object of their own per call, so they
// carry its headers and none of this client's, and never use this client's REST client.

namespace {

namespace typed = orbitraserviceapiv1;

// Keeps "absent" apart from "empty": a missing key leaves the optional unset, while a key with an
// empty value sets it to the empty string.
void SetWhenPresent(std::optional<std::string>& field, const KMSSettingsMap& settings,
                    const char* key) {
  const auto entry = settings.find(key);
  if (entry != settings.end()) field = entry->second;
}

// The record of `EnableKMS`: the secondary root key only when both its CRN and its endpoint
// are given, whatever their values.
std::shared_ptr<typed::ReplaceKmsSettingsOptions> ReplaceOptionsOf(const KMSSettingsMap& settings) {
  auto options = std::make_shared<typed::ReplaceKmsSettingsOptions>();
  SetWhenPresent(options->Location, settings, "location");
  SetWhenPresent(options->EncryptionScheme, settings, "scheme");
  SetWhenPresent(options->ResourceGroup, settings, "group");
  // The primary key record is attached even when none of its three settings is present; its fields
  // are then unset.
  auto primary = std::make_shared<typed::KMSSettingsPrimaryCrk>();
  SetWhenPresent(primary->KmsName, settings, "primary_name");
  SetWhenPresent(primary->KeyCrn, settings, "primary_crn");
  SetWhenPresent(primary->KmsPrivateEndpoint, settings, "primary_endpoint");
  options->PrimaryCrk = std::move(primary);
  // With secondary_name and secondary_crn but no secondary_endpoint, the whole record is left out
  // and the name and CRN are not sent. The test is for the keys alone, so empty values pass it.
  if (settings.contains("secondary_crn") && settings.contains("secondary_endpoint")) {
    auto secondary = std::make_shared<typed::KMSSettingsSecondaryCrk>();
    SetWhenPresent(secondary->KmsName, settings, "secondary_name");
    SetWhenPresent(secondary->KeyCrn, settings, "secondary_crn");
    SetWhenPresent(secondary->KmsPrivateEndpoint, settings, "secondary_endpoint");
    options->SecondaryCrk = std::move(secondary);
  }
  return options;
}

// One typed call on a service object made for it over `url`, the bare access token and the run's
// transport settings. Its error is passed on unchanged; the detailed response is dropped. A 2xx
// reply that gives no model (a body that is not JSON, or null) is the empty-body failure, so a
// caller never meets absent settings.
template <class T, class Call>
base::Result<std::shared_ptr<T>> CallTyped(const std::string& url, const std::string& token,
                                           const platform::TransportSettings& transport,
                                           Call&& call) {
  typed::OrbitraServiceApiV1Options options;
  options.URL = url;
  options.Authenticator = core::NewBearerTokenAuthenticator(token);
  options.Transport = transport;
  auto service = typed::NewOrbitraServiceApiV1(&options);
  // A service object that cannot be built ends the call here, before the dereference below and
  // before anything is sent.
  if (!service.ok()) return service.error();
  // The service lives only until this function returns, so the callable must finish its work with
  // it now and not keep the reference. The model is held by shared pointer and outlives it.
  typed::Outcome<T> outcome = call(**service);
  // The error is tested before the model, so a failed call reports its own cause and not the
  // empty-body error.
  if (outcome.Err) return outcome.Err;
  if (outcome.Result == nullptr) return rest::ErrEmptyResponseBody();
  return outcome.Result;
}

}  // namespace

base::Result<std::shared_ptr<typed::KMSSettings>> Client::GetKMSInfo(const std::string& location) {
  return CallTyped<typed::KMSSettings>(
      serverURL_, token_, settings_.Transport, [&](const typed::OrbitraServiceApiV1& service) {
        // The options object is a temporary that lives to the end of this full expression, so the
        // raw pointer is valid during the call. It must not be kept beyond it.
        return service.GetKmsSettings(service.NewGetKmsSettingsOptions(location).get());
      });
}

base::Result<std::shared_ptr<typed::KMSSettings>> Client::EnableKMS(
    const KMSSettingsMap& settings) {
  return CallTyped<typed::KMSSettings>(
      serverURL_, token_, settings_.Transport, [&](const typed::OrbitraServiceApiV1& service) {
        // The settings are captured by reference, which holds because CallTyped runs the lambda
        // before it returns. The options are a temporary, as in GetKMSInfo.
        return service.ReplaceKmsSettings(ReplaceOptionsOf(settings).get());
      });
}

base::Result<std::shared_ptr<typed::KMSDiscovery>> Client::ListInstances(
    const std::string& location, const std::string& encryptionScheme) {
  return CallTyped<typed::KMSDiscovery>(
      serverURL_, token_, settings_.Transport, [&](const typed::OrbitraServiceApiV1& service) {
        // The options constructor takes the encryption scheme first and the location second, the
        // reverse of this method's parameters. Both are strings, so a swap would still compile.
        return service.GetDiscoveredKmsInstances(
            service.NewGetDiscoveredKmsInstancesOptions(encryptionScheme, location).get());
      });
}

}  // namespace orbitra
