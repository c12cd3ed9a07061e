#include "platform/core/JsonPack.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/core/JsonDocument.h"

namespace ts {

namespace {

constexpr char kInlineMagic[4] = {'T', 'S', 'J', 'P'};
constexpr char kColumnsMagic[4] = {'T', 'S', 'J', 'C'};
constexpr std::uint32_t kVersion = 2;
// Magic, version, the stamp's size and time, the strings' count and text size.
constexpr std::size_t kHeaderSize = 4 + 4 + 8 + 8 + 4 + 4;
// Scenes nest objects a hundred deep at most, two JSON levels each; the writer and the reader
// recurse, so both stop well before the program's stack would.
constexpr int kMaxDepth = 512;
// The places in an array that have columns of their own (x, y, z, w of a vector); the numbers
// after them share the last.
constexpr std::uint32_t kPlaces = 5;
// A column's number is mantissa / 10^exponent: both exact in a double (the mantissa below 2^53,
// 10^22 the largest power of ten a double holds), so the one division rounds to the same double
// the writer checked. A number no such decimal gives is written as its bits.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExponent = 22;
constexpr double kMantissaLimit = 9007199254740992.0;  // 2^53
constexpr std::uint8_t kBitsFollow = 0xFF;             // an exponent: 8 bytes in the mantissas

enum Tag : std::uint8_t {
  kNull,
  kFalse,
  kTrue,
  kInteger,     // zigzag varint
  kUnsigned,    // varint
  kDouble,      // 8 bytes
  kFloat,       // 4 bytes: a double that a float holds exactly
  kString,      // string reference
  kArray,       // varint count, then the elements
  kObject,      // varint count, then each key's reference and its value
  kInColumn,    // a number that is not whole, in its field's column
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

std::uint64_t ZigZag(std::int64_t n) {
  return (static_cast<std::uint64_t>(n) << 1) ^ static_cast<std::uint64_t>(n >> 63);
}

std::int64_t UnZigZag(std::uint64_t zigzag) {
  return static_cast<std::int64_t>(zigzag >> 1) ^ -static_cast<std::int64_t>(zigzag & 1);
}

double FromDecimal(std::int64_t mantissa, int exponent) {
  return static_cast<double>(mantissa) / kPowersOfTen[exponent];
}

// The decimal with the fewest places that reads back as `number`, bit for bit; false when none
// fits a column's decimal.
bool ExactDecimal(double number, std::int64_t& mantissa, int& exponent) {
  for (int e = 0; e <= kMaxExponent; ++e) {
    const double scaled = number * kPowersOfTen[e];
    if (!(std::fabs(scaled) < kMantissaLimit)) return false;
    const std::int64_t m = std::llround(scaled);
    const double back = FromDecimal(m, e);
    if (std::memcmp(&back, &number, sizeof number) == 0) {
      mantissa = m;
      exponent = e;
      return true;
    }
  }
  return false;
}

// Where a value sits: the key it is under (its string's index + 1; 0 for none, at the top) and
// its place in that key's array. The numbers of one field share a column.
struct Field {
  std::uint32_t key = 0;
  std::uint32_t place = 0;
  std::uint32_t Id() const { return key * kPlaces + place; }
  Field At(std::size_t index) const {
    return {key, static_cast<std::uint32_t>(std::min<std::size_t>(index, kPlaces - 1))};
  }
};

class Packer {
 public:
  explicit Packer(JsonPackLayout layout) : columns_(layout == JsonPackLayout::Columns) {}

  // Empty when the document nests deeper than a pack holds.
  std::string Pack(const JsonValue& root, const JsonPackStamp& stamp) {
    std::string values;
    if (!WriteValue(values, root, Field{}, 0)) return {};
    std::string out(columns_ ? kColumnsMagic : kInlineMagic, 4);
    Put(out, kVersion);
    Put(out, stamp.sourceSize);
    Put(out, stamp.sourceTime);
    Put(out, static_cast<std::uint32_t>(strings_.size()));
    std::size_t textSize = 0;
    for (std::string_view s : strings_) textSize += s.size();
    Put(out, static_cast<std::uint32_t>(textSize));
    for (std::string_view s : strings_) out.append(s);
    for (std::string_view s : strings_) PutVarint(out, s.size());
    if (columns_) WriteColumns(out);
    PutVarint(out, references_.size());
    out += references_;
    out += values;
    return out;
  }

