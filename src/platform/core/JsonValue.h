// A read-only view of one value of a parsed JSON document (JsonDocument). Views are small and
// copied freely; they point into the document, which must outlive them. The names follow the
// common JSON libraries' (is_object, contains, items, get<T>) so field codecs read naturally.
//
// Missing members and elements read as null, so `j["arg"].is_null()` is safe on any value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace ts {

enum class JsonType : std::uint8_t {
  Null,
  Boolean,
  Integer,   // a whole number written without fraction or exponent that fits an int64
  Unsigned,  // such a number above the int64 range that fits a uint64
  Number,    // any other number (a double)
  String,
  Array,
  Object,
};

// A member's key: text that joins messages ("/" + key) and converts to std::string where one is
// needed.
struct JsonKey : std::string_view {
  using std::string_view::string_view;
  constexpr JsonKey(std::string_view text) : std::string_view(text) {}
  operator std::string() const { return std::string(data(), size()); }
};

inline std::string operator+(const std::string& head, JsonKey key) {
  std::string out;
  out.reserve(head.size() + key.size());
  out.append(head).append(key.data(), key.size());
  return out;
}

// Whether two short texts (keys, names) are the same: compared in line, as a call to memcmp costs
// more than the few bytes of a key.
inline bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// A key as one step of a JSON pointer ('~' and '/' escaped), for messages.
std::string JsonPointerToken(std::string_view key);

struct JsonMember;

class JsonValue {
 public:
  constexpr JsonValue() = default;  // null

  JsonType type() const { return type_; }
  bool is_null() const { return type_ == JsonType::Null; }
  bool is_boolean() const { return type_ == JsonType::Boolean; }
  bool is_number() const {
    return type_ == JsonType::Integer || type_ == JsonType::Unsigned || type_ == JsonType::Number;
  }
  bool is_number_integer() const {
    return type_ == JsonType::Integer || type_ == JsonType::Unsigned;
  }
  bool is_number_unsigned() const { return type_ == JsonType::Unsigned; }
  bool is_number_float() const { return type_ == JsonType::Number; }
  bool is_string() const { return type_ == JsonType::String; }
  bool is_array() const { return type_ == JsonType::Array; }
  bool is_object() const { return type_ == JsonType::Object; }
  bool is_structured() const { return is_array() || is_object(); }

  // Elements of an array, members of an object, 0 for anything else.
  std::size_t size() const { return is_structured() ? size_ : 0; }
  bool empty() const { return size() == 0; }

  // An object's member: Find gives nullptr, operator[] a null value, when there is none.
  const JsonValue* Find(std::string_view key) const;
  bool contains(std::string_view key) const { return Find(key) != nullptr; }
  const JsonValue& operator[](std::string_view key) const;
  const JsonValue& operator[](const char* key) const { return (*this)[std::string_view(key)]; }
  // An array's element (null when out of range or not an array).
  const JsonValue& operator[](std::size_t index) const;

  // Members in the order the text gives them; empty for anything but an object.
  struct Members {
    const JsonMember* first;
    const JsonMember* last;
    const JsonMember* begin() const { return first; }
    const JsonMember* end() const { return last; }
  };
  Members items() const;
  // Elements of an array, in order; empty for anything else.
  const JsonValue* begin() const { return is_array() ? elements_ : nullptr; }
  const JsonValue* end() const { return is_array() ? elements_ + size_ : nullptr; }

  // The value as T: bool, the arithmetic types, std::string or std::string_view. A value of
  // another kind gives T's zero (callers check the kind first, as they must for messages).
  template <class T>
  T get() const;

  // The value written as compact JSON, for messages.
  std::string dump() const;

  static const JsonValue& Null();

 private:
  friend class JsonDocument;
  double AsDouble() const {
    switch (type_) {
      case JsonType::Integer:
        return static_cast<double>(integer_);
      case JsonType::Unsigned:
        return static_cast<double>(unsigned_);
      case JsonType::Number:
        return number_;
      default:
        return 0;
    }
  }

  JsonType type_ = JsonType::Null;
  bool boolean_ = false;
  std::uint32_t size_ = 0;  // string length, element or member count
  union {
    const char* text_;
    const JsonValue* elements_;
    const JsonMember* members_;
    double number_;
    std::int64_t integer_;
    std::uint64_t unsigned_ = 0;
  };
};

struct JsonMember {
  JsonKey key;
  JsonValue value;
};

inline JsonValue::Members JsonValue::items() const {
  return is_object() ? Members{members_, members_ + size_} : Members{nullptr, nullptr};
}

template <class T>
T JsonValue::get() const {
  if constexpr (std::is_same_v<T, bool>) {
    return is_boolean() && boolean_;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return is_string() ? std::string(text_, size_) : std::string();
  } else if constexpr (std::is_same_v<T, std::string_view>) {
    return is_string() ? std::string_view(text_, size_) : std::string_view();
  } else if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(AsDouble());
  } else {
    static_assert(std::is_integral_v<T>, "get<T>() takes bool, a number type or a string type");
    if (type_ == JsonType::Integer) return static_cast<T>(integer_);
    if (type_ == JsonType::Unsigned) return static_cast<T>(unsigned_);
    const bool fits = type_ == JsonType::Number &&
                      number_ >= static_cast<double>(std::numeric_limits<T>::lowest()) &&
                      number_ < static_cast<double>(std::numeric_limits<T>::max());
    return fits ? static_cast<T>(number_) : T{};
  }
}

}  // namespace ts
