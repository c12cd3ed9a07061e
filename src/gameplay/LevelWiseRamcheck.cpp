/*
 * Start applies one of three outcomes through CamCheck: other platforms are left alone,
 * high-memory phones and tablets get only a far clip of 300, and the rest get 80 and lose the
 * listed objects. CamCheck only switches objects off, so running it again brings nothing back.
 */
#include "gameplay/LevelWiseRamcheck.h"

#include "platform/core/Device.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/render/Camera.h"

namespace ts {

void LevelWiseRamcheck::Start() {
  CamCheck();
}

void LevelWiseRamcheck::CamCheck() {
  // Editor and desktop runs keep the scene's own view distance and decor.
  const DevicePlatform platform = Device::platform();
  if (platform != DevicePlatform::Phone && platform != DevicePlatform::Tablet) return;
  if (Device::highMemory()) {
    if (trainCam != nullptr) trainCam->farClipPlane = kHighMemoryFarClip;
    return;
  }
  if (trainCam != nullptr) trainCam->farClipPlane = kLowMemoryFarClip;
  for (GameObject* train : trains) SetActive(train, false);
  for (GameObject* decor :
       {clocks, shops, clock1, shop1, rainTrigger, rainTrigger1, fences, poles}) {
    SetActive(decor, false);
  }
}

void LevelWiseRamcheck::Describe(ClassBuilder<LevelWiseRamcheck>& c) {
  c.TS_FIELDS(LevelWiseRamcheck, trainCam, trains, clocks, shops, clock1, shop1, rainTrigger,
              rainTrigger1, fences, poles)
      .TS_OPS(LevelWiseRamcheck, CamCheck);
}

}  // namespace ts
