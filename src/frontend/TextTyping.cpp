/*
 * Types a string through a chain of coroutines, each waiting, adding one character and starting
 * the next.
 */
#include "frontend/TextTyping.h"

#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

namespace ts {

void TextTyping::StartTyping(const std::string& s) {
  line = s;
  StartCoroutine(TypingStep(s));
}

Sequence TextTyping::TypingStep(std::string s) {
  co_await Wait(textSpeed);
  // `count` carries over: after "Hello" it is 5, so a following "Hello all" adds only " all".
  if (count < static_cast<int>(s.size())) {
    if (text != nullptr) text->text += s[count];
    ++count;
    StartCoroutine(TypingStep(std::move(s)));
  } else {
    StopAllCoroutines();
  }
}

void TextTyping::Describe(ClassBuilder<TextTyping>& c) {
  c.field(TS_NAMED(TextTyping, text))
      .field(TS_NAMED(TextTyping, textSpeed))
      .field(TS_NAMED(TextTyping, count))
      .field(TS_NAMED(TextTyping, line))
      .op(TS_NAMED(TextTyping, StartTyping));
}

}  // namespace ts
