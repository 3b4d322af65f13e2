/*
 * Pins down the exact error texts, the rules by which causes are returned, and the kinds an error
 * can be cast to. Errors are built through the public constructors and inspected through `As`, as
 * callers holding a plain `Err` would do.
 */
#include "objectstorage/arvex/arvexerr/errors.h"

#include <gtest/gtest.h>

namespace objectstorage::arvexerr {
namespace {

// One error and the full text expected of it; `name` only labels a failed comparison.
struct TextCase {
  const char* name;
  Err err;
  std::string text;
};

// The cases cover each part of the text both absent and present, including the ": " that remains
// when code and message are both empty.
TEST(ErrorTextTest, FollowsCodeMessageExtraAndCause) {
  const std::string dump_line_1 =
      "00000000  30 31 32 33 34 35 36 37  38 39 61 62 63 64 65 66  |0123456789abcdef|\n";
  // A full hex field is 50 columns: 16 bytes of three characters and two group gaps. One byte
  // fills two of them, which leaves 48 blanks before the bar.
  const std::string dump_line_2 = "00000010  01" + std::string(48, ' ') + "|.|\n";
  // Seventeen bytes are one more than a dump line holds, and the last is unprintable, so both the
  // padding and the dot are exercised.
  const std::string seventeen = "0123456789abcdef\x01";
  const TextCase cases[] = {
      {"code and message", New("A", "b", nullptr), "A: b"},
      {"empty code and message", New("", "", nullptr), ": "},
      {"two-line cause", New("A", "b", NewPlain("x\ny")), "A: b\ncaused by: x\ny"},
      {"two causes, one a line each",
       newBaseError("A", "b", {NewPlain("x"), New("C", "d", nullptr)}), "A: b\ncaused by: x\nC: d"},
      {"request failure without cause", NewRequestFailure(New("C", "m", nullptr), 0, ""),
       "C: m\n\tstatus code: 0, request id: "},
      {"request failure with cause", NewRequestFailure(New("C", "m", NewPlain("low")), 404, "R1"),
       "C: m\n\tstatus code: 404, request id: R1\ncaused by: low"},
      {"unmarshal error without bytes", NewUnmarshalError(nullptr, "m", ""), "UnmarshalError: m"},
      {"unmarshal error with 17 bytes", NewUnmarshalError(nullptr, "m", seventeen),
       "UnmarshalError: m\n\t" + dump_line_1 + dump_line_2},
      {"unmarshal error with cause", NewUnmarshalError(NewPlain("bad"), "m", seventeen),
       "UnmarshalError: m\n\t" + dump_line_1 + dump_line_2 + "\ncaused by: bad"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(c.err->Error(), c.text) << c.name;
}

TEST(ErrorTextTest, SprintErrorWithoutExtraOrCauseIsCodeColonMessage) {
  EXPECT_EQ(SprintError("X", "y", "", nullptr), "X: y");
  EXPECT_EQ(SprintError("X", "y", "e", NewPlain("c")), "X: y\n\te\ncaused by: c");
  EXPECT_EQ(HexDump(""), "");
}

// Pointers are compared rather than texts, so a single cause must come back as the same object and
// not as an equal copy.
TEST(OrigErrTest, OneCauseIsItselfAndSeveralBecomeABatch) {
  Err plain = NewPlain("p");
  ErrorPtr coded = New("A", "B", nullptr);
  Err second = NewPlain("s");

  EXPECT_EQ(New("X", "y", nullptr)->OrigErr(), nullptr);
  // Without a cause the list is empty; it does not hold an empty pointer.
  EXPECT_TRUE(As<BatchedErrors>(New("X", "y", nullptr))->OrigErrs().empty());
  EXPECT_EQ(New("X", "y", plain)->OrigErr(), plain);

  // A coded first cause lends its code and message and leaves the list.
  auto batch = As<BatchedErrors>(newBaseError("X", "y", {coded, second})->OrigErr());
  ASSERT_NE(batch, nullptr);
  // The cast works on the object's real type, showing that the batch is again a `baseError`.
  EXPECT_NE(As<baseError>(batch), nullptr);
  EXPECT_EQ(batch->Code(), "A");
  EXPECT_EQ(batch->Message(), "B");
  EXPECT_EQ(batch->OrigErrs(), std::vector<Err>{second});

  // A plain first cause has no code to lend, so the batch takes the general code and message and
  // both causes stay in the list.
  batch = As<BatchedErrors>(newBaseError("X", "y", {plain, second})->OrigErr());
  ASSERT_NE(batch, nullptr);
  EXPECT_EQ(batch->Code(), "BatchedErrors");
  EXPECT_EQ(batch->Message(), "multiple errors occurred");
  EXPECT_EQ(batch->OrigErrs(), (std::vector<Err>{plain, second}));
}

TEST(OrigErrTest, RequestFailureListsTheWrappedBatchOrItsOneCause) {
  // `RequestFailure` itself has no `OrigErrs`; the cast below finds it because the object also
  // implements `BatchedErrors`.
  auto failure = NewRequestFailure(New("C", "m", nullptr), 0, "");
  // One empty entry, not an empty list: the wrapped error lists nothing, so the answer falls back
  // to its `OrigErr`.
  EXPECT_EQ(As<BatchedErrors>(Err(failure))->OrigErrs(), std::vector<Err>{nullptr});

  Err a = NewPlain("a"), b = NewPlain("b");
  // Here the wrapped error has causes to list, so both are passed on unchanged and are not folded
  // into a new batch.
  auto over_batch = NewRequestFailure(NewBatchError("C", "m", {a, b}), 500, "id");
  EXPECT_EQ(As<BatchedErrors>(Err(over_batch))->OrigErrs(), (std::vector<Err>{a, b}));
  EXPECT_EQ(over_batch->StatusCode(), 500);
  EXPECT_EQ(over_batch->RequestID(), "id");
  EXPECT_EQ(over_batch->Code(), "C");
}

TEST(KindTest, KindsAreFoundByCast) {
  Err unmarshal = NewUnmarshalError(nullptr, "m", "xy");
  EXPECT_EQ(As<UnmarshalError>(unmarshal)->Bytes(), "xy");
  EXPECT_EQ(As<UnmarshalError>(unmarshal)->Code(), "UnmarshalError");
  // An error of another kind gives an empty pointer, so callers can test for a kind without
  // knowing the real type.
  EXPECT_EQ(As<RequestFailure>(unmarshal), nullptr);
  EXPECT_EQ(As<CodedError>(NewPlain("p")), nullptr);
}

}  // namespace
}  // namespace objectstorage::arvexerr
