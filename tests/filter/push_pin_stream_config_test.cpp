// IAMStreamConfig on the pin: the format, its capabilities, and choosing it before and after the
// pin is connected, with the camera's frame rate.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/comm_usb_rq5500.h"
#include "filter/filter_settings.h"
#include "filter/video_type.h"
#include "filter_fixture.h"

namespace filter_test {
namespace {

// Exercises how the pin accepts, refuses and reports a format asked for by a program. The fixture
// makes an unconnected filter and keeps the first type it offers in offered_. The tests change the
// size or frame interval of a copy, or take a type from the capabilities, and hand it to
// SetFormat. They then compare what the pin offers, what it connects in and which speed level the
// engine holds. State carries over between calls within a test, so the order of SetFormat,
// connecting, running and stopping decides the expected result.
constexpr LONG kWidth = 1360;
constexpr LONG kHeight = 1024;

class StreamConfigTest : public FilterTest {
 protected:
  void SetUp() override {
    FilterTest::SetUp();
    MakeFilter();
    // Read before any SetFormat, so offered_ holds the pin's default first type rather than a
    // chosen one.
    ASSERT_EQ(Pin().GetMediaType(0, &offered_), S_OK);
  }
  IAMStreamConfig& Config() { return Pin(); }
  // Index 0 must give the type and index 1 must end the list, which is how a pin narrowed to one
  // format looks to a connecting graph.
  void ExpectOnlyTypeOffered(const AM_MEDIA_TYPE& only) {
    CMediaType type;
    EXPECT_EQ(Pin().GetMediaType(0, &type), S_OK);
    EXPECT_TRUE(MediaTypesEqual(type, only));
    EXPECT_EQ(Pin().GetMediaType(1, &type), VFW_S_NO_MORE_ITEMS);
  }
  // The capability's type at index, in task memory.
  AM_MEDIA_TYPE* Capability(int index) {
    // Stays null if the call fails, so callers can test it. On success the caller owns the type
    // and must free it with DeleteMediaType.
    AM_MEDIA_TYPE* type = nullptr;
    EXPECT_EQ(Config().GetStreamCaps(index, &type, nullptr), S_OK);
    return type;
  }