 private:
  struct Column {
    std::string exponents;
    std::vector<std::uint64_t> decimals;  // zigzagged mantissas, or their steps
    std::string bits;
    std::int64_t lastMantissa = 0;
    int lastExponent = -1;
  };

  // The column table (each column's key, place, counts and width), then the columns: the
  // exponents, the decimals as byte planes (the top byte of each, then the next, ...: the bytes
  // of alike numbers side by side), the bits.
  void WriteColumns(std::string& out) const {
    PutVarint(out, columnOf_.size());
    for (const auto& [id, column] : columnOf_) {
      PutVarint(out, id / kPlaces);
      out.push_back(static_cast<char>(id % kPlaces));
      PutVarint(out, column.exponents.size());
      PutVarint(out, column.decimals.size());
      out.push_back(static_cast<char>(WidthOf(column.decimals)));
    }
    for (const auto& [id, column] : columnOf_) {
      out += column.exponents;
      for (int byte = WidthOf(column.decimals) - 1; byte >= 0; --byte) {
        for (std::uint64_t decimal : column.decimals)
          out.push_back(static_cast<char>(decimal >> (8 * byte)));
      }
      out += column.bits;
    }
  }

  static int WidthOf(const std::vector<std::uint64_t>& decimals) {
    std::uint64_t all = 0;
    for (std::uint64_t decimal : decimals) all |= decimal;
    int width = 0;
    for (; all != 0; all >>= 8) ++width;
    return width;
  }

  // Writes the reference and gives the string's index.
  std::uint32_t PutString(std::string_view text) {
    const auto [at, added] = index_.try_emplace(text, static_cast<std::uint32_t>(strings_.size()));
    if (added) {
      strings_.push_back(text);
      references_.push_back(0);
    } else {
      PutVarint(references_, at->second + 1);
    }
    return at->second;
  }

  // In a column, a mantissa with the exponent of the one before it is written as the step from
  // it: neighbours in a scene (the posts of a fence, the cars of a train) differ by little.
  void PutNumber(std::string& out, double number, Field field) {
    if (columns_) {
      out.push_back(kInColumn);
      Column& column = columnOf_[field.Id()];
      std::int64_t mantissa = 0;
      int exponent = 0;
      if (ExactDecimal(number, mantissa, exponent)) {
        column.exponents.push_back(static_cast<char>(exponent));
        column.decimals.push_back(
            ZigZag(exponent == column.lastExponent ? mantissa - column.lastMantissa : mantissa));
        column.lastMantissa = mantissa;
        column.lastExponent = exponent;
      } else {
        column.exponents.push_back(static_cast<char>(kBitsFollow));
        Put(column.bits, number);
      }
      return;
    }
    const auto single = static_cast<float>(number);
    if (static_cast<double>(single) == number) {
      out.push_back(kFloat);
      Put(out, single);
    } else {
      out.push_back(kDouble);
      Put(out, number);
    }
  }

