#pragma once
// The one streaming JSON writer, whose styles cover every form the system writes: the compact wire
// form, the configuration document form and the pretty-printed output. Records are written through
// it by the record facility (base/records/record.h); free JSON values go through
// `JsonWriter::Value`.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <forward_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/error.h"
#include "base/errors/result.h"
#include "base/json/json.h"

namespace base {

struct JsonStyle {
  std::string prefix;       // written at the start of every line after the first (indented only)
  std::string indent;       // one level of indentation; empty means compact
  bool escape_html = true;  // "<", ">", "&" as \u003c, \u003e, \u0026
  bool sort_keys = true;    // the members of free JSON objects in ascending byte order
  // A double whose text would read back as an integer ends in ".0" (for text that is read again
  // by the record facility, which tells integers from numbers with a fraction).
  bool keep_doubles = false;

  // The compact wire form: request bodies, the metadata handshake.
  static JsonStyle Compact() { return JsonStyle{}; }
  // The configuration document form: two blanks, HTML escapes.
  static JsonStyle Document() { return JsonStyle{"", "  ", true, true}; }
  // PrintPrettyJSON: two blanks, "<", ">", "&" written as they are.
  static JsonStyle Pretty() { return JsonStyle{"", "  ", false, true}; }
};

// A streaming writer. Every style writes:
// - texts with `"` and `\` escaped, \n \r \t as short escapes, other control characters as
//   \u00XX, U+2028 and U+2029 as \u2028 and \u2029, every byte that is not valid UTF-8 as
//   \ufffd, and "<", ">", "&" as \u003c, \u003e, \u0026 when the style asks for it;
// - doubles in the shortest form that reads back to the same value, plain for 1e-6 <= |x| <
//   1e21 and for 0 (1e20 is 100000000000000000000), exponent form otherwise (1e+21, 1e-07);
//   32-bit floats the same way from their shortest 32-bit digits (0.1f is 0.1); NaN and the
//   infinities cannot be written: the writer records the error "cannot write NaN as JSON"
//   ("+Inf", "-Inf" for the infinities) and writes null in its place;
// - indented: every member and element on its own line, ": " after a key, an empty object or
//   list as {} or [], no line feed after the last bracket.
//
// The writer keeps the first error it meets (`error()`); the text is complete JSON either way.
class JsonWriter {
 public:
  explicit JsonWriter(JsonStyle style = JsonStyle::Compact());

  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  // The key of the next member; inside an object only.
  JsonWriter& Key(std::string_view key);
  // The same for a key already quoted as Key() would write it in this writer's style.
  JsonWriter& QuotedKey(std::string_view quoted);

