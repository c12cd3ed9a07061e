// Writes pictures as PNG files: 8-bit RGB, no interlace, deflated with zlib. Screenshots of the
// window go through here; nothing else in the game needs images written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ts {

class PngWriter {
 public:
  // `rgb` holds `height` rows of `width` pixels, top row first, 3 bytes a pixel. Returns an empty
  // vector when the sizes do not match the pixels.
  static std::vector<uint8_t> Encode(int width, int height, const std::vector<uint8_t>& rgb);
  // Encodes and writes `path`; false (with nothing half-written left behind) when it cannot.
  static bool Write(const std::string& path, int width, int height,
                    const std::vector<uint8_t>& rgb);
};

}  // namespace ts
