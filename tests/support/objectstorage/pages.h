#pragma once
// A paged operation for tests: "ListEntries" over a client whose exchange answers page k of n with
// the body "k"; its Unmarshal handler fills a ListOutput with one entry "key-k", IsTruncated and,
// on every page but the last, NextMarker "m<k>". Its Build handler puts the input's marker into
// the query ("marker=-" when unset), so the sent URLs show what each page asked for.
#include <memory>

#include "objectstorage/arvex/client/client.h"
#include "objectstorage/arvex/request/pagination.h"
#include "tests/support/objectstorage/records.h"
#include "tests/support/objectstorage/requests.h"

namespace support::objectstorage {

class PagedService {
 public:
  explicit PagedService(int pages);

  // A request of ListEntries with a new ListOutput.
  std::shared_ptr<request::Request> NewRequest(std::shared_ptr<ListInput> input) const;

  ::objectstorage::client::Client Client;
  std::shared_ptr<ScriptedExchange> Exchange;
  // Marker <- NextMarker while IsTruncated; change it to page by other fields.
  std::shared_ptr<request::Operation> Operation;
};

}  // namespace support::objectstorage
