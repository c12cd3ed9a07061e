// A typewriter: appends a string to a label one character at a time.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Text;

class TextTyping : public Component {
 public:
  Text* text = nullptr;
  float textSpeed = 0.05f;  // seconds of game time per character
  int count = 0;            // next character to type; kept across strings
  std::string line;

  // The label is not cleared and `count` not reset, so a second string continues where the
  // first left off.
  void StartTyping(const std::string& s);

  static void Describe(ClassBuilder<TextTyping>& c);

 private:
  Sequence TypingStep(std::string s);
};

}  // namespace ts
