// The imaging steps beside the closest OpenCV and libyuv calls, on the same 1360 x 1024 buffers,
// one thread each. Every benchmark runs both sides in each iteration and reports "ours_us" and
// "peer_us", the mean time of each, and "ours_over_peer", our time over theirs. The peers do the
// nearest thing they offer, not always the same arithmetic (their vignetting multiplies by a gain
// map, their histogram counts one channel).
#include <benchmark/benchmark.h>
#include <libyuv.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "bench_support.h"
#include "imaging/context_lifetime.h"
#include "imaging/frame_geometry.h"
#include "imaging/frame_writer.h"
#include "imaging/kernels.h"
#include "imaging/levels.h"
#include "imaging/measurement.h"
#include "imaging/measuring_rects.h"
#include "imaging/output_format.h"
#include "imaging/output_stride.h"
#include "imaging/pipeline.h"
#include "imaging/pipeline_buffers.h"
#include "imaging/vignetting.h"

using namespace imaging;  // the steps measured here

namespace {

constexpr int32_t kWidth = 1360;
constexpr int32_t kHeight = 1024;
constexpr size_t kRawBytes = static_cast<size_t>(kWidth) * kHeight;

using Clock = std::chrono::steady_clock;

// Runs ours and theirs in turn in every iteration, timing each; `prepare` (untimed) comes first.
template <typename Prepare, typename Ours, typename Peer>
void TimePrepared(benchmark::State& state, Prepare prepare, Ours ours, Peer peer) {
  double oursSeconds = 0, peerSeconds = 0;
  for (auto _ : state) {
    prepare();
    const Clock::time_point start = Clock::now();
    ours();
    benchmark::ClobberMemory();
    const Clock::time_point middle = Clock::now();
    peer();
    benchmark::ClobberMemory();
    oursSeconds += std::chrono::duration<double>(middle - start).count();
    peerSeconds += std::chrono::duration<double>(Clock::now() - middle).count();
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["ours_us"] = oursSeconds / n * 1e6;
  state.counters["peer_us"] = peerSeconds / n * 1e6;
  state.counters["ours_over_peer"] = oursSeconds / peerSeconds;
}

template <typename Ours, typename Peer>
void TimeBoth(benchmark::State& state, Ours ours, Peer peer) {
  TimePrepared(
      state, [] {}, ours, peer);
}

// Range 0 of the step benchmarks: the grey plane's step (0) or the BGR24 step (1), which frames
// whose channels differ still take and which every frame took before the grey plane.
bool Bgr24Steps(const benchmark::State& state) { return state.range(0) != 0; }

// A context with every step on as the all-steps pipeline benchmark sets them, the raw frame, the
// outputs of both sides and the peers' views of them.
struct Fixture {
  ProcessingContext* context;
  std::vector<uint8_t> raw = CameraFrame(kWidth, kHeight);
  std::vector<uint8_t> ours = std::vector<uint8_t>(OutputStride(kWidth) * kHeight * 4 / 3 + 64);
  // Parentheses, not braces: braces would make a matrix of the three numbers.
  cv::Mat grey = cv::Mat(kHeight, kWidth, CV_8UC1, raw.data());
  cv::Mat peerGrey = cv::Mat(kHeight, kWidth, CV_8UC1);
  cv::Mat peerBgr = cv::Mat(kHeight, kWidth, CV_8UC3);
  cv::Mat peerBgrx = cv::Mat(kHeight, kWidth, CV_8UC4);
  cv::Mat gains = cv::Mat(kHeight, kWidth, CV_32FC1);
  cv::Mat lut = cv::Mat(1, 256, CV_8UC1);
  cv::Rect rect;
  kernels::PlaneTables tables{};

  Fixture()
      : context(CreateContext(kWidth, kHeight, kWidth, kHeight, L"Software\\RqPeer\\dshow",
                              L"dshow", L"RqPeer\\RQ5500", GainRange{100, 500, 100},
                              ExposureRange{127, 60000000, 110000}, 8)) {
    cv::setNumThreads(1);
    const uint8_t low[4] = {20, 25, 30, 22}, high[4] = {200, 210, 220, 205};
    SetLevelRange(context, low, high);
    SetVignetting(context, 0.8, 0.1);
    SetVignettingEnable(context, 1);
    context->monochrome = 1;
    context->showAERect = 1;
    context->flipFlags = kFlipMirror | kFlipVertical;
    PlaneLevelTables(context, true, tables);
    std::memcpy(lut.data, tables.byTint[0], 256);
    // The peer's gain map: the context's gain at each pixel's distance from the centre.
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = 0; x < kWidth; ++x) {
        const double dx = kWidth / 2 - x, dy = kHeight / 2 - y;
        gains.at<float>(y, x) = static_cast<float>(
            context->vignettingGain[static_cast<int32_t>(std::sqrt(dx * dx + dy * dy))].load());
      }
    }
    rect = cv::Rect(context->aeRect[kRectLeft], kHeight - context->aeRect[kRectBottom],
                    context->aeRect[kRectRight] - context->aeRect[kRectLeft],
                    context->aeRect[kRectBottom] - context->aeRect[kRectTop]);
  }
  ~Fixture() { DestroyContext(context); }
  PipelineBuffers& Buffers() { return *context->pipelineBuffers; }
  void OurVignetting() {
    VignettingPass pass{};
    PrepareVignetting(context, pass);
    CorrectVignettingGrey(pass, raw.data(), Buffers().plane, Buffers().tints);
  }
};

