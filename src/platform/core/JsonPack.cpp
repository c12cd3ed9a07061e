#include "platform/core/JsonPack.h"

#include <sys/stat.h>

#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

#include "platform/core/JsonDocument.h"

namespace ts {

namespace {

constexpr char kMagic[4] = {'T', 'S', 'J', 'P'};
constexpr std::uint32_t kVersion = 1;
// Magic, version, the stamp's size and time, the strings' count and text size.
constexpr std::size_t kHeaderSize = 4 + 4 + 8 + 8 + 4 + 4;
// Scenes nest objects a hundred deep at most, two JSON levels each; the writer and the reader
// recurse, so both stop well before the program's stack would.
constexpr int kMaxDepth = 512;

enum Tag : std::uint8_t {
  kNull,
  kFalse,
  kTrue,
  kInteger,     // zigzag varint
  kUnsigned,    // varint
  kDouble,      // 8 bytes
  kFloat,       // 4 bytes: a double that a float holds exactly
  kString,      // varint index
  kArray,       // varint count, then the elements
  kObject,      // varint count, then each key's index and its value
  kSmall = 16,  // kSmall + n: the integer n, for n below 256 - kSmall
};

template <class T>
void Put(std::string& out, T value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  out.append(bytes, sizeof value);
}

void PutVarint(std::string& out, std::uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

class Packer {
 public:
  // Empty when the document nests deeper than a pack holds.
  std::string Pack(const JsonValue& root, const JsonPackStamp& stamp) {
    if (!CollectStrings(root, 0)) return {};
    std::string out(kMagic, sizeof kMagic);
    Put(out, kVersion);
    Put(out, stamp.sourceSize);
    Put(out, stamp.sourceTime);
    Put(out, static_cast<std::uint32_t>(strings_.size()));
    std::size_t textSize = 0;
    for (std::string_view s : strings_) textSize += s.size();
    Put(out, static_cast<std::uint32_t>(textSize));
    for (std::string_view s : strings_) out.append(s);
    for (std::string_view s : strings_) PutVarint(out, s.size());
    WriteValue(out, root);
    return out;
  }

 private:
  bool CollectStrings(const JsonValue& value, int depth) {
    if (value.is_structured() && depth >= kMaxDepth) return false;  // as the reader refuses it
    if (value.is_string()) Index(value.get<std::string_view>());
    for (const JsonMember& member : value.items()) {
      Index(member.key);
      if (!CollectStrings(member.value, depth + 1)) return false;
    }
    for (const JsonValue& element : value) {
      if (!CollectStrings(element, depth + 1)) return false;
    }
    return true;
  }

  std::uint32_t Index(std::string_view text) {
    const auto [at, added] = index_.try_emplace(text, static_cast<std::uint32_t>(strings_.size()));
    if (added) strings_.push_back(text);
    return at->second;
  }

  void WriteValue(std::string& out, const JsonValue& value) {
    switch (value.type()) {
      case JsonType::Null:
        out.push_back(kNull);
        return;
      case JsonType::Boolean:
        out.push_back(value.get<bool>() ? kTrue : kFalse);
        return;
      case JsonType::Integer: {
        const auto n = value.get<std::int64_t>();
        if (n >= 0 && n < 256 - kSmall) {
          out.push_back(static_cast<char>(kSmall + n));
          return;
        }
        out.push_back(kInteger);
        PutVarint(out, (static_cast<std::uint64_t>(n) << 1) ^ static_cast<std::uint64_t>(n >> 63));
        return;
      }
      case JsonType::Unsigned:
        out.push_back(kUnsigned);
        PutVarint(out, value.get<std::uint64_t>());
        return;
      case JsonType::Number: {
        const double number = value.get<double>();
        const auto single = static_cast<float>(number);
        if (static_cast<double>(single) == number) {
          out.push_back(kFloat);
          Put(out, single);
        } else {
          out.push_back(kDouble);
          Put(out, number);
        }
        return;
      }
      case JsonType::String:
        out.push_back(kString);
        PutVarint(out, index_.at(value.get<std::string_view>()));
        return;
      case JsonType::Array:
        out.push_back(kArray);
        PutVarint(out, value.size());
        for (const JsonValue& element : value) WriteValue(out, element);
        return;
      case JsonType::Object:
        out.push_back(kObject);
        PutVarint(out, value.size());
        for (const JsonMember& member : value.items()) {
          PutVarint(out, index_.at(member.key));
          WriteValue(out, member.value);
        }
        return;
    }
  }

  std::unordered_map<std::string_view, std::uint32_t> index_;
  std::vector<std::string_view> strings_;
};

// Left by the reader at the first fault; caught in Unpack only.
struct PackFault {
  const char* what;
};

}  // namespace

std::string PackJson(const JsonValue& root, const JsonPackStamp& stamp) {
  return Packer().Pack(root, stamp);
}

bool StampOfFile(const std::string& path, JsonPackStamp& stamp) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  stamp.sourceSize = static_cast<std::uint64_t>(st.st_size);
  stamp.sourceTime = std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
  return true;
}

bool ReadJsonPackStamp(std::string_view bytes, JsonPackStamp& stamp) {
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return false;
  std::uint32_t version = 0;
  std::memcpy(&version, bytes.data() + 4, sizeof version);
  if (version != kVersion) return false;
  std::memcpy(&stamp.sourceSize, bytes.data() + 8, sizeof stamp.sourceSize);
  std::memcpy(&stamp.sourceTime, bytes.data() + 16, sizeof stamp.sourceTime);
  return true;
}

// Every read is checked against the end of the bytes, and every count against what is left of
// them (each value takes a byte at least), so a damaged pack is refused and never read past.
class JsonDocument::Unpacker {
 public:
  Unpacker(JsonDocument& document, const std::string& bytes)
      : doc_(document), p_(bytes.data()), end_(bytes.data() + bytes.size()) {}

