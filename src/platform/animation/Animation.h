// Clip animation: an object's named clips (a door swinging open, a barrier coming down) with
// their lengths, played one at a time. Headless only the timing is kept: a clip plays for its
// length in game time, so the game can wait for it with isPlaying.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Animation : public Component {
 public:
  struct Clip {
    std::string name;
    float length = 0;  // seconds of game time
  };

  std::vector<Clip> clips;  // scene: [{"name": "open", "length": 1.5}, ...]
  std::string clip;         // the default clip; empty means the first one
  bool playAutomatically = false;

  // Plays the default clip, or the named one, from its start. An unknown name is logged and
  // changes nothing.
  void Play();
  void Play(const std::string& name);
  void Stop();
  bool isPlaying() const { return playing_ >= 0; }
  bool IsPlaying(const std::string& name) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Describe(ClassBuilder<Animation>& c);

 private:
  // An index, not a pointer: the game may refill the clip list.
  int playing_ = -1;
  float time_ = 0;
};

}  // namespace ts
