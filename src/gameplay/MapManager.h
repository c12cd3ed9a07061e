// The full-screen map view: the map button opens it and pauses the game, its cancel button
// closes it and lets the game run again.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class MapManager : public Component {
 public:
  GameObject* mapCamera = nullptr;
  GameObject* MainCamera = nullptr;
  GameObject* MiniMapCanvas = nullptr;
  GameObject* CancelBtn = nullptr;
  GameObject* mainCanvas = nullptr;
  GameObject* mapHint = nullptr;

  void zoom();
  void Cancle();

  static void Describe(ClassBuilder<MapManager>& c);
};

}  // namespace ts