  JsonValue ReadAll() {
    JsonPackStamp stamp;
    if (!ReadJsonPackStamp(std::string_view(p_, static_cast<std::size_t>(end_ - p_)), stamp))
      throw PackFault{"not a pack of this version"};
    p_ += kHeaderSize - 8;
    const std::uint32_t count = Fixed<std::uint32_t>();
    const std::uint32_t textSize = Fixed<std::uint32_t>();
    if (textSize > Left()) throw PackFault{"the strings run past the end"};
    const char* text = p_;
    p_ += textSize;
    if (count > Left()) throw PackFault{"more strings than bytes"};
    strings_.resize(count);
    std::size_t offset = 0;
    for (std::string_view& s : strings_) {
      const std::uint64_t length = Varint();
      if (length > textSize - offset) throw PackFault{"a string runs past the strings' text"};
      s = std::string_view(text + offset, static_cast<std::size_t>(length));
      offset += static_cast<std::size_t>(length);
    }
    JsonValue root;
    ReadValue(root, 0);
    if (p_ != end_) throw PackFault{"bytes left after the values"};
    return root;
  }

 private:
  std::size_t Left() const { return static_cast<std::size_t>(end_ - p_); }

  template <class T>
  T Fixed() {
    if (Left() < sizeof(T)) throw PackFault{"cut short"};
    T value;
    std::memcpy(&value, p_, sizeof value);
    p_ += sizeof value;
    return value;
  }

  std::uint64_t Varint() {
    std::uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (p_ == end_) throw PackFault{"cut short"};
      const auto byte = static_cast<std::uint8_t>(*p_++);
      value |= std::uint64_t{byte & 0x7Fu} << shift;
      if (byte < 0x80) return value;
    }
    throw PackFault{"a number runs too long"};
  }

  std::string_view String() {
    const std::uint64_t index = Varint();
    if (index >= strings_.size()) throw PackFault{"no such string"};
    return strings_[static_cast<std::size_t>(index)];
  }

  std::uint32_t Count(std::size_t leastBytesEach) {
    const std::uint64_t count = Varint();
    if (count > Left() / leastBytesEach) throw PackFault{"more values than bytes"};
    return static_cast<std::uint32_t>(count);
  }

  void ReadValue(JsonValue& value, int depth) {
    if (p_ == end_) throw PackFault{"cut short"};
    const auto tag = static_cast<std::uint8_t>(*p_++);
    value = JsonValue();
    if (tag >= kSmall) {
      value.type_ = JsonType::Integer;
      value.integer_ = tag - kSmall;
      return;
    }
    switch (tag) {
      case kNull:
        return;
      case kFalse:
      case kTrue:
        value.type_ = JsonType::Boolean;
        value.boolean_ = tag == kTrue;
        return;
      case kInteger: {
        const std::uint64_t zigzag = Varint();
        value.type_ = JsonType::Integer;
        value.integer_ =
            static_cast<std::int64_t>(zigzag >> 1) ^ -static_cast<std::int64_t>(zigzag & 1);
        return;
      }
      case kUnsigned:
        value.type_ = JsonType::Unsigned;
        value.unsigned_ = Varint();
        return;
      case kDouble:
        value.type_ = JsonType::Number;
        value.number_ = Fixed<double>();
        return;
      case kFloat:
        value.type_ = JsonType::Number;
        value.number_ = Fixed<float>();
        return;
      case kString: {
        const std::string_view text = String();
        value.type_ = JsonType::String;
        value.text_ = text.data();
        value.size_ = static_cast<std::uint32_t>(text.size());
        return;
      }
      case kArray: {
        if (depth == kMaxDepth) throw PackFault{"nested too deep"};
        const std::uint32_t count = Count(1);
        JsonValue* elements = doc_.Allocate<JsonValue>(count);
        for (std::uint32_t i = 0; i < count; ++i) ReadValue(elements[i], depth + 1);
        value.type_ = JsonType::Array;
        value.size_ = count;
        value.elements_ = elements;
        return;
      }
      case kObject: {
        if (depth == kMaxDepth) throw PackFault{"nested too deep"};
        const std::uint32_t count = Count(2);
        JsonMember* members = doc_.Allocate<JsonMember>(count);
        for (std::uint32_t i = 0; i < count; ++i) {
          members[i].key = JsonKey(String());
          ReadValue(members[i].value, depth + 1);
        }
        value.type_ = JsonType::Object;
        value.size_ = count;
        value.members_ = members;
        return;
      }
      default:
        throw PackFault{"unknown value tag"};
    }
  }

  JsonDocument& doc_;
  const char* p_;
  const char* end_;
  std::vector<std::string_view> strings_;
};

JsonDocument JsonDocument::Unpack(std::string bytes) {
  JsonDocument document;
  document.text_ = std::make_unique<std::string>(std::move(bytes));
  try {
    Unpacker unpacker(document, *document.text_);
    document.root_ = unpacker.ReadAll();
  } catch (const PackFault& fault) {
    document.root_ = JsonValue();
    document.blocks_.clear();
    document.error_ = std::string("/: damaged pack: ") + fault.what;
  }
  return document;
}

}  // namespace ts
