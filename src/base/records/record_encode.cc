// Writing: records, lists, maps and optional values as JSON (EncodeJson, WriteJsonValue, the
// lists written ahead of base/records/record.h).
#include <cstddef>
#include <string>

#include "base/json/json_list_writer.h"
#include "base/records/internal/record_walk.h"
#include "base/records/record.h"

namespace base::detail {

// Members go out in the order layout_ holds them. `replaced` is the address of one member inside
// `record`: when the walk reaches it, write_replaced writes the value from `context` in place of
// the member's codec.
void RecordTable::WriteRecord(JsonWriter& out, const void* record, const void* replaced,
                              void (*write_replaced)(void*, JsonWriter&), void* context) const {
  out.BeginObject();
  const bool escape_html = out.style().escape_html;
  for (const Slot& m : layout_->members) {
    const char* at = static_cast<const char*>(record) + m.offset;
    // Tested before the key is written, so a skipped member leaves nothing behind. It also
    // precedes the replaced check: a kWhenSet member that is empty in the record is left out and
    // write_replaced is not called.
    if (m.written == Written::kWhenSet && m.codec->functions->is_empty(*m.codec, at)) continue;
    out.QuotedKey(escape_html ? m.quoted : m.quoted_plain);
    if (replaced != nullptr && at == replaced) {
      write_replaced(context, out);
      continue;
    }
    Write(*m.codec, out, at);
  }
  out.EndObject();
}

namespace {

// A list's items, long lists written in parallel (base/json/json_list_writer.h).
struct Positions {
  std::size_t count;
  std::size_t size() const { return count; }
  // Each item is its own index, so the callbacks below receive i and find the item in the storage
  // themselves.
  std::size_t operator[](std::size_t i) const { return i; }
};
// Leaves the brackets to the callers, so that WriteListAhead can join more items before closing
// the array.
void WriteItemsOf(JsonWriter& out, const Codec& list, const void* items) {
  const Storage& s = *list.storage;
  const Codec& item = *list.item;
  const Positions positions{s.size(items)};
  // Without a data pointer there is no item address to give a codec, so the items are read as
  // bits.
  if (s.data == nullptr) {
    return WriteListItems(out, positions,
                          [&](JsonWriter& w, std::size_t i) { w.Bool(s.bit(items, i)); });
  }
  const char* data = static_cast<const char*>(s.data(const_cast<void*>(items)));
  // Items are written to w, the writer handed to the callback, not to out, since parts of a long
  // list may be written at the same time. With items of 32 bytes, item 3 is at data + 96.
  WriteListItems(out, positions, [&](JsonWriter& w, std::size_t i) {
    item.functions->write(item, w, data + i * item.size);
  });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The composite kinds. An absent optional, a never-set List or StringMap: null; a std::vector or
// std::map: as it is.

void WriteList(const Codec& c, JsonWriter& out, const void* value) {
  if (c.storage->present != nullptr && !c.storage->present(value)) {
    out.Null();
    return;
  }
  out.BeginArray();
  WriteItemsOf(out, c, ItemsOf(c, value));
  out.EndArray();
}
// Goes by size alone, so a kWhenSet list that is set but has no items is left out.
bool ListIsEmpty(const Codec& c, const void* value) {
  return c.storage->size(ItemsOf(c, value)) == 0;
}

// StringMap<T> (never set: null) and std::map<std::string, T> (null reads as empty).
void WriteMap(const Codec& c, JsonWriter& out, const void* value) {
  if (c.storage->present != nullptr && !c.storage->present(value)) {
    out.Null();
    return;
  }
  out.BeginObject();
  struct Context {
    JsonWriter* out;
    const Codec* item;
  } context{&out, c.item};
  c.storage->each(ItemsOf(c, value), &context,
                  [](void* p, const std::string& key, const void* item) {
                    const Context& ctx = *static_cast<const Context*>(p);
                    ctx.out->Key(key);
                    Write(*ctx.item, *ctx.out, item);
                  });
  out.EndObject();
}
bool MapIsEmpty(const Codec& c, const void* value) {
  return c.storage->size(ItemsOf(c, value)) == 0;
}

void WriteOptional(const Codec& c, JsonWriter& out, const void* value) {
  if (!c.storage->present(value)) {
    out.Null();
    return;
  }
  Write(*c.item, out, c.storage->contents(value));
}
// Only presence counts: an optional holding an empty list is not empty, and WriteOptional writes
// it as [].
bool OptionalIsEmpty(const Codec& c, const void* value) { return !c.storage->present(value); }

// Nested records and times are never empty.
void WriteNested(const Codec& c, JsonWriter& out, const void* value) {
  c.storage->record().WriteRecord(out, value, nullptr, nullptr, nullptr);
}
bool NeverEmpty(const Codec&, const void*) { return false; }

// ---------------------------------------------------------------------------------------------
// Entry points

void WriteValue(JsonWriter& out, const void* value, const Codec& codec) {
  Write(codec, out, value);
}

void WriteItems(JsonWriter& out, const void* items, const Codec& vector) {
  WriteItemsOf(out, vector, items);
}

// The items of `list` come first, then those already written in `ahead`. The codec's storage must
// have a `present` function, which is called here without a null check.
void WriteListAhead(JsonWriter& out, const void* list, const Codec& codec, JsonWriter&& ahead) {
  if (!codec.storage->present(list)) {
    out.Null();
    return;
  }
  out.BeginArray();
  WriteItemsOf(out, codec, codec.storage->contents(list));
  out.Join(std::move(ahead));
  out.EndArray();
}

Result<std::string> Encode(const void* value, const Codec& codec, const JsonStyle& style) {
  JsonWriter out(style);
  Write(codec, out, value);
  // A failure stays in the writer while the walk runs on, so one check at the end covers every
  // nested value, and the partial text is not returned.
  if (!out.ok()) return Result<std::string>(out.error());
  return Result<std::string>(out.Take());
}

}  // namespace base::detail
