// The operations on the service's actions.
#include "orbitraserviceapiv1/action_operations.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "orbitraserviceapiv1/orbitra_service_api_v1.h"

namespace orbitraserviceapiv1 {
namespace {

// clang-format off
constexpr std::string_view kActionsPath[] = {"v2/actions"};
// The first text names the options record in error messages, as in "createActionOptions failed
// validation". The true asks for a JSON reply through the Accept header.
constexpr Operation kCreateAction{"createActionOptions", "POST", kActionsPath, true, ResultKind::kModel};
constexpr Operation kListActions{"listActionsOptions", "GET", kActionsPath, true, ResultKind::kModel};
// The path is the same single piece that create and list use; the action identifier is appended
// from the record's kPath field, so "a" gives /v2/actions/a.
constexpr Operation kGetAction{"getActionOptions", "GET", kActionsPath, true, ResultKind::kModel};
constexpr Operation kUpdateAction{"updateActionOptions", "PATCH", kActionsPath, true, ResultKind::kModel};
// No Accept, and the reply's body is not read.
constexpr Operation kDeleteAction{"deleteActionOptions", "DELETE", kActionsPath, false, ResultKind::kNone};
// clang-format on

}  // namespace

// Execute is given the result type separately from the operation's ResultKind, so the two must be
// kept in step: a model type with kModel.
Outcome<Action> OrbitraServiceApiV1::CreateAction(const CreateActionOptions* options) const {
  return Execute<Action>(*Service, kCreateAction, options);
}

// A null record is reported in the outcome's Err as "listActionsOptions cannot be nil".
Outcome<ActionList> OrbitraServiceApiV1::ListActions(const ListActionsOptions* options) const {
  return Execute<ActionList>(*Service, kListActions, options);
}

Outcome<Action> OrbitraServiceApiV1::GetAction(const GetActionOptions* options) const {
  return Execute<Action>(*Service, kGetAction, options);
}

Outcome<Action> OrbitraServiceApiV1::UpdateAction(const UpdateActionOptions* options) const {
  return Execute<Action>(*Service, kUpdateAction, options);
}

// Nothing goes with kNone: success is known from the status alone, and the response carries no
// result.
Outcome<Nothing> OrbitraServiceApiV1::DeleteAction(const DeleteActionOptions* options) const {
  return Execute<Nothing>(*Service, kDeleteAction, options);
}

// Create has no required field of its own, so the builder takes no arguments, and the untouched
// record sends the body {}.
std::shared_ptr<CreateActionOptions> OrbitraServiceApiV1::NewCreateActionOptions() const {
  return std::make_shared<CreateActionOptions>();
}

std::shared_ptr<ListActionsOptions> OrbitraServiceApiV1::NewListActionsOptions() const {
  return std::make_shared<ListActionsOptions>();
}

// An empty identifier is accepted here and fails later, when GetAction is called, with "path
// parameter '[0]' is empty".
std::shared_ptr<GetActionOptions> OrbitraServiceApiV1::NewGetActionOptions(
    std::string action_id) const {
  auto options = std::make_shared<GetActionOptions>();
  options->SetActionID(std::move(action_id));
  return options;
}

std::shared_ptr<UpdateActionOptions> OrbitraServiceApiV1::NewUpdateActionOptions(
    std::string action_id) const {
  auto options = std::make_shared<UpdateActionOptions>();
  options->SetActionID(std::move(action_id));
  return options;
}

// Force and Propagate stay unset, so neither header is sent unless the caller sets it.
std::shared_ptr<DeleteActionOptions> OrbitraServiceApiV1::NewDeleteActionOptions(
    std::string action_id) const {
  auto options = std::make_shared<DeleteActionOptions>();
  options->SetActionID(std::move(action_id));
  return options;
}

}  // namespace orbitraserviceapiv1
