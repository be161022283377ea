/*
 * Checks the steps that replace or move pixels: repair, mirroring and flipping are called directly
 * on buffers, while the overlay and the combined flips go through RunPipeline. Raw frames hold one
 * byte per pixel without padding; output rows hold three bytes per pixel and are OutputStride
 * long. Buffer rows run bottom-up but measuring rectangles count from the top, so picture row y is
 * buffer row height - 1 - y.
 */
#include "imaging/frame_geometry.h"

#include <gtest/gtest.h>

#include <vector>

#include "context_fixture.h"
#include "imaging/measuring_rects.h"
#include "imaging/output_stride.h"
#include "imaging/pipeline.h"

using namespace imaging;  // the room under test

namespace {

using FrameGeometry = ContextTest;

// Each raw pixel holds its own position, so a repaired value names the pixel it came from.
std::vector<uint8_t> NumberedFrame(int32_t width, int32_t height) {
  // Steps of 13 make near neighbours differ, and adding i / 251 keeps the pattern from repeating
  // exactly every 256 pixels.
  std::vector<uint8_t> raw(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(i * 13 + i / 251);
  return raw;
}

TEST_F(FrameGeometry, FaultPixelsTakeNeighboursTwoAway) {
  constexpr int32_t w = 40, h = 30;
  ContextPtr context = Create(w, h);
  ASSERT_TRUE(context);
  struct Case {
    FaultPixel pixel, source;
  } const cases[] = {
      {{0, 0}, {2, 0}},   {{1, 5}, {3, 5}},           {{w - 2, 0}, {w - 4, 0}},
      {{10, 1}, {10, 3}}, {{10, h - 2}, {10, h - 4}},
  };
  // Near a side edge the value comes from two columns further in, near the top or bottom edge from
  // two rows further in. At the corner (0, 0) the column rule wins, so the source is (2, 0).
  for (const Case& c : cases) {
    std::vector<uint8_t> raw = NumberedFrame(w, h);
    const uint8_t expected = raw[c.source.y * w + c.source.x];
    context->faultPixels[0] = c.pixel;
    context->faultPixelCount = 1;
    RepairFaultPixels(context.get(), raw.data());
    EXPECT_EQ(raw[c.pixel.y * w + c.pixel.x], expected) << c.pixel.x << "," << c.pixel.y;
  }

  // Inside: the truncated mean of the four; the second of two neighbours sees the repaired first.
  std::vector<uint8_t> raw(w * h, 0);
  // The neighbours of (10, 10) sum to 101, giving 25; the 41 among them is the second fault pixel,
  // still unrepaired. That 25 is then the left neighbour of (12, 10), whose sum of 325 gives 81;
  // the old 0 there would have given 75.
  raw[8 * w + 10] = 10, raw[12 * w + 10] = 20, raw[10 * w + 8] = 30, raw[10 * w + 12] = 41;
  raw[8 * w + 12] = 100, raw[12 * w + 12] = 100, raw[10 * w + 14] = 100;
  context->faultPixels[0] = {10, 10};
  context->faultPixels[1] = {12, 10};
  context->faultPixelCount = 2;
  RepairFaultPixels(context.get(), raw.data());
  EXPECT_EQ(raw[10 * w + 10], (10 + 20 + 30 + 41) >> 2);
  EXPECT_EQ(raw[10 * w + 12], (100 + 100 + 25 + 100) >> 2);
}

TEST_F(FrameGeometry, OverlayBlinksOnThreeOfFourFrames) {
  ContextPtr context = Create(20, 10);
  ASSERT_TRUE(context);
  SetShowAERect(context.get(), 1);
  const int32_t rect[4] = {2, 1, 5, 3};  // rows 1 and 2 from the top: buffer rows 8 and 7
  ASSERT_EQ(SetAERect(context.get(), rect), 1);
  const std::vector<uint8_t> raw(20 * 10, 0x30);
  std::vector<uint8_t> out(OutputStride(20) * 10);
  // Buffer row 8 is picture row 1, the first in the rectangle; row 6 is picture row 3, which the
  // exclusive bottom edge leaves out.
  const size_t inside = 8 * OutputStride(20) + 3 * 2;
  const size_t outside = 6 * OutputStride(20) + 3 * 2;
  // The first frame is plain and the next three are inverted, 0x30 becoming 0xCF; the last two
  // show the cycle starting again.
  const bool inverted[] = {false, true, true, true, false, true};
  for (bool expected : inverted) {
    ASSERT_EQ(RunPipeline(context.get(), raw.data(), out.data()), 1);
    EXPECT_EQ(out[inside], expected ? 0xCF : 0x30);
    EXPECT_EQ(out[outside], 0x30);
  }
}

TEST_F(FrameGeometry, MirrorAndFlipSwapMirroredPositions) {
  constexpr int32_t w = 1360, h = 1024;
  std::vector<uint8_t> frame(OutputStride(w) * h);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i % 251);
  const std::vector<uint8_t> original = frame;
  const auto pixel = [](const std::vector<uint8_t>& f, int x, int y, int32_t width = 1360) {
    const size_t at = y * OutputStride(width) + 3 * x;
    return std::vector<uint8_t>(f.begin() + at, f.begin() + at + 3);
  };
  // Pixel x trades places with 1359 - x, its three bytes keeping their order. The second mirroring
  // restores the frame, so the flip below starts from the original.
  MirrorHorizontal(w, h, frame.data());
  EXPECT_EQ(pixel(frame, 0, 3), pixel(original, 1359, 3));
  EXPECT_EQ(pixel(frame, 679, 3), pixel(original, 680, 3));
  EXPECT_EQ(pixel(frame, 680, 3), pixel(original, 679, 3));
  MirrorHorizontal(w, h, frame.data());
  EXPECT_EQ(frame, original);
  FlipVertical(w, h, frame.data());
  EXPECT_EQ(pixel(frame, 5, 0), pixel(original, 5, 1023));
  EXPECT_EQ(pixel(frame, 5, 511), pixel(original, 5, 512));

  // Odd sizes keep the middle pixel and the middle row.
  std::vector<uint8_t> odd(OutputStride(3) * 3);
  for (size_t i = 0; i < odd.size(); ++i) odd[i] = static_cast<uint8_t>(i);
  std::vector<uint8_t> turned = odd;
  MirrorHorizontal(3, 3, turned.data());
  // Three pixels take 9 bytes, so byte 9 is the first padding byte of the first row.
  EXPECT_EQ(turned[9], odd[9]) << "mirroring leaves the row padding alone";
  FlipVertical(3, 3, turned.data());  // whole rows move, padding included
  EXPECT_EQ(pixel(turned, 1, 1, 3), pixel(odd, 1, 1, 3));
  EXPECT_EQ(pixel(turned, 0, 0, 3), pixel(odd, 2, 2, 3));
}

// Both flags turn the picture by 180 degrees, overlay included.
TEST_F(FrameGeometry, BothFlipsTurnThePictureAndTheOverlay) {
  ContextPtr context = Create(20, 10);
  ASSERT_TRUE(context);
  SetHFlip(context.get(), 1);
  SetVFlip(context.get(), 1);
  EXPECT_EQ(GetHFlip(context.get()), 1);
  EXPECT_EQ(GetVFlip(context.get()), 1);
  context->overlayCounter = 1;  // the next frame is inverted
  SetShowAERect(context.get(), 1);
  const int32_t rect[4] = {0, 0, 1, 1};  // top-left pixel of the picture
  ASSERT_EQ(SetAERect(context.get(), rect), 1);
  std::vector<uint8_t> raw = NumberedFrame(20, 10);
  std::vector<uint8_t> out(OutputStride(20) * 10);
  ASSERT_EQ(RunPipeline(context.get(), raw.data(), out.data()), 1);
  // Picture top-left is buffer (0, 9); turned it lands on buffer (19, 0), inverted.
  EXPECT_EQ(out[3 * 19], static_cast<uint8_t>(~raw[9 * 20 + 0]));
  // The opposite corner lies outside the one-pixel rectangle, so it is moved but not inverted.
  EXPECT_EQ(out[0], raw[9 * 20 + 19]);
  // Clearing one direction must leave the other's flag set.
  SetHFlip(context.get(), 0);
  EXPECT_EQ(context->flipFlags, kFlipVertical);
}

}  // namespace
