// The engine log: every diagnostic line of the game goes here. Every line is kept in memory so
// play scripts can assert on what was logged; those at the chosen level or above are also written
// to stderr and to an optional log file. Lines the game writes every frame are at the debug level,
// which the console and the file leave out unless asked.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace ts {

// The lines the log keeps, oldest first, read as views of its memory; a view lasts until the next
// Write or Clear. The text of every line sits back to back in one buffer reserved once, so keeping
// a line costs no heap block of its own (the game logs on every fixed step in places).
class LogLines {
 public:
  class const_iterator {
   public:
    // A line is read as a view made on the spot, so for the older algorithms this is an input
    // iterator; it still moves and measures in constant time.
    using iterator_category = std::input_iterator_tag;
    using iterator_concept = std::random_access_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    const_iterator() = default;
    std::string_view operator*() const { return (*lines_)[index_]; }
    std::string_view operator[](difference_type n) const { return *(*this + n); }
    const_iterator& operator++() { return *this += 1; }
    const_iterator operator++(int) { return Step(*this, 1); }
    const_iterator& operator--() { return *this -= 1; }
    const_iterator operator--(int) { return Step(*this, -1); }
    const_iterator& operator+=(difference_type n) {
      index_ = static_cast<size_t>(static_cast<difference_type>(index_) + n);
      return *this;
    }
    const_iterator& operator-=(difference_type n) { return *this += -n; }
    friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
    friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
    friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.index_ == b.index_;
    }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
      return a.index_ <=> b.index_;
    }

   private:
    friend class LogLines;
    const_iterator(const LogLines* lines, size_t index) : lines_(lines), index_(index) {}
    // Returns the iterator as it was, then moves it.
    static const_iterator Step(const_iterator& i, difference_type n) {
      const const_iterator was = i;
      i += n;
      return was;
    }

    const LogLines* lines_ = nullptr;
    size_t index_ = 0;
  };
  using iterator = const_iterator;
  using value_type = std::string_view;
  using size_type = size_t;

  size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }
  std::string_view operator[](size_t i) const;
  std::string_view front() const { return (*this)[0]; }
  std::string_view back() const { return (*this)[size() - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

 private:
  friend class Log;
  LogLines(size_t lines, size_t bytes);
  void Append(std::string_view head, std::string_view tail);
  // Lets go of the `count` oldest lines, moving the rest to the front of the buffer.
  void DropOldest(size_t count);
  void Clear();
  size_t bytes() const { return text_.size(); }
  // Whether `text` lies in the buffer (a kept line written again), which a drop would move.
  bool Holds(std::string_view text) const;

  std::vector<char> text_;
  std::vector<uint32_t> starts_;  // where each line's text begins in text_
};

enum class LogLevel { Debug, Info };

// Parses "debug" or "info"; false for anything else.
bool ParseLogLevel(std::string_view text, LogLevel& out);

// `text` with each control character written as \xNN (an escape as \x1b), so a line that came
// from a file or a script cannot steer the terminal it is shown on.
std::string EscapeControls(std::string_view text);
bool HasControls(std::string_view text);

class Log {
 public:
  static constexpr long kFileCapBytes = long{16} << 20;

  // Writes one line (no trailing newline needed) at the info level.
  static void Write(std::string_view line);
  // Writes the line `head` followed by `tail`, without joining them in a string first.
  static void Write(std::string_view head, std::string_view tail);
  // The same at the debug level: kept in memory for scripts, shown only when asked.
  static void Debug(std::string_view line);
  static void Debug(std::string_view head, std::string_view tail);

  // Appends lines to this file as well; an empty path closes it. Returns false if it cannot open.
  // Once the file would pass `capBytes` it is renamed to PATH.1 (replacing the one before) and a
  // new one begins, so a long run keeps at most twice the cap on disk.
  static bool OpenFile(const std::string& path, long capBytes = kFileCapBytes);
  // Stops echoing to stderr (tests and benchmarks keep their output readable).
  static void SetEcho(bool echo);
  // The lowest level written to stderr and the file (info unless set).
  static void SetLevel(LogLevel level);
  static LogLevel level();

  // The lines written since start-up or the last Clear, oldest first. Memory keeps the newest
  // lines only (a long run logs every frame): once there are kKeptLines, or their text would pass
  // kKeptBytes, the older half goes.
  static const LogLines& Lines();
  // How many lines have gone from Lines() since the last Clear, so a position in the log can be
  // kept as Dropped() + index and still mean the same line later.
  static size_t Dropped();
  static void Clear();

  static constexpr size_t kKeptLines = 100000;
  // The game's lines average under 20 characters; a line longer than this is still kept whole.
  static constexpr size_t kKeptBytes = size_t{4} << 20;

 private:
  struct FileSink {
    std::FILE* file = nullptr;
    std::string path;
    long bytes = 0;  // in the file now
    long cap = 0;
  };
  static void WriteAt(LogLevel level, std::string_view head, std::string_view tail);
  static void ToSinks(std::string_view line);
  static void ToFile(std::string_view line);
  static void Rotate();
  static LogLines& Memory();
  static size_t& DroppedCount();
  static FileSink& File();
  static bool& Echo();
  static LogLevel& Level();
};

}  // namespace ts
