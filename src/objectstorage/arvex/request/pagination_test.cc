/*
 * Runs HasNextPage, NextPage and EachPage against a fake paged service and checks which page
 * counts as the last. Page makes a request that is never sent and fills its output by hand, so the
 * token rules can be tried one at a time. The EachPage tests send their requests through the fake
 * and compare the URLs it recorded, which show the tokens that went out. A test that needs its own
 * paginator puts it on the service's Operation before it makes the request.
 */
#include "objectstorage/arvex/request/pagination.h"

#include <gtest/gtest.h>

#include "objectstorage/arvex/request/request.h"
#include "tests/support/objectstorage/pages.h"

namespace objectstorage::request {
namespace {

namespace fake = support::objectstorage;
using fake::ListOutput;
using fake::Text;

// A finished page: a request of the service whose output is filled by `fill`.
std::shared_ptr<Request> Page(const fake::PagedService& service,
                              const std::function<void(ListOutput&)>& fill,
                              const std::shared_ptr<fake::ListInput>& input = nullptr) {
  // Without an input the page is one that was asked for with no tokens at all.
  auto r = service.NewRequest(input ? input : std::make_shared<fake::ListInput>());
  // Writes into the request's own output record, so the paging methods read it as if a response
  // had been unmarshalled.
  fill(*std::static_pointer_cast<ListOutput>(r->Data));
  return r;
}

TEST(PaginationTest, WhetherThereIsANextPage) {
  fake::PagedService service(1);
  struct Case {
    std::string name;
    Paginator paginator;
    // Sets only the fields a case needs; the rest of the output keeps its zero state.
    std::function<void(ListOutput&)> fill;
    bool next;
    // Fills the input this page was asked with. The default leaves it empty, so no token can match
    // one already sent.
    std::function<void(fake::ListInput&)> sent = [](fake::ListInput&) {};
  };
  // The fields go by position: input tokens, output tokens, limit field, truncation flag. The
  // limit stays empty because paging does not read it.
  const Paginator marker{{"Marker"}, {"NextMarker"}, "", "IsTruncated"};
  const Case cases[] = {
      {"truncated with a token", marker,
       [](ListOutput& o) {
         o.IsTruncated = std::make_shared<bool>(true);
         o.NextMarker = Text("m");
       },
       true},
      {"a false truncation flag", marker,
       [](ListOutput& o) {
         // The false flag decides alone: the token beside it is usable and still names no next
         // page.
         o.IsTruncated = std::make_shared<bool>(false);
         o.NextMarker = Text("m");
       },
       false},
      {"an unset truncation flag", marker, [](ListOutput& o) { o.NextMarker = Text("m"); }, false},
      {"a plain false truncation flag",
       {{"Marker"}, {"NextMarker"}, "", "More"},
       [](ListOutput& o) { o.NextMarker = Text("m"); },
       false},
      {"a plain true truncation flag",
       {{"Marker"}, {"NextMarker"}, "", "More"},
       [](ListOutput& o) {
         // More is a plain bool, not a pointer, so it has no unset state; the case above leaves it
         // at false and gets no next page.
         o.More = true;
         o.NextMarker = Text("m");
       },
       true},
      {"no truncation flag",
       {{"Marker"}, {"NextMarker"}, "", ""},
       [](ListOutput& o) { o.NextMarker = Text("m"); },
       true},
      {"empty tokens",
       {{"Marker", "Token"}, {"NextMarker", "Plain"}, "", ""},
       [](ListOutput& o) { o.NextMarker = Text(""); },
       false},
      {"a token path that does not parse",
       {{"Marker"}, {"Next["}, "", ""},
       [](ListOutput& o) { o.NextMarker = Text("m"); },
       false},
      {"a token from a list",
       {{"Marker"}, {"Contents[-1].Key"}, "", ""},
       [](ListOutput& o) {
         // The list holds one entry, so index -1 in the path picks that entry and the token is
         // "last".
         o.Contents = std::vector<std::shared_ptr<fake::Entry>>{std::make_shared<fake::Entry>()};
         o.Contents->back()->Key = Text("last");
       },
       true},
      // The service answers with the token it was sent: the next page would be this one again.
      {"the token just sent", marker,
       [](ListOutput& o) {
         o.IsTruncated = std::make_shared<bool>(true);
         o.NextMarker = Text("m");
       },
       false, [](fake::ListInput& in) { in.Marker = Text("m"); }},
      {"the tokens just sent",
       {{"Marker", "Token"}, {"NextMarker", "NextToken"}, "", ""},
       [](ListOutput& o) { o.NextToken = Text("t"); },
       false,
       [](fake::ListInput& in) { in.Token = Text("t"); }},
      {"one token of two new",
       {{"Marker", "Token"}, {"NextMarker", "NextToken"}, "", ""},
       [](ListOutput& o) {
         // The marker repeats what was sent ("m") but the other token moves from "t" to "t2". One
         // changed token is enough for a next page; all must repeat to end the paging.
         o.NextMarker = Text("m");
         o.NextToken = Text("t2");
       },
       true,
       [](fake::ListInput& in) {
         in.Marker = Text("m");
         in.Token = Text("t");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the paginator of the case before, since all cases share one service.
    service.Operation->Paginator = std::make_shared<Paginator>(c.paginator);
    auto input = std::make_shared<fake::ListInput>();
    // The input must be filled before the request is made from it, as a real caller would do.
    c.sent(*input);
    auto r = Page(service, c.fill, input);
    EXPECT_EQ(r->HasNextPage(), c.next);
    // NextPage has to agree with HasNextPage: null exactly when there is no next page.
    EXPECT_EQ(r->NextPage() != nullptr, c.next);
  }

  // With no paginator nothing says where the tokens are, so a filled NextMarker is ignored.
  service.Operation->Paginator = nullptr;
  auto r = Page(service, [](ListOutput& o) { o.NextMarker = Text("m"); });
  EXPECT_FALSE(r->HasNextPage());
  EXPECT_EQ(r->NextPage(), nullptr);
}

TEST(PaginationTest, TheNextRequestTakesTheTokensInACopyOfTheInput) {
  fake::PagedService service(1);
  service.Operation->Paginator = std::make_shared<Paginator>(
      Paginator{{"Marker", "Token"}, {"NextMarker", "NextToken"}, "", ""});
  auto input = std::make_shared<fake::ListInput>();
  input->Bucket = Text("b");
  input->Marker = Text("old");
  auto r = Page(
      service, [](ListOutput& o) { o.NextToken = Text("t2"); }, input);
  // Added to this request alone. The equal list lengths checked below therefore show that the next
  // request takes its handlers from this request, not from the client.
  r->Handlers.Complete.PushBackNamed({"test.Changed", [](Request&) {}});

  std::shared_ptr<Request> next = r->NextPage();
  ASSERT_NE(next, nullptr);
  auto in = std::dynamic_pointer_cast<fake::ListInput>(next->Params);
  ASSERT_NE(in, nullptr);
  // The tokens must go into a separate record; written in place they would change the input of the
  // page already asked for.
  EXPECT_NE(in, input);
  EXPECT_EQ(*in->Bucket, "b");
  EXPECT_EQ(in->Marker, nullptr);  // the first token is unset: a null entry
  ASSERT_NE(in->Token, nullptr);
  EXPECT_EQ(*in->Token, "t2");
  EXPECT_EQ(*input->Marker, "old");
  // A new output of the same type, in its zero state, and the lists with their changes.
  auto out = std::dynamic_pointer_cast<ListOutput>(next->Data);
  ASSERT_NE(out, nullptr);
  EXPECT_NE(next->Data, r->Data);
  EXPECT_EQ(out->NextToken, nullptr);
  EXPECT_EQ(next->Handlers.Complete.Len(), r->Handlers.Complete.Len());
  EXPECT_EQ(next->Operation, r->Operation);
}

// With three pages the first request carries no marker, shown as "-" in its URL, and the next two
// carry m1 and m2. Only the third call sees the last flag.
TEST(PaginationTest, EachPageWalksEveryPageUntilTheCallbackStops) {
  fake::PagedService service(3);
  std::vector<std::string> seen;
  auto r = service.NewRequest(std::make_shared<fake::ListInput>());
  arvexerr::Err err = r->EachPage([&](const Output& data, bool last) {
    auto out = std::static_pointer_cast<ListOutput>(data);
    seen.push_back(*out->Contents->front()->Key + (last ? " last" : ""));
    return true;
  });
  EXPECT_EQ(err, nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"key-1", "key-2", "key-3 last"}));
  std::vector<std::string> urls;
  for (const auto& sent : service.Exchange->Sent()) urls.push_back(sent.url);
  EXPECT_EQ(urls, (std::vector<std::string>{"https://pages.example?marker=-",
                                            "https://pages.example?marker=m1",
                                            "https://pages.example?marker=m2"}));

  fake::PagedService stopping(3);
  int calls = 0;
  err =
      stopping.NewRequest(std::make_shared<fake::ListInput>())->EachPage([&](const Output&, bool) {
        ++calls;
        // False on the first page ends the walk before a second request goes out, though two pages
        // remain.
        return false;
      });
  EXPECT_EQ(err, nullptr);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(stopping.Exchange->Sent().size(), 1u);

  fake::PagedService failing(3);
  auto first = failing.NewRequest(std::make_shared<fake::ListInput>());
  // Put in front, so the error is set ahead of the client's own Send handlers; the walk must hand
  // it back unchanged.
  first->Handlers.Send.PushFront([](Request& r) { r.Error = arvexerr::NewPlain("down"); });
  err = first->EachPage([&](const Output&, bool) { return true; });
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(err->Error(), "down");
}

// A service that names the same next page every time: the walk ends after the page that
// repeated the token it was sent, and that page, a real page of results, is still given to the
// callback as the last one.
TEST(PaginationTest, EachPageEndsWhenTheServiceRepeatsTheTokenItWasSent) {
  fake::PagedService service(2);
  // Registered on the client before the request is made, and at the back of the list, so it
  // overwrites the tokens the fake has just filled in. Page one was sent no marker and answers
  // "again", so there is a next page; page two was sent "again" and answers the same, so it is the
  // last.
  service.Client.Handlers.Unmarshal.PushBackNamed(
      {"test.SameToken", [](Request& r) {
         auto out = std::static_pointer_cast<ListOutput>(r.Data);
         out->IsTruncated = std::make_shared<bool>(true);
         out->NextMarker = Text("again");
       }});
  std::vector<std::string> seen;
  arvexerr::Err err = service.NewRequest(std::make_shared<fake::ListInput>())
                          ->EachPage([&](const Output& data, bool last) {
                            auto out = std::static_pointer_cast<ListOutput>(data);
                            seen.push_back(*out->Contents->front()->Key + (last ? " last" : ""));
                            return seen.size() < 10;  // bounds the walk should it not end
                          });
  EXPECT_EQ(err, nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"key-1", "key-2 last"}));
  std::vector<std::string> urls;
  for (const auto& sent : service.Exchange->Sent()) urls.push_back(sent.url);
  EXPECT_EQ(urls, (std::vector<std::string>{"https://pages.example?marker=-",
                                            "https://pages.example?marker=again"}));
}

TEST(PaginationTest, ARequestWithoutLoggerLeavesTheFlagsAsTheyWere) {
  // The flag belongs to the whole process and another test may have set it, so the test compares
  // with the earlier value and does not expect false.
  const bool before = logDeprecatedHasNextPage.load();
  fake::PagedService service(1);
  auto r = service.NewRequest(std::make_shared<fake::ListInput>());
  r->HasNextPage();
  EXPECT_EQ(logDeprecatedHasNextPage.load(), before);
}

}  // namespace
}  // namespace objectstorage::request
