/*
 * Start switches its own object on or off by platform, so on desktop the button is hidden; a press
 * goes straight to Photo::Request.
 */
#include "gameplay/PhotoButton.h"

#include "platform/core/Device.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/render/Photo.h"

namespace ts {

void PhotoButton::Start() {
  gameObject()->SetActive(Device::platform() != DevicePlatform::Desktop);
}

void PhotoButton::TakePhoto() {
  Photo::Request();
}

void PhotoButton::Describe(ClassBuilder<PhotoButton>& c) {
  c.TS_OPS(PhotoButton, TakePhoto);
}

}  // namespace ts