  bool WriteValue(std::string& out, const JsonValue& value, Field field, int depth) {
    if (value.is_structured() && depth >= kMaxDepth) return false;  // as the reader refuses it
    switch (value.type()) {
      case JsonType::Null:
        out.push_back(kNull);
        return true;
      case JsonType::Boolean:
        out.push_back(value.get<bool>() ? kTrue : kFalse);
        return true;
      case JsonType::Integer: {
        const auto n = value.get<std::int64_t>();
        if (n >= 0 && n < 256 - kSmall) {
          out.push_back(static_cast<char>(kSmall + n));
        } else {
          out.push_back(kInteger);
          PutVarint(out, ZigZag(n));
        }
        return true;
      }
      case JsonType::Unsigned:
        out.push_back(kUnsigned);
        PutVarint(out, value.get<std::uint64_t>());
        return true;
      case JsonType::Number:
        PutNumber(out, value.get<double>(), field);
        return true;
      case JsonType::String:
        out.push_back(kString);
        PutString(value.get<std::string_view>());
        return true;
      case JsonType::Array: {
        out.push_back(kArray);
        PutVarint(out, value.size());
        std::size_t index = 0;
        for (const JsonValue& element : value) {
          if (!WriteValue(out, element, field.At(index++), depth + 1)) return false;
        }
        return true;
      }
      case JsonType::Object:
        out.push_back(kObject);
        PutVarint(out, value.size());
        for (const JsonMember& member : value.items()) {
          const std::uint32_t key = PutString(member.key);
          if (!WriteValue(out, member.value, Field{key + 1, 0}, depth + 1)) return false;
        }
        return true;
    }
    return true;
  }

  const bool columns_;
  std::unordered_map<std::string_view, std::uint32_t> index_;
  std::vector<std::string_view> strings_;
  std::string references_;                    // to the strings, in the order the values name them
  std::map<std::uint32_t, Column> columnOf_;  // by field, in the field's order
};

// Left by the reader at the first fault; caught in Unpack only.
struct PackFault {
  const char* what;
};

}  // namespace

std::string PackJson(const JsonValue& root, const JsonPackStamp& stamp, JsonPackLayout layout) {
  return Packer(layout).Pack(root, stamp);
}

bool StampOfFile(const std::string& path, JsonPackStamp& stamp) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  stamp.sourceSize = static_cast<std::uint64_t>(st.st_size);
  stamp.sourceTime = std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
  return true;
}

bool ReadJsonPackStamp(std::string_view bytes, JsonPackStamp& stamp) {
  if (bytes.size() < kHeaderSize || (std::memcmp(bytes.data(), kInlineMagic, 4) != 0 &&
                                     std::memcmp(bytes.data(), kColumnsMagic, 4) != 0))
    return false;
  std::uint32_t version = 0;
  std::memcpy(&version, bytes.data() + 4, sizeof version);
  if (version != kVersion) return false;
  std::memcpy(&stamp.sourceSize, bytes.data() + 8, sizeof stamp.sourceSize);
  std::memcpy(&stamp.sourceTime, bytes.data() + 16, sizeof stamp.sourceTime);
  return true;
}

// Every read is checked against the end of its bytes, and every count against what is left of
// them (each value takes a byte at least), so a damaged pack is refused and never read past.
class JsonDocument::Unpacker {
 public:
  Unpacker(JsonDocument& document, const std::string& bytes)
      : doc_(document), p_(bytes.data()), end_(bytes.data() + bytes.size()) {}

  JsonValue ReadAll() {
    JsonPackStamp stamp;
    if (!ReadJsonPackStamp(std::string_view(p_, static_cast<std::size_t>(end_ - p_)), stamp))
      throw PackFault{"not a pack of this version"};
    const bool columns = std::memcmp(p_, kColumnsMagic, sizeof kColumnsMagic) == 0;
    p_ += kHeaderSize - 8;
    const std::uint32_t count = Fixed<std::uint32_t>(p_, end_);
    const std::uint32_t textSize = Fixed<std::uint32_t>(p_, end_);
    if (textSize > Left()) throw PackFault{"the strings run past the end"};
    const char* text = p_;
    p_ += textSize;
    if (count > Left()) throw PackFault{"more strings than bytes"};
    strings_.resize(count);
    std::size_t offset = 0;
    for (std::string_view& s : strings_) {
      const std::uint64_t length = Varint(p_, end_);
      if (length > textSize - offset) throw PackFault{"a string runs past the strings' text"};
      s = std::string_view(text + offset, static_cast<std::size_t>(length));
      offset += static_cast<std::size_t>(length);
    }
    if (columns) ReadColumns();
    const std::uint64_t referenceBytes = Varint(p_, end_);
    if (referenceBytes > Left()) throw PackFault{"the string references run past the end"};
    references_ = p_;
    p_ += referenceBytes;
    referencesEnd_ = p_;
    JsonValue root;
    ReadValue(root, Field{}, 0);
    if (p_ != end_) throw PackFault{"bytes left after the values"};
    if (references_ != referencesEnd_) throw PackFault{"string references left over"};
    for (const Column& column : columns_) {
      if (column.exponents != column.exponentsEnd || column.nextDecimal != column.decimals ||
          column.bits != column.bitsEnd)
        throw PackFault{"numbers left in a column"};
    }
    return root;
  }

