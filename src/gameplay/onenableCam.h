// Falling snow that rides on a camera: when the camera's object comes on, in the snow
// environment on a high-memory device, a copy of the snow effect is hung on it. The effect is a
// named resource, the engine's way of copying an object tree. The camera keeps that one copy:
// every switch back to the view would otherwise add another few hundred flakes.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class onenableCam : public Component {
 public:
  std::string snow;  // resource name of the falling-snow effect

  void OnEnable() override;

  static void Describe(ClassBuilder<onenableCam>& c);

 private:
  bool HasCopy() const;

  GameObject* copy_ = nullptr;  // compared with the children, never followed
};

}  // namespace ts
