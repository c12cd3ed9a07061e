/*
 * Checks a PNG encoder against zlib and a separate chunk reader, then a file writer against the
 * encoder. A small 3 x 2 picture is encoded, split into chunks, inflated and compared with its
 * input row by row. The written file is read back and compared with a fresh encoding, so encoding
 * the same pixels twice has to give the same bytes.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "PngTestReader.h"
#include "device/PngWriter.h"
#include "support/TempData.h"

namespace ts {
namespace {

// A 3 x 2 picture whose every byte differs, so a swapped row or channel shows.
std::vector<uint8_t> Picture() {
  std::vector<uint8_t> rgb(3 * 2 * 3);
  // Runs from 7 to 17 * 13 + 7 = 228, so nothing wraps at 256 and the 18 values stay distinct.
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 13 + 7);
  return rgb;
}

TEST(PngWriterTest, EncodesHeaderAndRowsThatInflateToThePixels) {
  const std::vector<uint8_t> rgb = Picture();
  const std::vector<uint8_t> png = PngWriter::Encode(3, 2, rgb);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 8),
            (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));
  const std::vector<PngChunk> chunks = PngChunks(png);
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].type, "IHDR");
  EXPECT_EQ(chunks[1].type, "IDAT");
  EXPECT_EQ(chunks[2].type, "IEND");
  EXPECT_EQ(PngU32(chunks[0].data, 0), 3u);
  EXPECT_EQ(PngU32(chunks[0].data, 4), 2u);
  EXPECT_EQ(std::vector<uint8_t>(chunks[0].data.begin() + 8, chunks[0].data.end()),
            (std::vector<uint8_t>{8, 2, 0, 0, 0}));

  // Two rows of one filter byte and 3 * 3 colour bytes. rawSize goes in as the room there is and
  // comes back as the bytes inflated, so a short stream fails the size check.
  std::vector<uint8_t> raw(2 * (1 + 9));
  uLongf rawSize = raw.size();
  ASSERT_EQ(uncompress(raw.data(), &rawSize, chunks[1].data.data(), chunks[1].data.size()), Z_OK);
  ASSERT_EQ(rawSize, raw.size());
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(raw[row * 10], 0) << "filter byte of row " << row;
    EXPECT_EQ(std::vector<uint8_t>(raw.begin() + row * 10 + 1, raw.begin() + row * 10 + 10),
              std::vector<uint8_t>(rgb.begin() + row * 9, rgb.begin() + row * 9 + 9));
  }
}

TEST(PngWriterTest, RefusesPixelsThatDoNotMatchTheSize) {
  // One byte under and one over the 18 that 3 x 2 needs, then sizes whose product does match the
  // bytes: 0 for an empty side, and -3 * -2 * 3 = 18, which only a look at the signs can refuse.
  const struct {
    int width, height;
    size_t bytes;
  } cases[] = {{3, 2, 17}, {3, 2, 19}, {0, 2, 0}, {3, 0, 0}, {-3, -2, 18}};
  for (const auto& c : cases) {
    EXPECT_TRUE(PngWriter::Encode(c.width, c.height, std::vector<uint8_t>(c.bytes)).empty())
        << c.width << " x " << c.height << " with " << c.bytes << " bytes";
  }
}

TEST(PngWriterTest, WritesTheFileAndLeavesNothingBehindWhenItCannot) {
  const TempData dir("png");
  const std::string path = dir.File("shot.png");
  ASSERT_TRUE(PngWriter::Write(path, 3, 2, Picture()));
  std::ifstream file(path, std::ios::binary);
  const std::vector<uint8_t> written{std::istreambuf_iterator<char>(file), {}};
  EXPECT_EQ(written, PngWriter::Encode(3, 2, Picture()));

  const std::string missing = dir.File("no-such-folder/shot.png");
  EXPECT_FALSE(PngWriter::Write(missing, 3, 2, Picture()));
  // The path already holds the good picture, so this refusal must come without touching it.
  EXPECT_FALSE(PngWriter::Write(path, 3, 2, std::vector<uint8_t>(5)));
  // The good file is still the good file, and no half-written one lies beside it.
  std::ifstream again(path, std::ios::binary);
  EXPECT_EQ((std::vector<uint8_t>{std::istreambuf_iterator<char>(again), {}}), written);
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

}  // namespace
}  // namespace ts