// Our one write of the grey plane into the format, mirrored and flipped or not, against `peer`.
template <typename Peer>
void TimeWrite(benchmark::State& state, OutputFormat format, bool flips, Peer peer) {
  Fixture f;
  TimeBoth(
      state, [&] { WriteGreyFrame(f.context, f.raw.data(), flips, flips, format, f.ours.data()); },
      [&] { peer(f); });
}

void BM_Peer_ExpandToBgr24(benchmark::State& state) {
  TimeWrite(state, OutputFormat::kBgr24, false,
            [](Fixture& f) { cv::cvtColor(f.grey, f.peerBgr, cv::COLOR_GRAY2BGR); });
}

// Mirror and flip folded into the expansion (or, BGR24 steps, the expansion followed by the
// in-place mirror and flip), against a flip followed by the expansion.
void BM_Peer_ExpandToBgr24MirroredFlipped(benchmark::State& state) {
  const auto peer = [](Fixture& f) {
    cv::flip(f.grey, f.peerGrey, -1);
    cv::cvtColor(f.peerGrey, f.peerBgr, cv::COLOR_GRAY2BGR);
  };
  if (!Bgr24Steps(state)) {
    TimeWrite(state, OutputFormat::kBgr24, true, peer);
    return;
  }
  Fixture f;
  TimeBoth(
      state,
      [&] {
        ExpandGreyToBgr(f.context, f.raw.data(), f.ours.data());
        MirrorAndFlip(kWidth, kHeight, f.ours.data());
      },
      [&] { peer(f); });
}

void BM_Peer_ExpandToBgrx32(benchmark::State& state) {
  TimeWrite(state, OutputFormat::kBgrx32, false, [](Fixture& f) {
    libyuv::J400ToARGB(f.raw.data(), kWidth, f.peerBgrx.data, 4 * kWidth, kWidth, kHeight);
  });
}

// libyuv mirrors and flips (a negative height) the grey plane, then expands it.
void BM_Peer_ExpandToBgrx32MirroredFlipped(benchmark::State& state) {
  TimeWrite(state, OutputFormat::kBgrx32, true, [](Fixture& f) {
    libyuv::I400Mirror(f.raw.data(), kWidth, f.peerGrey.data, kWidth, kWidth, -kHeight);
    libyuv::J400ToARGB(f.peerGrey.data, kWidth, f.peerBgrx.data, 4 * kWidth, kWidth, kHeight);
  });
}

// The colour path's mirror and flip of a BGR24 frame in place, against OpenCV's flip (range 0) or
// libyuv's mirror with a negative height (range 1) into a copy.
void BM_Peer_MirrorAndFlipBgr24(benchmark::State& state) {
  Fixture f;
  cv::cvtColor(f.grey, f.peerBgr, cv::COLOR_GRAY2BGR);
  cv::Mat flipped(kHeight, kWidth, CV_8UC3);
  const bool libyuv = state.range(0) != 0;
  TimeBoth(
      state, [&] { MirrorAndFlip(kWidth, kHeight, f.ours.data()); },
      [&] {
        if (libyuv) {
          libyuv::RGB24Mirror(f.peerBgr.data, 3 * kWidth, flipped.data, 3 * kWidth, kWidth,
                              -kHeight);
        } else {
          cv::flip(f.peerBgr, flipped, -1);
        }
      });
}

// The BGR24 steps work in place on the expanded frame, which is made again before each run.
template <typename GreyStep, typename Bgr24Step, typename Peer>
void TimeStep(benchmark::State& state, Fixture& f, GreyStep grey, Bgr24Step bgr24, Peer peer) {
  if (Bgr24Steps(state)) {
    TimePrepared(
        state, [&] { ExpandGreyToBgr(f.context, f.raw.data(), f.ours.data()); }, bgr24, peer);
  } else {
    TimeBoth(state, grey, peer);
  }
}

// Vignetting against a multiplication by the gain map.
void BM_Peer_Vignetting(benchmark::State& state) {
  Fixture f;
  f.OurVignetting();
  CorrectVignetting(f.context, f.ours.data());
  TimeStep(
      state, f, [&] { f.OurVignetting(); }, [&] { CorrectVignetting(f.context, f.ours.data()); },
      [&] { cv::multiply(f.grey, f.gains, f.peerGrey, 1.0, CV_8U); });
}

// The monochrome levels against a table lookup.
void BM_Peer_Levels(benchmark::State& state) {
  Fixture f;
  TimeStep(
      state, f,
      [&] {
        kernels::Active().applyPlaneTables(f.raw.data(), nullptr, f.Buffers().plane, kRawBytes,
                                           f.tables);
      },
      [&] { ApplyLevels(f.context, f.ours.data()); }, [&] { cv::LUT(f.grey, f.lut, f.peerGrey); });
}

