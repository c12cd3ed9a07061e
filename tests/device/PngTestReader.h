// Reads back the PNG files our own writer makes (8-bit RGB, rows unfiltered), checking every
// chunk's CRC on the way, so the tests can look at pixels.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ts {

struct PngChunk {
  std::string type;
  std::vector<uint8_t> data;
};

inline uint32_t PngU32(const std::vector<uint8_t>& bytes, size_t at) {
  return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
         (uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

inline std::vector<PngChunk> PngChunks(const std::vector<uint8_t>& png) {
  std::vector<PngChunk> chunks;
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = PngU32(png, at);
    PngChunk chunk{std::string(png.begin() + at + 4, png.begin() + at + 8),
                   std::vector<uint8_t>(png.begin() + at + 8, png.begin() + at + 8 + length)};
    EXPECT_EQ(PngU32(png, at + 8 + length), crc32(0L, png.data() + at + 4, length + 4))
        << "CRC of " << chunk.type;
    chunks.push_back(std::move(chunk));
    at += 12 + length;
  }
  return chunks;
}

struct PngPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // top row first
  // Colour at (x, y), 0..255 a channel.
  std::vector<int> at(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// False when the file is missing or not a picture our writer would make.
inline bool ReadPng(const std::string& path, PngPicture& picture) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<uint8_t> png{std::istreambuf_iterator<char>(file), {}};
  if (png.size() < 8) return false;
  std::vector<uint8_t> packed;
  for (const PngChunk& chunk : PngChunks(png)) {
    if (chunk.type == "IHDR") {
      picture.width = static_cast<int>(PngU32(chunk.data, 0));
      picture.height = static_cast<int>(PngU32(chunk.data, 4));
    }
    if (chunk.type == "IDAT") packed.insert(packed.end(), chunk.data.begin(), chunk.data.end());
  }
  const size_t stride = static_cast<size_t>(picture.width) * 3;
  std::vector<uint8_t> raw((stride + 1) * picture.height);
  uLongf size = raw.size();
  if (uncompress(raw.data(), &size, packed.data(), packed.size()) != Z_OK || size != raw.size()) {
    return false;
  }
  picture.rgb.clear();
  for (int y = 0; y < picture.height; ++y) {
    if (raw[y * (stride + 1)] != 0) return false;
    const auto row = raw.begin() + y * (stride + 1) + 1;
    picture.rgb.insert(picture.rgb.end(), row, row + stride);
  }
  return true;
}

}  // namespace ts
