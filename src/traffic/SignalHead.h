// A signal head is a scene object whose children are its lamps by position: 0 stop (red),
// 1 ready (yellow), 2 go (green). A lamp is lit while its object is active. Railway signals,
// crossroads lights and level-crossing lights all read and set their lamps this way.
#pragma once

#include "platform/core/GameObject.h"

namespace ts {

inline constexpr int kStopLamp = 0;
inline constexpr int kReadyLamp = 1;
inline constexpr int kGoLamp = 2;

inline bool LampLit(const GameObject* head, int lamp) {
  return head != nullptr && lamp < head->childCount() && head->child(lamp)->activeSelf();
}

// Lights `lamp` and puts the head's other lamps out.
inline void ShowOnlyLamp(GameObject* head, int lamp) {
  for (int i = 0; i < 3 && i < head->childCount(); ++i) head->child(i)->SetActive(i == lamp);
}

}  // namespace ts