// Our four histograms of the grey plane against OpenCV's one.
void BM_Peer_Histograms(benchmark::State& state) {
  Fixture f;
  cv::Mat histogram;
  const int channels[] = {0};
  const int bins[] = {256};
  const float range[] = {0, 256};
  const float* ranges[] = {range};
  TimeStep(
      state, f, [&] { ComputeGreyHistograms(f.context, f.raw.data(), nullptr); },
      [&] { ComputeHistograms(f.context, f.ours.data()); },
      [&] { cv::calcHist(&f.grey, 1, channels, cv::Mat(), histogram, 1, bins, ranges); });
}

void BM_Peer_Overlay(benchmark::State& state) {
  Fixture f;
  std::memcpy(f.Buffers().plane, f.raw.data(), kRawBytes);
  TimeStep(
      state, f,
      [&] {
        f.context->overlayCounter = 2;
        OverlayAERectGrey(f.context, f.Buffers().plane);
      },
      [&] {
        f.context->overlayCounter = 2;
        OverlayAERect(f.context, f.ours.data());
      },
      [&] {
        cv::Mat roi = f.grey(f.rect);
        cv::bitwise_not(roi, roi);
      });
}

// The grey value of a colour BGR24 frame (Y800 of the colour path) against a grey conversion.
void BM_Peer_BgrToGrey(benchmark::State& state) {
  Fixture f;
  cv::cvtColor(f.grey, f.peerBgr, cv::COLOR_GRAY2BGR);
  f.peerBgr.forEach<cv::Vec3b>(
      [](cv::Vec3b& p, const int*) { p[0] = static_cast<uint8_t>(p[0] / 2); });
  const kernels::LumaTables luma{f.context->lumaRed, f.context->lumaGreen, f.context->lumaBlue};
  const kernels::Frame frame{f.peerBgr.data, kWidth, kHeight, 3 * kWidth};
  TimeBoth(
      state, [&] { kernels::Active().bgrToGrey(frame, f.Buffers().plane, kWidth, luma); },
      [&] { cv::cvtColor(f.peerBgr, f.peerGrey, cv::COLOR_BGR2GRAY); });
}

// The whole pipeline with every step on (monochrome levels) into BGR24, against the chain of the
// closest OpenCV calls: the gain map, a histogram, the table, the inverted rectangle, both flips
// and the expansion.
void BM_Peer_Pipeline(benchmark::State& state) {
  Fixture f;
  cv::Mat histogram, corrected(kHeight, kWidth, CV_8UC1);
  const int channels[] = {0};
  const int bins[] = {256};
  const float range[] = {0, 256};
  const float* ranges[] = {range};
  using Pipeline = int (*)(ProcessingContext*, const uint8_t*, uint8_t*, OutputFormat);
  const Pipeline run = Bgr24Steps(state) ? Pipeline{RunColourPipeline} : Pipeline{RunPipeline};
  run(f.context, f.raw.data(), f.ours.data(), OutputFormat::kBgr24);
  TimeBoth(
      state,
      [&] {
        RequestHistogram(f.context, nullptr, nullptr);
        run(f.context, f.raw.data(), f.ours.data(), OutputFormat::kBgr24);
      },
      [&] {
        cv::multiply(f.grey, f.gains, corrected, 1.0, CV_8U);
        cv::calcHist(&corrected, 1, channels, cv::Mat(), histogram, 1, bins, ranges);
        cv::LUT(corrected, f.lut, f.peerGrey);
        cv::Mat roi = f.peerGrey(f.rect);
        cv::bitwise_not(roi, roi);
        cv::flip(f.peerGrey, corrected, -1);
        cv::cvtColor(corrected, f.peerBgr, cv::COLOR_GRAY2BGR);
      });
}

BENCHMARK(BM_Peer_ExpandToBgr24);
BENCHMARK(BM_Peer_ExpandToBgr24MirroredFlipped)->ArgName("bgr24_steps")->Arg(0)->Arg(1);
BENCHMARK(BM_Peer_ExpandToBgrx32);
BENCHMARK(BM_Peer_ExpandToBgrx32MirroredFlipped);
BENCHMARK(BM_Peer_MirrorAndFlipBgr24)->ArgName("libyuv")->Arg(0)->Arg(1);
BENCHMARK(BM_Peer_Vignetting)->ArgName("bgr24_steps")->Arg(0)->Arg(1);
BENCHMARK(BM_Peer_Levels)->ArgName("bgr24_steps")->Arg(0)->Arg(1);
BENCHMARK(BM_Peer_Histograms)->ArgName("bgr24_steps")->Arg(0)->Arg(1);
BENCHMARK(BM_Peer_Overlay)->ArgName("bgr24_steps")->Arg(0)->Arg(1);
BENCHMARK(BM_Peer_BgrToGrey);
BENCHMARK(BM_Peer_Pipeline)->ArgName("bgr24_steps")->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