  JsonWriter& String(std::string_view text);
  JsonWriter& Int(std::int64_t value);
  JsonWriter& Uint(std::uint64_t value);
  JsonWriter& Double(double value);
  JsonWriter& Float32(float value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();
  // A complete JSON text, written as the value: read, then written in this writer's style with
  // its keys in their order (numbers as the reader keeps them). Text that is not JSON records
  // an error and writes null.
  JsonWriter& Raw(std::string_view json_text);
  // A free JSON value; objects sorted when the style says so; raw numbers written verbatim.
  JsonWriter& Value(const Json& value);
  // A free JSON value given as its text: written exactly as Value() writes the value that
  // ParseJson reads from the text, without building that value. Text that is not JSON records an
  // error and writes null.
  JsonWriter& ValueText(std::string_view json_text);

  // Records an error (the first one is kept); encoders of values that cannot be written use it.
  void Fail(Error error);
  const Error& error() const { return error_; }
  bool ok() const { return error_.ok(); }

  const JsonStyle& style() const { return style_; }
  // The text written (since the last block set aside, see KeepInBlocks).
  std::string_view text() const { return std::string_view(out_.get(), size_); }
  std::string Take();

  // For long texts: from now on, whenever the text has grown past `chunk` bytes it is set aside
  // as a block and the writer goes on with an empty text, so that a text of many megabytes is
  // never copied to grow. The whole text is then the blocks followed by text(). With `reserve`,
  // the first block's capacity is allocated at once too, as every later block's is, so that it
  // is not copied as it grows either.
  void KeepInBlocks(std::size_t chunk = std::size_t{1} << 20, bool reserve = false) {
    chunk_ = chunk;
    if (reserve && capacity_ < BlockCapacity()) Grow(BlockCapacity() - size_);
  }
  // The blocks set aside so far, in order.
  std::vector<std::string_view> Blocks() const;
  // The number of bytes written so far, the blocks set aside included.
  std::size_t written() const { return set_aside_ + size_; }

  // Long lists are written in parallel chunks (base/threads/thread_pool.h), joined in order.
  // A writer for items of the list open here (the innermost level), in this writer's style and
  // at its depth: what it writes for them is what this writer would write in their place after
  // the items written so far, or with `after_others`, after other pieces' items (there being
  // some), separators included. With `capacity`, capacity for about that many bytes of text is
  // reserved up front, so that a piece whose length is foreseen is not copied as it grows.
  JsonWriter Piece(bool after_others = false, std::size_t capacity = 0) const;
  // Puts the items written by `piece` (made by Piece() at this place) after those written here;
  // its first error counts after this writer's. A large piece's text changes hands as blocks
  // when this writer keeps its text in blocks, else it is copied.
  void Join(JsonWriter&& piece);

 private:
  struct Level {
    bool object;
    std::size_t count;
  };
  struct FreeBytes {
    void operator()(char* bytes) const { std::free(bytes); }
  };
  using Bytes = std::unique_ptr<char[], FreeBytes>;
  struct Block {
    Bytes bytes;
    std::size_t size;
  };
  // Reserves capacity for `n` more bytes after the text; returns where they go.
  char* Reserve(std::size_t n) {
    if (capacity_ - size_ < n) Grow(n);
    return out_.get() + size_;
  }
  void Grow(std::size_t n);
  void Commit(const char* end) { size_ = static_cast<std::size_t>(end - out_.get()); }
  void Put(std::string_view text);
  // Where the next value or key goes: after the comma and line break that separate it from the
  // one before; with capacity reserved for `n` more bytes.
  char* Next(std::size_t n);
  char* BeforeValue(std::size_t n);
  char* BeforeValueAtHand(std::size_t n);
  bool NextAtHand(std::size_t n) const;
  // The comma before every member or item but the first of the innermost level, and the line
  // start, at `o` (which has capacity for them and kLinePadding bytes more); returns their end.
  char* PutSeparator(char* o);
  void SetAside();
  // A block's capacity: the chunk and room for the value that takes the text past it.
  std::size_t BlockCapacity() const { return chunk_ + chunk_ / 8; }
  // Takes `size` bytes written elsewhere after the text: as a block of their own (`bytes`, of
  // `capacity` bytes) when they are large and this writer keeps blocks, else copied.
  void Adopt(Bytes bytes, std::size_t size, std::size_t capacity);
  void Push(bool object);
  // Copies the line start at the present level to `o` (which has capacity for it and
  // for kLinePadding bytes more), and returns where it ends.
  char* PutLineStart(char* o) const;
  // The writing of brackets, keys and texts: a short path for the common case, without a call,
  // and a slow one (not inlined into the short path, which then needs no stack frame) for the
  // others.
  JsonWriter& Begin(bool object);
  [[gnu::noinline]] JsonWriter& BeginSlowly(bool object);
  JsonWriter& Close(char bracket);
  [[gnu::noinline]] JsonWriter& GrowAndClose(char bracket);
  JsonWriter& PutQuotedKey(char* o, std::string_view quoted);
  [[gnu::noinline]] JsonWriter& QuotedKeySlowly(std::string_view quoted);
  JsonWriter& PutString(char* o, std::string_view text);
  [[gnu::noinline]] JsonWriter& StringSlowly(std::string_view text);
  JsonWriter& Quote(std::string_view text);
  void WriteValue(const Json& value);
  void RawNumber(std::string_view literal);

  // Free values are walked with an explicit stack, so that deeply nested values cost heap rather
  // than stack: the members and elements of every open object and list wait in one list, the
  // innermost last. Both lists are kept from one value to the next.
  struct FreeItem {
    std::string_view key;
    const void* value;
  };
  struct FreeLevel {
    bool object;
    std::size_t begin;  // the level's items are free_items_[begin, end), the next at `next`
    std::size_t next;
    std::size_t end;
  };
  std::vector<FreeItem> free_items_;
  std::vector<FreeLevel> free_levels_;
  // The walk Value() and ValueText() share: `open(value)` writes a scalar, or an object's or a
  // list's opening bracket and then pushes its members or items and opens its level.
  template <class Open>
  void WalkFree(const void* root, Open open);
  void OpenFreeLevel(bool object, std::size_t begin);

  // A free value given as text (ValueText) is read first into one node per value, each container
  // followed by its members or items; the nodes too are kept from one value to the next.
  struct TextNode {
    char kind;              // '{' '[' '"' 't' 'f' 'n', numbers 'i' 'u' 'd' and 'r' (raw)
    std::size_t end;        // the index past the value's own nodes
    std::string_view key;   // a member's key
    std::string_view text;  // a string's text, a number's literal
    std::uint64_t bits;     // an integer's or a double's value
  };
  Error ReadTextNodes(std::string_view text);
  // Writes a scalar node as Value() writes the scalar it stands for.
  void TextScalar(const TextNode& node);
  // Writes the opening bracket of the object or list at text_nodes_[at] and opens its level, or
  // writes a flat object whole.
  void OpenTextContainer(std::size_t at);
  // Writes the members and the closing bracket of the object at text_nodes_[at], opened already,
  // when it has members and they are all scalars; returns false, having written nothing, for any
  // other object.
  bool FlatTextMembers(std::size_t at);
  // The member order of the last flat object written from text. The objects of one list mostly
  // repeat their keys in the same order: the order found for one (duplicates dropped, keys
  // sorted when the style says so; a writer keeps its style for life) and its keys as quoted
  // then serve every next object whose keys are byte-equal.
  struct ShapeMember {
    std::size_t member;      // the member's index in reading order
    std::size_t quoted_end;  // where its quoted key ends in `quoted`
  };
  struct TextShape {
    std::string keys;                   // the keys in reading order, one after another
    std::vector<std::size_t> key_ends;  // where each key ends in `keys`
    std::vector<ShapeMember> order;     // the members written, in writing order
    std::string quoted;  // their keys as Key() writes them, in writing order; empty until reused
    bool plain_keys = false;  // quoted, and every key reads as its own bytes (FlatTextByShape)
  };
  void LearnTextShape(const TextNode* members, std::size_t n);
  // Writes a whole text that is one compact flat object of plain strings (printable ASCII, no
  // escapes) with the plain keys of the last shape, once they are quoted, straight from the
  // text; returns false, having written nothing, for any other text.
  bool FlatTextByShape(std::string_view text);
  TextShape text_shape_;
  std::vector<std::string_view> text_values_;  // FlatTextByShape's strings, in reading order
  std::vector<TextNode> text_nodes_;
  std::vector<std::size_t> text_open_;  // the containers being read, innermost last
  // Texts the reader unescaped: a std::forward_list, whose elements never move (the nodes hold
  // views of them) and which allocates nothing while empty.
  std::forward_list<std::string> text_copies_;
  std::string text_scratch_;
  std::vector<char> text_dropped_;

  JsonStyle style_;
  Bytes out_;  // the text is out_[0, size_), of capacity_ bytes
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  // A line feed, the prefix and as many indentations as levels so far, then kLinePadding bytes
  // more, so that a short line start is copied in whole blocks.
  std::string line_start_;
  std::size_t line_ = 0;  // the length of a line start at the present level; 0 when compact
  std::vector<Level> stack_;
  std::vector<Block> blocks_;
  std::size_t chunk_ = 0;       // 0: one text
  std::size_t set_aside_ = 0;   // the bytes of blocks_
  std::size_t piece_base_ = 0;  // a piece's level count at its start
  bool after_key_ = false;
  Error error_;
};

// A free JSON value as text in the given style; the error of a value that cannot be written.
Result<std::string> WriteJson(const Json& value, const JsonStyle& style = JsonStyle::Compact());

// Pieces of the writer, for code that assembles JSON text by hand.
std::string QuoteJson(std::string_view text, bool escape_html = true);  // with the quotes
std::string JsonDoubleText(double value);                               // finite values only
std::string JsonFloat32Text(float value);                               // finite values only

}  // namespace base
