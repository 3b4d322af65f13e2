#pragma once
// One executor for every operation of the typed client. An operation is a constant descriptor
// (its record's name, method, path segments, whether it asks for JSON, what it returns); its
// options record's field table says where each field goes. `Execute` runs the request pattern:
//
//   1. an absent record fails ("<record> cannot be nil"); 2. the record's validation rules;
//   3. the URL from the service URL, the segments and the path fields by position;
//   4. headers, each under its exact name, a later one replacing an earlier: the record's
//      `Headers`, User-Agent, Accept (when the operation asks for JSON), Content-Type (when it
//      sends a JSON body), the header fields that are set;
//   5. the query fields that are set; 6. the body fields that are set, as one JSON object with
//      its keys sorted, "<", ">" and "&" escaped and a line feed ("{}" when none is set), or the
//      record's form part (its stream must be set: checked right after validation);
//   7. Build; 8. Request; 9. a model result decoded from the reply's raw properties, or the
//      reply's text (absent for JSON null, "" for an empty body of another type), or nothing:
//      an operation without a result passes no holder, and the reply's body is not read.
//
// A failure before step 8 sends nothing and gives no detailed response; a failure from step 8 on
// keeps the detailed response. The result is absent whenever the error is set.
#include <algorithm>
#include <any>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/errors/error.h"
#include "base/json/json_writer.h"
#include "core/base_service.h"
#include "core/detailed_response.h"
#include "core/request_builder.h"
#include "orbitraserviceapiv1/model.h"
#include "orbitraserviceapiv1/options.h"

namespace orbitraserviceapiv1 {

// What an operation returns: a model, the reply as text, or nothing.
enum class ResultKind { kModel, kText, kNone };

struct Operation {
  std::string_view record;  // the options record's name in lower camel case
  std::string_view method;
  std::span<const std::string_view> segments;
  bool accept_json;  // sends "Accept: application/json"
  ResultKind result;
};

// The result of an operation without one.
struct Nothing {};

// The outcome of one operation: the result (absent with an error), the detailed response (absent
// when nothing came back) and the error.
template <class T>
struct Outcome {
  std::shared_ptr<T> Result;
  std::shared_ptr<core::DetailedResponse> Response;
  base::Error Err;
};

// An operation without a result gives back only the detailed response and the error.
template <>
struct Outcome<Nothing> {
  std::shared_ptr<core::DetailedResponse> Response;
  base::Error Err;
};

namespace detail {

// Steps 3 to 7 for any record: the HTTP request, or the failure of the step that failed.
struct Planned {
  std::string method;
  std::vector<std::string> path;
  std::vector<std::pair<std::string, std::string>> query;
  std::vector<std::pair<std::string, std::string>> header;  // after the record's Headers
  std::optional<std::string> body;                          // a JSON body, line feed included
  // The one form part of a multipart body: field name, part Content-Type ("" for none), contents.
  struct FormPart {
    std::string field;
    std::string content_type;
    Stream contents;
  };
  std::optional<FormPart> form;
};

// "tarFileName must be supplied" for the field TarFileName.
base::Error MustBeSupplied(std::string_view field);

base::Result<core::HTTPRequest> BuildRequest(const core::BaseService& service,
                                             const Operation& operation, const Planned& planned,
                                             const HeaderMap* extra);

// Steps 8 and 9 once the request is built.
base::Error Send(const core::BaseService& service, const Operation& operation,
                 core::HTTPRequest request, std::shared_ptr<core::DetailedResponse>& response,
                 std::optional<std::string>& text);

}  // namespace detail

template <class T, class R>
Outcome<T> Execute(const core::BaseService& service, const Operation& operation, const R* options) {
  Outcome<T> out;
  const std::string record(operation.record);
  if (options == nullptr) {
    out.Err = base::Error::New(record + " cannot be nil");
    return out;
  }
  if (base::Error e = core::ValidateStruct(*options, record)) {
    out.Err = e;
    return out;
  }
  for (const OptionField<R>& field : R::Fields()) {
    if (field.sent == Sent::kForm && !field.present(*options)) {
      out.Err = detail::MustBeSupplied(field.name);
      return out;
    }
  }
  detail::Planned planned;
  planned.method = std::string(operation.method);
  bool has_body = false;
  base::JsonWriter body;
  body.BeginObject();
  // The body's keys in ascending byte order: the fields sorted by their keys.
  std::vector<const OptionField<R>*> body_fields;
  for (const OptionField<R>& field : R::Fields()) {
    if (field.sent == Sent::kBody) {
      has_body = true;
      if (field.present(*options)) body_fields.push_back(&field);
      continue;
    }
    if (field.sent == Sent::kPath) {
      planned.path.push_back(field.present(*options) ? field.text(*options) : "");
    } else if (field.sent == Sent::kForm || field.sent == Sent::kFormType) {
      if (!planned.form) planned.form.emplace();
      if (field.sent == Sent::kForm) {
        planned.form->field = std::string(field.wire);
        planned.form->contents = field.stream(*options);
      } else if (field.present(*options)) {
        planned.form->content_type = field.text(*options);
      }
    } else if (field.present(*options)) {
      auto& list = field.sent == Sent::kQuery ? planned.query : planned.header;
      list.emplace_back(std::string(field.wire), field.text(*options));
    }
  }
  std::sort(body_fields.begin(), body_fields.end(),
            [](const OptionField<R>* a, const OptionField<R>* b) { return a->wire < b->wire; });
  for (const OptionField<R>* field : body_fields) {
    body.Key(field->wire);
    field->json(body, *options);
  }
  body.EndObject();
  if (has_body) {
    if (!body.ok()) {
      out.Err = body.error();
      return out;
    }
    planned.body = body.Take() + "\n";
  }
  auto request = detail::BuildRequest(service, operation, planned, options->Headers.get());
  if (!request.ok()) {
    out.Err = request.error();
    return out;
  }
  std::optional<std::string> text;
  out.Err = detail::Send(service, operation, std::move(*request), out.Response, text);
  if (out.Err) return out;
  if constexpr (TypedModel<T>) {
    const auto* raw = out.Response ? std::any_cast<core::RawMap>(&out.Response->Result) : nullptr;
    if (raw == nullptr) return out;  // not JSON, or null: no model
    std::optional<T> model;
    if (base::Error e = core::UnmarshalModel(*raw, "", &model, ModelOf<T>())) {
      out.Err = e;
      return out;
    }
    if (!model) return out;
    out.Result = std::make_shared<T>(std::move(*model));
    out.Response->Result = out.Result;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (text) out.Result = std::make_shared<std::string>(std::move(*text));
  }
  return out;
}

}  // namespace orbitraserviceapiv1
