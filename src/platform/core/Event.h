// Multicast events between components. Subscribers add themselves when enabled and remove
// themselves when disabled; raising runs every subscriber inside the raising call.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <utility>

namespace ts {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // Adds `handler` for `subscriber`. A subscriber that is already subscribed is not added a second
  // time: OnEnable may run more often than its matching OnDisable during scene set-up, and a double
  // subscription would make a handler run twice per raise.
  void Add(const void* subscriber, Handler handler) {
    if (Contains(subscriber)) return;
    entries_.push_back({subscriber, std::move(handler)});
  }

  // Removes the subscriber; one that is not subscribed is ignored. A subscriber removed while the
  // event is being raised is not called any more in that raise (it may be on its way out).
  void Remove(const void* subscriber) {
    for (auto& entry : entries_) {
      if (entry.subscriber == subscriber) entry.subscriber = nullptr;
    }
    if (raising_ == 0) Compact();
  }

  bool Contains(const void* subscriber) const {
    return subscriber != nullptr &&
           std::any_of(entries_.begin(), entries_.end(),
                       [subscriber](const Entry& e) { return e.subscriber == subscriber; });
  }

  int Count() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [](const Entry& e) { return e.subscriber != nullptr; }));
  }

  // Runs the handlers in subscription order. Subscribers added during the raise are first called
  // by the next raise.
  void Invoke(Args... args) {
    ++raising_;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
      if (entries_[i].subscriber != nullptr) entries_[i].handler(args...);
    }
    if (--raising_ == 0) Compact();
  }

  void Clear() {
    for (auto& entry : entries_) entry.subscriber = nullptr;
    if (raising_ == 0) Compact();
  }

 private:
  struct Entry {
    const void* subscriber;
    Handler handler;
  };

  void Compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.subscriber == nullptr; }),
                   entries_.end());
  }

  // A deque, so a handler that subscribes someone while it runs does not move itself in memory.
  std::deque<Entry> entries_;
  int raising_ = 0;
};

}  // namespace ts
