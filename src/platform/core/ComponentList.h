// An object's components, in the order they were added. Nearly every object of a level carries
// just one, so the first is kept in the list itself and only a second moves them to a block of
// their own: tens of thousands of objects load with one heap block fewer each, and the list is a
// third of the size of a vector beside a pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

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
    if (count > capacity()) Regrow(count);
  }

  void push_back(Owned component) {
    if (size_ == 0 && many_ == nullptr) {
      first_ = std::move(component);
    } else {
      if (size_ == capacity()) Regrow(size_ * 2);
      many_[size_] = std::move(component);
    }
    ++size_;
  }

  // Destroys the components first to last; the room stays.
  void clear() {
    Owned* all = many_ ? many_.get() : &first_;
    for (std::uint32_t i = 0; i < size_; ++i) all[i].reset();
    size_ = 0;
  }

 private:
  const Owned* data() const { return many_ ? many_.get() : &first_; }
  std::size_t capacity() const { return many_ ? capacity_ : 1; }

  // Moves what is held into a block of `count` places (at least two).
  void Regrow(std::size_t count) {
    count = count < 2 ? 2 : count;
    auto grown = std::make_unique<Owned[]>(count);
    Owned* held = many_ ? many_.get() : &first_;
    for (std::uint32_t i = 0; i < size_; ++i) grown[i] = std::move(held[i]);
    many_ = std::move(grown);
    capacity_ = static_cast<std::uint32_t>(count);
  }

  Owned first_;                    // the only component while there is no block
  std::unique_ptr<Owned[]> many_;  // all of them once a second came (or room was made)
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;  // of `many_`
};

}  // namespace ts
