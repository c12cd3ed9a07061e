// The state machine side of an animated object, as far as the game drives it: named bool
// parameters (a door's "open", a signal's "green"). The window's animation player reads them;
// headless they are simply kept, so scripts can check what the game asked for.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Animator : public Component {
 public:
  // The parameters the animated object knows. When the list is given, setting another name logs
  // a warning once (a typo in the game would otherwise go unseen) and still sets it.
  std::vector<std::string> parameters;

  void SetBool(const std::string& name, bool value);
  // An unknown parameter reads false.
  bool GetBool(const std::string& name) const;

  static void Describe(ClassBuilder<Animator>& c);

 private:
  std::map<std::string, bool, std::less<>> bools_;
  std::set<std::string, std::less<>> warned_;
};

}  // namespace ts
