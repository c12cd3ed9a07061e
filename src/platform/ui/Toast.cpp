/*
 * Keeps timed messages in one list for the whole process, emptied by the engine hook registered at
 * the bottom. Show drops expired entries before adding its own; Showing leaves the list alone and
 * filters by time, so an expired message may stay stored but is not reported.
 */
#include "platform/ui/Toast.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace ts {

namespace {
std::vector<Toast::Message>& Messages() {
  static std::vector<Toast::Message> messages;
  return messages;
}
}  // namespace

void Toast::Show(const std::string& text, float seconds, glm::vec4 color) {
  const double now = Time::unscaledTime();
  auto& messages = Messages();
  messages.erase(std::remove_if(messages.begin(), messages.end(),
                                [now](const Message& m) { return m.until <= now; }),
                 messages.end());
  // Shown at 10 for 2 seconds, a message is reported until the clock reaches 12.
  messages.push_back({text, color, now + seconds});
  Log::Write("Toast: " + text);
}

std::vector<Toast::Message> Toast::Showing() {
  std::vector<Message> showing;
  const double now = Time::unscaledTime();
  for (const Message& m : Messages()) {
    if (m.until > now) showing.push_back(m);
  }
  return showing;
}

bool Toast::IsShowing(const std::string& text) {
  const auto showing = Showing();
  return std::any_of(showing.begin(), showing.end(),
                     [&](const Message& m) { return m.text == text; });
}

namespace {
// The initialiser runs for its effect, handing Reset to the engine during static initialisation;
// the constant itself is not read.
[[maybe_unused]] const bool resetsWithEachEngine = Engine::ResetWithEachEngine(&Toast::Reset);
}  // namespace

void Toast::Reset() {
  Messages().clear();
}

}  // namespace ts
