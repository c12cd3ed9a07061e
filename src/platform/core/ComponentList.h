// An object's components, in the order they were added. Nearly every object of a level carries
// just one, so the first is kept in the list itself and only a second moves them to the heap:
// tens of thousands of objects load with one heap block fewer each.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace ts {

class ComponentList {
 public:
  using Owned = std::unique_ptr<Component>;

  ComponentList() = default;
  ComponentList(const ComponentList&) = delete;
  ComponentList& operator=(const ComponentList&) = delete;
  ~ComponentList() { clear(); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const Owned* begin() const { return data(); }
  const Owned* end() const { return data() + size_; }
  const Owned& operator[](std::size_t index) const { return data()[index]; }

  // Room for `count` components; one always fits.
  void reserve(std::size_t count) {
    if (count > 1) heap_.reserve(count);
  }

  void push_back(Owned component) {
    if (size_ == 0) {
      first_ = std::move(component);
    } else {
      if (heap_.empty()) heap_.push_back(std::move(first_));
      heap_.push_back(std::move(component));
    }
    ++size_;
  }

  // Destroys the components first to last.
  void clear() {
    if (heap_.empty()) {
      first_.reset();
    } else {
      heap_.clear();
    }
    size_ = 0;
  }

 private:
  const Owned* data() const { return heap_.empty() ? &first_ : heap_.data(); }

  Owned first_;              // the only component while there is one
  std::vector<Owned> heap_;  // all of them once there are two or more
  std::size_t size_ = 0;
};

}  // namespace ts