 private:
  struct Column {
    const char* exponents;
    const char* exponentsEnd;
    const char* planes;  // `width` planes of `decimals` bytes each, the top byte's first
    std::uint64_t decimals;
    std::uint64_t nextDecimal;
    int width;
    const char* bits;
    const char* bitsEnd;
    std::int64_t lastMantissa;
    int lastExponent;
  };

  std::size_t Left() const { return static_cast<std::size_t>(end_ - p_); }

  template <class T>
  static T Fixed(const char*& p, const char* end) {
    if (static_cast<std::size_t>(end - p) < sizeof(T)) throw PackFault{"cut short"};
    T value;
    std::memcpy(&value, p, sizeof value);
    p += sizeof value;
    return value;
  }

  static std::uint64_t Varint(const char*& p, const char* end) {
    std::uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (p == end) throw PackFault{"cut short"};
      const auto byte = static_cast<std::uint8_t>(*p++);
      value |= std::uint64_t{byte & 0x7Fu} << shift;
      if (byte < 0x80) return value;
    }
    throw PackFault{"a number runs too long"};
  }

  // A string reference: 0 names the next string not named yet.
  std::uint32_t StringIndex() {
    const std::uint64_t reference = Varint(references_, referencesEnd_);
    if (reference == 0) {
      if (named_ == strings_.size()) throw PackFault{"no such string"};
      return named_++;
    }
    if (reference > named_) throw PackFault{"no such string"};
    return static_cast<std::uint32_t>(reference - 1);
  }

  std::uint32_t Count(std::size_t leastBytesEach) {
    const std::uint64_t count = Varint(p_, end_);
    if (count > Left() / leastBytesEach) throw PackFault{"more values than bytes"};
    return static_cast<std::uint32_t>(count);
  }

  // The column table, then the columns; each field has one column at most.
  void ReadColumns() {
    const std::uint32_t count = Count(5);
    struct Entry {
      std::uint32_t id;
      std::uint64_t numbers, decimals;
      int width;
    };
    std::vector<Entry> entries(count);
    std::uint32_t largestId = 0;
    for (Entry& entry : entries) {
      const std::uint64_t key = Varint(p_, end_);
      if (key > strings_.size()) throw PackFault{"a column of no such key"};
      const auto place = Fixed<std::uint8_t>(p_, end_);
      if (place >= kPlaces) throw PackFault{"a column of no such place"};
      entry.id = Field{static_cast<std::uint32_t>(key), place}.Id();
      entry.numbers = Varint(p_, end_);
      entry.decimals = Varint(p_, end_);
      entry.width = Fixed<std::uint8_t>(p_, end_);
      if (entry.decimals > entry.numbers || entry.width > 8 || entry.numbers > Left())
        throw PackFault{"a column of no such size"};
      largestId = std::max(largestId, entry.id);
    }
    if (count > 0) columnOf_.assign(largestId + 1, 0);
    columns_.reserve(count);
    for (const Entry& entry : entries) {
      if (columnOf_[entry.id] != 0) throw PackFault{"two columns of one field"};
      // Each below the bytes' size, so no sum or product here overflows.
      const std::uint64_t bytes = entry.numbers +
                                  entry.decimals * static_cast<unsigned>(entry.width) +
                                  (entry.numbers - entry.decimals) * sizeof(double);
      if (bytes > Left()) throw PackFault{"a column runs past the end"};
      Column column{};
      column.exponents = p_;
      column.exponentsEnd = column.planes = p_ + entry.numbers;
      column.decimals = entry.decimals;
      column.width = entry.width;
      column.bits = column.planes + entry.decimals * static_cast<unsigned>(entry.width);
      column.bitsEnd = p_ + bytes;
      column.lastExponent = -1;
      p_ += bytes;
      columns_.push_back(column);
      columnOf_[entry.id] = static_cast<std::uint32_t>(columns_.size());
    }
  }

