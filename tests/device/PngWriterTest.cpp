#include <gtest/gtest.h>
#include "device/PngWriter.h"
namespace ts { namespace { TEST(PngWriterTest, Placeholder) { EXPECT_TRUE(PngWriter::Encode(1, 1, {}).empty()); } } }
