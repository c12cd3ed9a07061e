// A short message over the game, bottom centre, for a few seconds of real time.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace ts {

class Toast {
 public:
  struct Message {
    std::string text;
    glm::vec4 color;
    double until;  // real time at which it goes away
  };

  static void Show(const std::string& text, float seconds = 2.0f, glm::vec4 color = {1, 1, 1, 1});
  // Messages showing now, oldest first.
  static std::vector<Message> Showing();
  static bool IsShowing(const std::string& text);
  static void Reset();
};

}  // namespace ts