  double NumberOf(Field field) {
    const std::uint32_t id = field.Id();
    if (id >= columnOf_.size() || columnOf_[id] == 0) throw PackFault{"a number with no column"};
    Column& column = columns_[columnOf_[id] - 1];
    if (column.exponents == column.exponentsEnd) throw PackFault{"a column runs short"};
    const auto exponent = static_cast<std::uint8_t>(*column.exponents++);
    if (exponent == kBitsFollow) return Fixed<double>(column.bits, column.bitsEnd);
    if (exponent > kMaxExponent) throw PackFault{"no such exponent"};
    if (column.nextDecimal == column.decimals) throw PackFault{"a column runs short"};
    std::uint64_t zigzag = 0;
    for (int byte = 0; byte < column.width; ++byte) {
      zigzag = zigzag << 8 | static_cast<std::uint8_t>(
                                 column.planes[byte * column.decimals + column.nextDecimal]);
    }
    ++column.nextDecimal;
    // Added as unsigned: a damaged pack's steps may overflow, which a signed sum must not.
    const std::uint64_t step = static_cast<std::uint64_t>(UnZigZag(zigzag));
    const std::int64_t mantissa =
        exponent == column.lastExponent
            ? static_cast<std::int64_t>(static_cast<std::uint64_t>(column.lastMantissa) + step)
            : static_cast<std::int64_t>(step);
    column.lastMantissa = mantissa;
    column.lastExponent = exponent;
    return FromDecimal(mantissa, exponent);
  }

  void ReadValue(JsonValue& value, Field field, int depth) {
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
      case kInteger:
        value.type_ = JsonType::Integer;
        value.integer_ = UnZigZag(Varint(p_, end_));
        return;
      case kUnsigned:
        value.type_ = JsonType::Unsigned;
        value.unsigned_ = Varint(p_, end_);
        return;
      case kDouble:
        value.type_ = JsonType::Number;
        value.number_ = Fixed<double>(p_, end_);
        return;
      case kFloat:
        value.type_ = JsonType::Number;
        value.number_ = Fixed<float>(p_, end_);
        return;
      case kInColumn:
        value.type_ = JsonType::Number;
        value.number_ = NumberOf(field);
        return;
      case kString: {
        const std::string_view text = strings_[StringIndex()];
        value.type_ = JsonType::String;
        value.text_ = text.data();
        value.size_ = static_cast<std::uint32_t>(text.size());
        return;
      }
      case kArray: {
        if (depth == kMaxDepth) throw PackFault{"nested too deep"};
        const std::uint32_t count = Count(1);
        JsonValue* elements = doc_.Allocate<JsonValue>(count);
        for (std::uint32_t i = 0; i < count; ++i) ReadValue(elements[i], field.At(i), depth + 1);
        value.type_ = JsonType::Array;
        value.size_ = count;
        value.elements_ = elements;
        return;
      }
      case kObject: {
        if (depth == kMaxDepth) throw PackFault{"nested too deep"};
        const std::uint32_t count = Count(1);  // the keys are among the references
        JsonMember* members = doc_.Allocate<JsonMember>(count);
        for (std::uint32_t i = 0; i < count; ++i) {
          const std::uint32_t key = StringIndex();
          members[i].key = JsonKey(strings_[key]);
          ReadValue(members[i].value, Field{key + 1, 0}, depth + 1);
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
  std::uint32_t named_ = 0;  // strings named so far
  const char* references_ = nullptr;
  const char* referencesEnd_ = nullptr;
  std::vector<Column> columns_;
  std::vector<std::uint32_t> columnOf_;  // by field: the column's index + 1, 0 for none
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
