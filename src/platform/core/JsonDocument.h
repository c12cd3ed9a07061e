// Parsed JSON text: the values of a scene file, read in one pass with no allocation per value.
// Strings are views into the document's own copy of the text (escapes decoded in place), and the
// values of each array and object sit side by side in a few large blocks, so reading and dropping
// a scene file of hundreds of thousands of values costs a handful of allocations.
//
// The parse is strict JSON (RFC 8259, UTF-8): a refused text gives a null root and an error
// "/json/pointer: what is wrong". Syntax errors point at "/" and say where in the text (line and
// column); a number no double holds, or a key an object already has, is named by its pointer.
// Nesting is not limited: the parse keeps its own stack rather than the program's.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/JsonValue.h"

namespace ts {

class JsonDocument {
 public:
  JsonDocument() = default;
  static JsonDocument Parse(std::string text);
  // Reads the packed form of a document (JsonPack.h), whose values are already parsed: only
  // copied into place, with every count, index and length checked against the bytes. A pack that
  // is not sound gives a null root and an error, as refused text does.
  static JsonDocument Unpack(std::string bytes);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // The top value; null when the text was refused.
  const JsonValue& root() const { return root_; }

 private:
  class Parser;
  class Unpacker;

  // Storage for `count` values of type T that stays put while the document lives.
  template <class T>
  T* Allocate(std::size_t count);

  std::unique_ptr<std::string> text_;  // on the heap, so moving the document moves no characters
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::byte* free_ = nullptr;
  std::size_t left_ = 0;
  JsonValue root_;
  std::string error_;
};

template <class T>
T* JsonDocument::Allocate(std::size_t count) {
  static_assert(alignof(T) <= alignof(std::max_align_t));
  static_assert(std::is_trivially_destructible_v<T>, "blocks are dropped without destructors");
  const std::size_t bytes = count * sizeof(T);
  if (bytes > left_) {
    constexpr std::size_t kBlock = 256 * 1024;
    const std::size_t size = std::max(bytes, kBlock);
    blocks_.push_back(std::unique_ptr<std::byte[]>(new std::byte[size]));  // left uninitialised
    free_ = blocks_.back().get();
    left_ = size;
  }
  T* at = reinterpret_cast<T*>(free_);
  // Every T here is a multiple of 8 bytes in size, so the next one stays aligned.
  free_ += bytes;
  left_ -= bytes;
  return at;
}

}  // namespace ts
