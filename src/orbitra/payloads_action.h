#pragma once
// Records of the service's v2 API for actions, inventories and resource queries.
namespace orbitra {
struct Action;
struct ActionLite;
struct ActionList;
struct InventoryResourceDefinition;
struct InventoryResourceRecord;
struct InventoryResourceRecordList;
struct ResourceQueryDefinition;
struct ResourceQueryRecord;
struct ResourceQueryRecordList;
struct ResourceQueryResponseRecord;
namespace v2 {
struct TemplateRepoTarUploadResponse;
}
}  // namespace orbitra
