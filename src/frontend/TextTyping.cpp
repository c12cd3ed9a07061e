/*
 * Types through a chain of one-shot coroutines: each waits, appends the character at `count` and
 * starts the next.
 */
#include "frontend/TextTyping.h"

#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

namespace ts {

void TextTyping::StartTyping(const std::string& s) {
  line = s;
  StartCoroutine(TypingStep(s));
}

// The string is taken by value, since a reference could dangle during the wait.
Sequence TextTyping::TypingStep(std::string s) {
  co_await Wait(textSpeed);
  if (count < static_cast<int>(s.size())) {
    if (text != nullptr) text->text += s[count];
    ++count;
    StartCoroutine(TypingStep(std::move(s)));
  } else {
    StopAllCoroutines();
  }
}

void TextTyping::Describe(ClassBuilder<TextTyping>& c) {
  c.TS_FIELDS(TextTyping, text, textSpeed, count, line).TS_OPS(TextTyping, StartTyping);
}

}  // namespace ts
