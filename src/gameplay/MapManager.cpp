/*
 * Swaps between the play view and the map by switching cameras, canvases and map controls on or
 * off. zoom and Cancle set the same six objects to opposite states, so an object added to one
 * needs its counterpart in the other.
 */
#include "gameplay/MapManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace ts {

void MapManager::zoom() {
  SetActive(mapCamera, true);
  SetActive(MainCamera, false);
  SetActive(MiniMapCanvas, false);
  SetActive(mainCanvas, false);
  Time::SetTimeScale(0);
  SetActive(CancelBtn, true);
  SetActive(mapHint, true);
}

// Closing the map always lets the game run, even if it was paused before.
void MapManager::Cancle() {
  Time::SetTimeScale(1);
  SetActive(mapCamera, false);
  SetActive(MainCamera, true);
  SetActive(MiniMapCanvas, true);
  SetActive(mapHint, false);
  SetActive(CancelBtn, false);
  SetActive(mainCanvas, true);
}

void MapManager::Describe(ClassBuilder<MapManager>& c) {
  c.TS_FIELDS(MapManager, mapCamera, MainCamera, MiniMapCanvas, CancelBtn, mainCanvas, mapHint)
      .TS_OPS(MapManager, zoom, Cancle);
}

}  // namespace ts