  CMediaType offered_;
};

TEST_F(StreamConfigTest, SetFormatBeforeConnecting) {
  CMediaType second;
  EXPECT_EQ(Pin().GetMediaType(1, &second), S_OK) << "every format before SetFormat";
  EXPECT_EQ(Config().SetFormat(nullptr), E_POINTER);
  CMediaType other;
  ASSERT_EQ(other.Set(offered_), S_OK);
  reinterpret_cast<VIDEOINFOHEADER*>(other.pbFormat)->bmiHeader.biWidth = 640;
  EXPECT_EQ(Config().SetFormat(&other), E_INVALIDARG);
  // The right width is put back so that the negative height alone causes the second refusal.
  reinterpret_cast<VIDEOINFOHEADER*>(other.pbFormat)->bmiHeader.biWidth = kWidth;
  reinterpret_cast<VIDEOINFOHEADER*>(other.pbFormat)->bmiHeader.biHeight = -kHeight;
  EXPECT_EQ(Config().SetFormat(&other), E_INVALIDARG) << "the height counts with its sign";

  EXPECT_EQ(Config().SetFormat(&offered_), S_OK);
  EXPECT_TRUE(filter_->FormatSet());
  ExpectOnlyTypeOffered(offered_);
  BuildConnected();
}

// Each format of the capabilities, chosen before connecting with a frame rate as ffmpeg asks, is
// the one type the pin offers and the one it connects in, whatever the receiver would take first;
// the other formats are then refused.
TEST_F(StreamConfigTest, SetFormatChoosesEachFormat) {
  // Units are 100 ns: 1333333 is 7.5 frames per second and 666666 is 15. Neighbouring entries
  // differ, so a level left over from the round before would fail the check.
  constexpr REFERENCE_TIME kIntervals[] = {1333333, 666666, 1333333};
  constexpr uint8_t kLevels[] = {0, 1, 0};
  for (int index = 0; index < 3; ++index) {
    // The capabilities still list all three formats after an earlier round narrowed the pin to
    // one, so the next index can be fetched here.
    AM_MEDIA_TYPE* chosen = Capability(index);
    ASSERT_NE(chosen, nullptr);
    reinterpret_cast<VIDEOINFOHEADER*>(chosen->pbFormat)->AvgTimePerFrame = kIntervals[index];
    EXPECT_EQ(Config().SetFormat(chosen), S_OK) << index;
    // 9 is no expected level, so a call that writes nothing fails the comparison.
    uint8_t level = 9;
    filter_->Engine()->GetFrameRateLevel(&level);
    EXPECT_EQ(level, kLevels[index]) << index;
    // Its type as the pin now builds it, at the interval asked for.
    CMediaType offered;
    ASSERT_EQ(Pin().GetMediaType(0, &offered), S_OK);
    EXPECT_EQ(offered.subtype, chosen->subtype) << index;
    EXPECT_EQ(reinterpret_cast<VIDEOINFOHEADER*>(offered.pbFormat)->AvgTimePerFrame,
              kIntervals[index]);
    ExpectOnlyTypeOffered(offered);
    BuildConnected();
    CMediaType connected;
    ASSERT_EQ(sink_->ConnectionType(connected), S_OK);
    EXPECT_TRUE(MediaTypesEqual(connected, offered)) << index;
    // Picks a different format each round: 0 takes 1, 1 takes 2, and 2 wraps round to 0.
    AM_MEDIA_TYPE* other = Capability((index + 1) % 3);
    EXPECT_EQ(Config().SetFormat(other), VFW_E_ALREADY_CONNECTED) << index;
    EXPECT_EQ(Pin().SetMediaType(other), E_INVALIDARG) << index << ": the chosen format holds";
    EXPECT_EQ(Config().SetFormat(chosen), S_OK) << index << ": its own, while stopped";
    DeleteMediaType(other);
    DeleteMediaType(chosen);
    // The connection must go before the next round, because a connected pin answers another format
    // with VFW_E_ALREADY_CONNECTED. The filter itself is kept, along with the format chosen so
    // far.
    graph_->Clear();
    graph_->Release();
    sink_->Release();
    graph_ = nullptr;
    sink_ = nullptr;
  }
}

TEST_F(StreamConfigTest, SetFormatWhileConnected) {
  Attach();
  BuildConnected();
  EXPECT_EQ(Config().SetFormat(&offered_), S_OK) << "stopped";
  ASSERT_EQ(graph_->Run(), S_OK);
  // Even the format already in use is refused while the graph runs; the state decides, not the
  // type.
  EXPECT_EQ(Config().SetFormat(&offered_), VFW_E_WRONG_STATE);
  EXPECT_EQ(graph_->Stop(), S_OK);
}

TEST_F(StreamConfigTest, GetFormatHandsOutTheSelectedType) {
  EXPECT_EQ(Config().GetFormat(nullptr), E_POINTER);
  AM_MEDIA_TYPE* type = nullptr;
  ASSERT_EQ(Config().GetFormat(&type), S_OK);
  EXPECT_TRUE(MediaTypesEqual(*type, offered_));
  DeleteMediaType(type);
}

// One capability per format, in the order of the types: the same sizes and frame intervals, bit
// rates after the format's frame size.
TEST_F(StreamConfigTest, ACapabilityPerFormat) {
  int count = 0;
  int size = 0;
  EXPECT_EQ(Config().GetNumberOfCapabilities(&count, &size), S_OK);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(size, 128);
  EXPECT_EQ(Config().GetNumberOfCapabilities(nullptr, nullptr), S_OK);

  VIDEO_STREAM_CONFIG_CAPS caps;
  // The fill pattern makes any write show up, since the call below must leave the structure alone.
  std::memset(&caps, 0xAB, sizeof caps);
  // A recognisable non-null address that is only compared and never read through as a media type.
  AM_MEDIA_TYPE* untouched = reinterpret_cast<AM_MEDIA_TYPE*>(&caps);
  AM_MEDIA_TYPE* type = untouched;
  // With three capabilities, index 3 is the first past the end and gives S_FALSE, whereas a
  // negative index is an invalid argument.
  EXPECT_EQ(Config().GetStreamCaps(3, &type, reinterpret_cast<BYTE*>(&caps)), S_FALSE);
  EXPECT_EQ(type, untouched);
  EXPECT_EQ(caps.InputSize.cx, static_cast<LONG>(0xABABABAB)) << "nothing written";
  EXPECT_EQ(Config().GetStreamCaps(-1, &type, nullptr), E_INVALIDARG);

  // Bytes per row times rows. With 1360 pixels in a row, 4080, 1360 and 5440 bytes are 3, 1 and 4
  // bytes per pixel.
  constexpr LONG kFrameBytes[] = {4080 * 1024, 1360 * 1024, 5440 * 1024};
  for (int index = 0; index < count; ++index) {
    // Filled again for each index, so values from the previous format cannot pass for this one's.
    std::memset(&caps, 0xAB, sizeof caps);
    EXPECT_EQ(Config().GetStreamCaps(index, nullptr, reinterpret_cast<BYTE*>(&caps)), S_OK);
    EXPECT_EQ(caps.guid, FORMAT_VideoInfo) << index;
    EXPECT_EQ(caps.VideoStandard, 0u) << index;
    for (const SIZE& s : {caps.InputSize, caps.MinCroppingSize, caps.MaxCroppingSize,
                          caps.MinOutputSize, caps.MaxOutputSize}) {
      EXPECT_EQ(s.cx, kWidth) << index;
      EXPECT_EQ(s.cy, kHeight) << index;
    }
    EXPECT_EQ(caps.CropGranularityX, 0) << index;
    EXPECT_EQ(caps.OutputGranularityX, 0) << index;
    EXPECT_EQ(caps.ShrinkTapsY, 0) << index;
    EXPECT_EQ(caps.MinFrameInterval, 664930) << "the fast level's period";
    // 10000000 / 7.5 is 1333333.3, rounded up, so that a request for 1333333 still lies within the
    // limit.
    EXPECT_EQ(caps.MaxFrameInterval, 1333334) << "7.5 frames per second";
    // The minimum is the bits of one frame and the maximum 25 times that, as 200 is 8 * 25.
    EXPECT_EQ(caps.MinBitsPerSecond, kFrameBytes[index] * 8) << index;
    EXPECT_EQ(caps.MaxBitsPerSecond, kFrameBytes[index] * 200) << index;

    CMediaType built;
    ASSERT_EQ(Pin().GetMediaType(index, &built), S_OK);
    ASSERT_EQ(Config().GetStreamCaps(index, &type, nullptr), S_OK);
    EXPECT_TRUE(MediaTypesEqual(*type, built)) << index << ": the type at the same position";
    DeleteMediaType(type);
  }
  EXPECT_EQ(Config().GetStreamCaps(0, nullptr, reinterpret_cast<BYTE*>(&caps)), S_OK);
  // Written out for format 0 as a check on the formula above: 4080 * 1024 is 4177920 bytes, times
  // 8 and times 200.
  EXPECT_EQ(caps.MinBitsPerSecond, 33423360);
  EXPECT_EQ(caps.MaxBitsPerSecond, 835584000);
}

// What a program asks for with a frame interval, and the read-out speed level it gets: the slowest
// that delivers at least that rate. 15 and 7.5 frames per second are what ffmpeg's -framerate asks.
struct IntervalCase {
  const char* name;
  REFERENCE_TIME interval;
  HRESULT result;
  uint8_t level;  // the engine's and the stored one after the call
};

TEST_F(StreamConfigTest, TheFrameIntervalChoosesTheLevelAtOnce) {
  EXPECT_EQ(reinterpret_cast<VIDEOINFOHEADER*>(offered_.pbFormat)->AvgTimePerFrame, kFrameInterval)
      << "the default type keeps its 12 frames per second";
  // The rows run in order on one filter. An interval of 1329860 or longer, up to 1333334, gets
  // level 0; a shorter one, down to 664930, needs level 1; and 0 states no wish and gets level 0.
  // The refused rows expect 1 because FastPeriod left it so and a refusal must change nothing.
  for (const IntervalCase& c : {
           IntervalCase{"SevenAndAHalf", 1333333, S_OK, 0},
           IntervalCase{"None", 0, S_OK, 0},
           IntervalCase{"Fifteen", 666666, S_OK, 1},
           IntervalCase{"SlowPeriod", 1329860, S_OK, 0},
           IntervalCase{"Twelve", 833333, S_OK, 1},
           IntervalCase{"JustFasterThanSlow", 1329859, S_OK, 1},
           IntervalCase{"FastPeriod", 664930, S_OK, 1},
           IntervalCase{"Thirty", 333333, E_INVALIDARG, 1},
           IntervalCase{"JustTooFast", 664929, E_INVALIDARG, 1},
           IntervalCase{"JustTooSlow", 1333335, E_INVALIDARG, 1},
           IntervalCase{"Negative", -666666, E_INVALIDARG, 1},
       }) {
    CMediaType asked;
    ASSERT_EQ(asked.Set(offered_), S_OK);
    reinterpret_cast<VIDEOINFOHEADER*>(asked.pbFormat)->AvgTimePerFrame = c.interval;
    EXPECT_EQ(Config().SetFormat(&asked), c.result) << c.name;
    uint8_t level = 9;
    filter_->Engine()->GetFrameRateLevel(&level);
    EXPECT_EQ(level, c.level) << c.name;
    EXPECT_EQ(ReadFrameRateSetting(places_), c.level) << c.name;
  }
  // The last interval taken is the one the pin now offers.
  AM_MEDIA_TYPE* type = nullptr;
  // FastPeriod was the last row accepted, so its 664930 must have survived the four refusals after
  // it, both here and in GetMediaType.
  ASSERT_EQ(Config().GetFormat(&type), S_OK);
  EXPECT_EQ(reinterpret_cast<VIDEOINFOHEADER*>(type->pbFormat)->AvgTimePerFrame, 664930);
  DeleteMediaType(type);
  CMediaType connectable;
  ASSERT_EQ(Pin().GetMediaType(0, &connectable), S_OK);
  EXPECT_EQ(reinterpret_cast<VIDEOINFOHEADER*>(connectable.pbFormat)->AvgTimePerFrame, 664930);
}

TEST_F(StreamConfigTest, AConnectedPinTakesAFrameRateOnlyWhileStopped) {
  Attach();
  BuildConnected();
  CMediaType slow;
  ASSERT_EQ(slow.Set(offered_), S_OK);
  reinterpret_cast<VIDEOINFOHEADER*>(slow.pbFormat)->AvgTimePerFrame = 1333333;
  ASSERT_EQ(graph_->Run(), S_OK);
  EXPECT_EQ(Config().SetFormat(&slow), VFW_E_WRONG_STATE);
  // The refused interval would have chosen level 0, so reading 1 shows that the refusal left the
  // engine alone.
  uint8_t level = 9;
  filter_->Engine()->GetFrameRateLevel(&level);
  EXPECT_EQ(level, 1) << "the running camera keeps its speed";
  EXPECT_EQ(graph_->Stop(), S_OK);
  // Only the interval differs from the connected type, so the stopped pin takes it without
  // reconnecting, unlike a change to another format.
  EXPECT_EQ(Config().SetFormat(&slow), S_OK);
  filter_->Engine()->GetFrameRateLevel(&level);
  EXPECT_EQ(level, 0);
}

}  // namespace
}  // namespace filter_test
