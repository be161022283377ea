// The stream-control window: which samples a pin delivers after StartAt and StopAt, the events
// their cookies ask for, and what GetInfo reports.
#include "kit/stream_control.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace kit_test {
namespace {

// As a time for StartAt or StopAt this value withdraws the request, so the largest sample time
// used below is one less.
constexpr REFERENCE_TIME kCancel = std::numeric_limits<REFERENCE_TIME>::max();

// The window alone; its pin's IUnknown plays no part.
struct Window final : CStreamControl {
  // The window lives on the test's stack and nothing may delete it, so the reference counts are
  // constants.
  STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
};

// What the pin saw of one sample: delivered or not, and the event it was told to report.
struct Seen {
  REFERENCE_TIME time;
  bool deliver;
  LONG eventCode;
  DWORD cookie;
};

// `ask` makes the requests, then `samples` are admitted in order to the same window, so each
// expectation depends on the samples before it.
struct WindowCase {
  const char* name;
  std::function<void(Window&)> ask;
  std::vector<Seen> samples;
};
// GoogleTest finds this by its name and parameter type, and prints the case's name instead of its
// raw bytes.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class WindowTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowTest, DeliversInsideTheWindow) {
  Window window;
  GetParam().ask(window);
  for (const Seen& expected : GetParam().samples) {
    // Admit changes the window, as a request that takes effect is used up; call it exactly once
    // per sample.
    const CStreamControl::Decision decision = window.Admit(expected.time);
    EXPECT_EQ(decision.deliver, expected.deliver) << "at " << expected.time;
    EXPECT_EQ(decision.eventCode, expected.eventCode) << "at " << expected.time;
    // Without an event the cookie has no meaning, so it is not compared.
    if (expected.eventCode != 0) {
      EXPECT_EQ(decision.cookie, expected.cookie);
    }
  }
}

// StartAt and StopAt take pointers, null having its own meaning, so the times need objects with an
// address.
const REFERENCE_TIME kTen = 10;
const REFERENCE_TIME kTwenty = 20;

// Both ends belong to the window: a sample at the start time is delivered, and so is one at the
// stop time. The event comes with the first sample that shows the change, and later samples carry
// none.
INSTANTIATE_TEST_SUITE_P(
    StreamControl, WindowTest,
    ::testing::Values(
        WindowCase{"FlowsUntilAsked", [](Window&) {}, {{0, true, 0, 0}, {kCancel - 1, true, 0, 0}}},
        WindowCase{"StartAtDiscardsUntilThenReports",
                   [](Window& w) { w.StartAt(&kTen, 7); },
                   {{5, false, 0, 0}, {12, true, EC_STREAM_CONTROL_STARTED, 7}, {13, true, 0, 0}}},
        WindowCase{
            "StopAtDeliversUpToItsTimeThenReports",
            [](Window& w) { w.StopAt(&kTen, FALSE, 3); },
            {{10, true, 0, 0}, {11, false, EC_STREAM_CONTROL_STOPPED, 3}, {12, false, 0, 0}}},
        WindowCase{"StopAtWithOneExtraSample",
                   [](Window& w) { w.StopAt(&kTen, TRUE, 3); },
                   {{11, true, EC_STREAM_CONTROL_STOPPED, 3}, {12, false, 0, 0}}},
        WindowCase{"ACookieOfZeroReportsNothing",
                   [](Window& w) {
                     // Both requests still work, delivering 10 and refusing 21, but neither sample
                     // carries an event.
                     w.StartAt(&kTen, 0);
                     w.StopAt(&kTwenty, FALSE, 0);
                   },
                   {{10, true, 0, 0}, {21, false, 0, 0}}},
        WindowCase{"StartAndStopAtOneTimeGiveOneSample",
                   [](Window& w) {
                     // Sample 15 is past both times, yet it is delivered with the start event; the
                     // stop waits for sample 16, as one decision carries a single event.
                     w.StartAt(&kTen, 1);
                     w.StopAt(&kTen, FALSE, 2);
                   },
                   {{9, false, 0, 0},
                    {15, true, EC_STREAM_CONTROL_STARTED, 1},
                    {16, false, EC_STREAM_CONTROL_STOPPED, 2}}},
        WindowCase{"NullStopDiscardsNowAndNullStartFlowsAgain",
                   [](Window& w) {
                     // A null time acts at once: the sample at 0 is refused, and after the null
                     // start sample 1 flows without an event despite the cookie.
                     w.StopAt(nullptr, FALSE, 5);
                     EXPECT_EQ(w.Admit(0).deliver, false);
                     w.StartAt(nullptr, 5);
                   },
                   {{1, true, 0, 0}}},
        WindowCase{"TheLargestTimeCancels",
                   [](Window& w) {
                     // The pending start makes the stream discard. Cancelling it does not bring
                     // the flow back, so sample 25 is refused although it lies past 20.
                     w.StartAt(&kTwenty, 1);
                     w.StopAt(&kTwenty, FALSE, 2);
                     w.StopAt(&kCancel, FALSE, 0);
                     w.StartAt(&kCancel, 0);
                   },
                   {{5, false, 0, 0}, {25, false, 0, 0}}},
        WindowCase{
            "AStopTakesEffectOnce",
            [](Window& w) {
              w.StopAt(&kTen, FALSE, 4);
              // This sample uses up the stop at 10. Otherwise the stop would act again after the
              // start at 20 and sample 40 would be refused.
              EXPECT_EQ(w.Admit(11).eventCode, EC_STREAM_CONTROL_STOPPED);
              w.StartAt(&kTwenty, 6);
            },
            {{15, false, 0, 0}, {20, true, EC_STREAM_CONTROL_STARTED, 6}, {40, true, 0, 0}}}),
    [](const ::testing::TestParamInfo<WindowCase>& param) {
      // The name becomes part of the test's name, so it must be unique and free of spaces and
      // punctuation.
      return std::string(param.param.name);
    });

// What is still to come, and whether the stream discards; the answers of a fresh window and of
// one with both asked for are the pin's tables'.
TEST(StreamControl, GetInfoForgetsWhatTookEffect) {
  Window window;
  ASSERT_EQ(window.StartAt(&kTen, 1), S_OK);
  ASSERT_EQ(window.StopAt(&kTwenty, TRUE, 2), S_OK);
  // The start takes effect here, so the flags below name only the stop and tStart is back to 0.
  window.Admit(kTen);
  AM_STREAM_INFO info = {};
  ASSERT_EQ(window.GetInfo(&info), S_OK);
  EXPECT_EQ(info.dwFlags, AM_STREAM_INFO_STOP_DEFINED | AM_STREAM_INFO_STOP_SEND_EXTRA);
  EXPECT_EQ(info.tStart, 0);
  EXPECT_EQ(info.tStop, kTwenty);
  // Sample 21 is the extra one the stop allows; after it the stop is forgotten too, and only the
  // discarding state is left to report.
  window.Admit(kTwenty + 1);
  ASSERT_EQ(window.GetInfo(&info), S_OK);
  EXPECT_EQ(info.dwFlags, AM_STREAM_INFO_DISCARDING);
  EXPECT_EQ(info.tStop, 0);
}

}  // namespace
}  // namespace kit_test
