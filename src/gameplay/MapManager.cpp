/*
 * Swaps two sets of objects, the map camera with its button and hint against the main camera with
 * its two canvases. Both methods touch the same six objects with opposite values, so a new object
 * needs a line in each.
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
  // A wait in game time would not end at scale 0, so closing the map cannot depend on one.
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
  c.field(TS_NAMED(MapManager, mapCamera))
      .field(TS_NAMED(MapManager, MainCamera))
      .field(TS_NAMED(MapManager, MiniMapCanvas))
      .field(TS_NAMED(MapManager, CancelBtn))
      .field(TS_NAMED(MapManager, mainCanvas))
      .field(TS_NAMED(MapManager, mapHint))
      .op(TS_NAMED(MapManager, zoom))
      .op(TS_NAMED(MapManager, Cancle));
}

}  // namespace ts
