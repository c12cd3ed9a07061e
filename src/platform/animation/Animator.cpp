/*
 * Stores named bools in a map that SetBool writes and GetBool reads without adding entries.
 */
#include "platform/animation/Animator.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace ts {

void Animator::SetBool(const std::string& name, bool value) {
  const bool declared = parameters.empty() ||
                        std::find(parameters.begin(), parameters.end(), name) != parameters.end();
  // insert reports true only for a name not yet in the set, which limits the log to one line per
  // undeclared name; declared names never reach it.
  if (!declared && warned_.insert(name).second) {
    Log::Write("Animator on \"" + (gameObject() ? gameObject()->path() : std::string()) +
               "\": no parameter \"" + name + "\"");
  }
  bools_[name] = value;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::Describe(ClassBuilder<Animator>& c) {
  c.TS_FIELDS(Animator, parameters);
}

}  // namespace ts
