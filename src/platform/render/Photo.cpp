#include "platform/render/Photo.h"

namespace ts {

PerEngine<bool> Photo::requested_;

void Photo::Request() {
  requested_.Get() = true;
}

bool Photo::TakeRequest() {
  bool& requested = requested_.Get();
  const bool taken = requested;
  requested = false;
  return taken;
}

}  // namespace ts
