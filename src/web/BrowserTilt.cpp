#include "web/BrowserTilt.h"

#include <emscripten.h>

#include <cmath>

namespace ts {

namespace {

// beta leans the phone's own top towards or away from the player, gamma its right edge; which of
// them is "forward" for the player, and which way, depends on how the screen is turned. Held
// upright in portrait beta is 90 and falls as the top leans away; turned to landscape (90), the
// screen's top is the phone's right edge, which gamma lowers as it leans away.
// JavaScript, which clang-format would break.
// clang-format off
EM_JS(void, ts_web_listen_for_tilt, (), {
  Module.tsTilt = NaN;
  const onOrientation = function(e) {
    if (e.beta === null || e.gamma === null) return;
    const angle =
        ((screen.orientation ? screen.orientation.angle : window.orientation || 0) + 360) % 360;
    Module.tsTilt =
        angle === 90 ? e.gamma : angle === 270 ? -e.gamma : angle === 180 ? e.beta : -e.beta;
  };
  const listen = function() {
    window.addEventListener("deviceorientation", onOrientation);
  };
  if (typeof DeviceOrientationEvent === "undefined") return;
  if (typeof DeviceOrientationEvent.requestPermission !== "function") {
    listen();
    return;
  }
  let asked = false;
  const ask = function() {
    if (asked) return;
    asked = true;
    DeviceOrientationEvent.requestPermission().then(
        function(answer) {
          console.log("Browser: tilt " + (answer === "granted" ? "allowed" : "refused"));
          if (answer === "granted") listen();
        },
        function(e) { console.log("Browser: no tilt: " + e.message); });
  };
  window.addEventListener("touchend", ask);
  window.addEventListener("click", ask);
});
// clang-format on

EM_JS(double, ts_web_forward_tilt, (), { return Module.tsTilt; });

}  // namespace

void BrowserTilt::Listen() {
  ts_web_listen_for_tilt();
}

std::optional<float> BrowserTilt::ForwardTilt() {
  const double tilt = ts_web_forward_tilt();
  if (std::isnan(tilt)) return std::nullopt;
  return static_cast<float>(tilt);
}

}  // namespace ts
