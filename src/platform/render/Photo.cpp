/*
 * Passes a request through one flag per engine, set by Request and cleared by TakeRequest.
 */
#include "platform/render/Photo.h"

namespace ts {

PerEngine<bool> Photo::requested_;

void Photo::Request() {
  requested_.Get() = true;
}

std::string Photo::FileName(std::time_t when) {
  std::tm local{};
  ::localtime_r(&when, &local);
  char name[48];
  std::strftime(name, sizeof name, "Trackside_%Y-%m-%d_%H-%M-%S.png", &local);
  return name;
}

bool Photo::TakeRequest() {
  // Two requests before one take yield a single true.
  bool& requested = requested_.Get();
  const bool taken = requested;
  requested = false;
  return taken;
}

}  // namespace ts
