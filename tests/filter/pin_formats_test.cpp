// Each of the pin's formats streaming through the host graph to a receiver that takes it alone:
// its samples have the format's size and carry the RGB24 samples of the same raw frame, converted,
// byte for byte, with the mirror, the flip and levels on, for a frame that stays grey and for one
// that per-channel levels colour. The camera holds its exposure, so every frame is the same.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "filter/frame_ring.h"
#include "filter_fixture.h"
#include "system/fourcc_subtypes.h"
#include "test_support/pixel_formats.h"

namespace filter_test {
namespace {

using pixel_formats::Format;

constexpr int kWidth = 1360;
constexpr int kHeight = 1024;

struct FormatCase {
  const char* name;
  const GUID* subtype;
  Format format;
};

struct LevelsCase {
  const char* name;
  BYTE low[4];  // blue, green, red, grey
  BYTE high[4];
  bool colours;  // whether the RGB24 picture has pixels of unequal channels
};

class PinFormatsTest : public FilterTest {
 protected:
  void SetUp() override {
    FilterTest::SetUp();
    Attach();
    MakeFilter();
    // Kept by the settings store from one stream to the next.
    ASSERT_EQ(filter_->SetAutoExposureEnable(0), S_OK);
    ASSERT_EQ(filter_->SetExposureTime(20000), S_OK);
    ASSERT_EQ(filter_->SetHFlip(1), S_OK);
    ASSERT_EQ(filter_->SetVFlip(1), S_OK);
  }

  // Streams to a receiver of that subtype alone, sets the levels once running (a stream start
  // resets them), and returns a sample made after they took effect: the filter may have begun the
  // one it delivers next, and the ring holds frames captured before, which it processes later.
  std::vector<uint8_t> SteadySample(const GUID& subtype, LevelsCase levels) {
    host_runtime::SinkOptions options;
    options.accepts = [subtype](const AM_MEDIA_TYPE& type) { return type.subtype == subtype; };
    options.keepRecords = false;
    options.checksums = false;
    BuildConnected(options);
    sink_->SetSampleHandler([this](IMediaSample* sample) {
      BYTE* data = nullptr;
      if (FAILED(sample->GetPointer(&data))) return;
      std::lock_guard<std::mutex> guard(lock_);
      latest_.assign(data, data + sample->GetActualDataLength());
    });
    std::vector<uint8_t> taken;
    EXPECT_EQ(graph_->Run(), S_OK);
    if (sink_->WaitForSamples(1, kPatienceMs)) {
      EXPECT_EQ(filter_->SetLevelRange(levels.low, levels.high), S_OK);
      const size_t after = sink_->SampleCount() + kRingBufferCount + 1;
      EXPECT_TRUE(sink_->WaitForSamples(after, kPatienceMs));
      std::lock_guard<std::mutex> guard(lock_);
      taken = latest_;
    }
    EXPECT_EQ(graph_->Stop(), S_OK);
    EXPECT_TRUE(graph_->Events().empty()) << "the stream failed";
    graph_->Clear();
    graph_->Release();
    sink_->Release();
    graph_ = nullptr;
    sink_ = nullptr;
    return taken;
  }

 private:
  std::mutex lock_;
  std::vector<uint8_t> latest_;  // under lock_
};

TEST_F(PinFormatsTest, EachFormatCarriesTheRgb24SamplesOfTheSameFrame) {
  const LevelsCase levels[] = {
      {"Grey", {20, 20, 20, 20}, {230, 230, 230, 230}, false},
      {"Colour", {10, 40, 0, 0}, {250, 200, 180, 255}, true},
  };
  const FormatCase formats[] = {
      {"Y800", &MEDIASUBTYPE_Y800, Format::kY800},
      {"Rgb32", &MEDIASUBTYPE_RGB32, Format::kRgb32},
  };
  for (const LevelsCase& l : levels) {
    const std::vector<uint8_t> rgb24 = SteadySample(MEDIASUBTYPE_RGB24, l);
    ASSERT_EQ(rgb24.size(), pixel_formats::FrameBytes(Format::kRgb24, kWidth, kHeight)) << l.name;
    EXPECT_EQ(pixel_formats::ColouredPixels(rgb24, kWidth, kHeight) > 0, l.colours) << l.name;
    for (const FormatCase& f : formats) {
      const std::vector<uint8_t> sample = SteadySample(*f.subtype, l);
      ASSERT_EQ(sample.size(), pixel_formats::FrameBytes(f.format, kWidth, kHeight))
          << f.name << ", " << l.name;
      // One comparison of the whole frame: a message per byte would be millions.
      EXPECT_TRUE(sample == pixel_formats::FromRgb24(rgb24, kWidth, kHeight, f.format))
          << f.name << ", " << l.name;
    }
  }
}

}  // namespace
}  // namespace filter_test
