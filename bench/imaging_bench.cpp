// Pipeline steps on full 1360 x 1024 frames, one thread. Each benchmark first times memcpy of one
// output frame (4,177,920 bytes: as many read as written) and then reports "x_bound", its time
// over the time memcpy needs to move the bytes the step touches (bytes read plus bytes written,
// relative to memcpy's 2 x 4,177,920), and "bound_us", that time. (The counter's unit shows as
// seconds; the value is a plain ratio.)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "bench_support.h"
#include "imaging/context_lifetime.h"
#include "imaging/frame_geometry.h"
#include "imaging/frame_writer.h"
#include "imaging/kernels.h"
#include "imaging/levels.h"
#include "imaging/measurement.h"
#include "imaging/output_format.h"
#include "imaging/pipeline.h"
#include "imaging/pipeline_buffers.h"
#include "imaging/vignetting.h"

using namespace imaging;  // the steps measured here

namespace {

constexpr int32_t kWidth = 1360;
constexpr int32_t kHeight = 1024;
constexpr size_t kRawBytes = static_cast<size_t>(kWidth) * kHeight;
constexpr size_t kFrameBytes = 3 * kRawBytes;  // rows carry no padding at this width
constexpr double kMemcpyTouched = 2.0 * kFrameBytes;

void ReportBound(benchmark::State& state, double memcpySeconds, double touchedBytes) {
  const double bound = memcpySeconds * touchedBytes / kMemcpyTouched;
  state.counters["x_bound"] = benchmark::Counter(
      bound, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["bound_us"] = bound * 1e6;
}

struct Fixture {
  ProcessingContext* context;
  std::vector<uint8_t> raw = CameraFrame(kWidth, kHeight);
  std::vector<uint8_t> output = std::vector<uint8_t>(kFrameBytes);

  Fixture()
      : context(CreateContext(kWidth, kHeight, kWidth, kHeight, L"Software\\RqBench\\dshow",
                              L"dshow", L"RqBench\\RQ5500", GainRange{100, 500, 100},
                              ExposureRange{127, 60000000, 110000}, 8)) {
    ExpandGreyToBgr(context, raw.data(), output.data());
  }
  ~Fixture() { DestroyContext(context); }
  void Levels() {
    const uint8_t low[4] = {20, 25, 30, 22}, high[4] = {200, 210, 220, 205};
    SetLevelRange(context, low, high);
  }
  void Vignetting() {
    SetVignetting(context, 0.8, 0.1);
    SetVignettingEnable(context, 1);
  }
  // Both of the above, with the levels' grey path when monochrome is non-zero.
  void LevelsAndVignetting(int64_t monochrome) {
    Levels();
    Vignetting();
    context->monochrome = static_cast<int32_t>(monochrome);
  }
};

void BM_Memcpy(benchmark::State& state) {
  const double memcpySeconds = MemcpySeconds(kFrameBytes);
  std::vector<uint8_t> from(kFrameBytes, 1), to(kFrameBytes, 2);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kFrameBytes);
    benchmark::ClobberMemory();
  }
  ReportBound(state, memcpySeconds, kMemcpyTouched);
}

void BM_ExpandGreyToBgr(benchmark::State& state) {
  const double memcpySeconds = MemcpySeconds(kFrameBytes);
  Fixture f;
  for (auto _ : state) {
    ExpandGreyToBgr(f.context, f.raw.data(), f.output.data());
    benchmark::ClobberMemory();
  }
  ReportBound(state, memcpySeconds, kRawBytes + kFrameBytes);
}

// Times step alone, on an output frame that prepare (untimed) sets up before each run.
template <typename Prepare, typename Step>
void TimePrepared(benchmark::State& state, Prepare prepare, Step step) {
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    state.ResumeTiming();
    step();
    benchmark::ClobberMemory();
  }
}

// A step that reorders the output frame in place, reading and writing every byte once.
void TimeReordering(benchmark::State& state, void (*reorder)(int32_t, int32_t, uint8_t*)) {
  const double memcpySeconds = MemcpySeconds(kFrameBytes);
  Fixture f;
  for (auto _ : state) {
    reorder(kWidth, kHeight, f.output.data());
    benchmark::ClobberMemory();
  }
  ReportBound(state, memcpySeconds, 2.0 * kFrameBytes);
}

void BM_FlipVertical(benchmark::State& state) { TimeReordering(state, FlipVertical); }
void BM_MirrorHorizontal(benchmark::State& state) { TimeReordering(state, MirrorHorizontal); }
// Both flips as the pipeline runs them, in one pass.
void BM_MirrorAndFlip(benchmark::State& state) { TimeReordering(state, MirrorAndFlip); }

// Levels on a camera frame (grey pixels); levels keep a grey frame grey.
void BM_ApplyLevels(benchmark::State& state) {
  const double memcpySeconds = MemcpySeconds(kFrameBytes);
  Fixture f;
  f.Levels();
  f.context->monochrome = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    ApplyLevels(f.context, f.output.data());
    benchmark::ClobberMemory();
  }
  ReportBound(state, memcpySeconds, 2.0 * kFrameBytes);
}

// Levels on the output of the vignetting correction, whose pixels are no longer grey.
void BM_ApplyLevelsAfterVignetting(benchmark::State& state) {
  const double memcpySeconds = MemcpySeconds(kFrameBytes);
  Fixture f;
  f.LevelsAndVignetting(state.range(0));
  CorrectVignetting(f.context, f.output.data());
  const std::vector<uint8_t> input = f.output;
  TimePrepared(
      state, [&] { std::memcpy(f.output.data(), input.data(), kFrameBytes); },
      [&] { ApplyLevels(f.context, f.output.data()); });
  ReportBound(state, memcpySeconds, 2.0 * kFrameBytes);
}

void BM_CorrectVignetting(benchmark::State& state) {
  const double memcpySeconds = MemcpySeconds(kFrameBytes);
  Fixture f;
  f.Vignetting();
  CorrectVignetting(f.context, f.output.data());  // derives its tables once
  TimePrepared(
      state, [&] { ExpandGreyToBgr(f.context, f.raw.data(), f.output.data()); },
      [&] { CorrectVignetting(f.context, f.output.data()); });
  ReportBound(state, memcpySeconds, 2.0 * kFrameBytes + sizeof(int32_t) * kRawBytes);
}

// A frame right after the vignetting settings changed: the correction first derives its tables
// again from the new gains.
void BM_CorrectVignettingAfterChange(benchmark::State& state) {
  Fixture f;
  f.Vignetting();
  double amount = 0.8;
  TimePrepared(
      state,
      [&] {
        ExpandGreyToBgr(f.context, f.raw.data(), f.output.data());
        amount = amount == 0.8 ? 0.7 : 0.8;
        SetVignetting(f.context, amount, 0.1);
      },
      [&] { CorrectVignetting(f.context, f.output.data()); });
}

// The auto-exposure measurement over its default rectangle of a raw frame.
void BM_MeasureMeanLevel(benchmark::State& state) {
  const double memcpySeconds = MemcpySeconds(kFrameBytes);
  Fixture f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(MeasureMeanLevel(f.context, f.raw.data()));
  }
  ReportBound(state, memcpySeconds, kRawBytes);
}

// Histograms of a camera frame (range 0) or of a vignetting-corrected one (range 1).
void BM_ComputeHistograms(benchmark::State& state) {
  const double memcpySeconds = MemcpySeconds(kFrameBytes);
  Fixture f;
  if (state.range(0) != 0) {
    f.Vignetting();
    CorrectVignetting(f.context, f.output.data());
  }
  for (auto _ : state) {
    ComputeHistograms(f.context, f.output.data());
    benchmark::ClobberMemory();
  }
  ReportBound(state, memcpySeconds, kFrameBytes);
}

// The overlay of the auto-exposure rectangle on the BGR24 frame, shown on every frame timed.
void BM_OverlayAERect(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    f.context->overlayCounter = 2;
    OverlayAERect(f.context, f.output.data());
    benchmark::ClobberMemory();
  }
}

// Every step on: vignetting, a histogram request per frame, levels, overlay, mirror and flip, into
// the output format. Monochrome levels (range 0) keep the frame on the grey plane; channel levels
// colour it. The bound is the sum of the BGR24 steps' bounds.
void TimePipeline(benchmark::State& state, OutputFormat format) {
  const double memcpySeconds = MemcpySeconds(kFrameBytes);
  Fixture f;
  f.LevelsAndVignetting(state.range(0));
  f.context->showAERect = 1;
  f.context->flipFlags = kFlipMirror | kFlipVertical;
  std::vector<uint8_t> output(OutputFormatBytes(format, kWidth, kHeight));
  RunPipeline(f.context, f.raw.data(), output.data(), format);  // derives its tables once
  const uint64_t allocations = AllocationCount();
  for (auto _ : state) {
    RequestHistogram(f.context, nullptr, nullptr);
    RunPipeline(f.context, f.raw.data(), output.data(), format);
    benchmark::ClobberMemory();
  }
  ReportAllocationsPerFrame(state, allocations);
  const double overlay = 2.0 * 3 * (kWidth / 5) * (kHeight / 5);
  ReportBound(state, memcpySeconds,
              (kRawBytes + kFrameBytes) + (2.0 * kFrameBytes + 4.0 * kRawBytes) + kFrameBytes +
                  3 * (2.0 * kFrameBytes) + overlay);
}

void BM_RunPipeline(benchmark::State& state) { TimePipeline(state, OutputFormat::kBgr24); }
// The same into BGRX32 (range 1 is 1) or Y800 (2).
void BM_RunPipelineFormat(benchmark::State& state) {
  TimePipeline(state, static_cast<OutputFormat>(state.range(1)));
}

// The pipeline with the defaults of a new settings store: no step but the expansion. (The
// benchmarks share one store, so the flips that others saved are cleared.)
void BM_RunPipelineDefaults(benchmark::State& state) {
  const double memcpySeconds = MemcpySeconds(kFrameBytes);
  Fixture f;
  f.context->flipFlags = 0;
  f.context->monochrome = 0;
  const uint64_t allocations = AllocationCount();
  for (auto _ : state) {
    RunPipeline(f.context, f.raw.data(), f.output.data());
    benchmark::ClobberMemory();
  }
  ReportAllocationsPerFrame(state, allocations);
  ReportBound(state, memcpySeconds, kRawBytes + kFrameBytes);
}

// The grey plane's steps, each on its own, on the plane the pipeline gives them.
struct GreyFixture : Fixture {
  PipelineBuffers& buffers = *context->pipelineBuffers;
  VignettingPass pass{};

  GreyFixture() {
    LevelsAndVignetting(1);
    PrepareVignetting(context, pass);
  }
  void Vignetting() { CorrectVignettingGrey(pass, raw.data(), buffers.plane, buffers.tints); }
};

void BM_GreyVignetting(benchmark::State& state) {
  const double memcpySeconds = MemcpySeconds(kFrameBytes);
  GreyFixture f;
  for (auto _ : state) {
    f.Vignetting();
    benchmark::ClobberMemory();
  }
  ReportBound(state, memcpySeconds, 3.0 * kRawBytes + 1.0 * kRawBytes);
}

// Histograms of the raw plane (range 0) or of the corrected one with its tints (range 1).
void BM_GreyHistograms(benchmark::State& state) {
  const double memcpySeconds = MemcpySeconds(kFrameBytes);
  GreyFixture f;
  f.Vignetting();
  const bool corrected = state.range(0) != 0;
  for (auto _ : state) {
    ComputeGreyHistograms(f.context, corrected ? f.buffers.plane : f.raw.data(),
                          corrected ? f.buffers.tints : nullptr);
    benchmark::ClobberMemory();
  }
  ReportBound(state, memcpySeconds, (corrected ? 2.0 : 1.0) * kRawBytes);
}

// Levels on the raw plane (range 0) or on the corrected one with its tints (range 1), by the
// monochrome path's tables.
void BM_GreyLevels(benchmark::State& state) {
  const double memcpySeconds = MemcpySeconds(kFrameBytes);
  GreyFixture f;
  f.Vignetting();
  kernels::PlaneTables tables;
  PlaneLevelTables(f.context, true, tables);
  const bool corrected = state.range(0) != 0;
  std::vector<uint8_t> out(kRawBytes);
  for (auto _ : state) {
    kernels::Active().applyPlaneTables(corrected ? f.buffers.plane : f.raw.data(),
                                       corrected ? f.buffers.tints : nullptr, out.data(), kRawBytes,
                                       tables);
    benchmark::ClobberMemory();
  }
  ReportBound(state, memcpySeconds, (corrected ? 3.0 : 2.0) * kRawBytes);
}

void BM_GreyOverlay(benchmark::State& state) {
  GreyFixture f;
  for (auto _ : state) {
    f.context->overlayCounter = 2;
    OverlayAERectGrey(f.context, f.buffers.plane);
    benchmark::ClobberMemory();
  }
}

// The one write of a grey plane, flips 0-3 (bit 0 mirror, bit 1 flip), into format 0-2.
void BM_WriteGreyFrame(benchmark::State& state) {
  const double memcpySeconds = MemcpySeconds(kFrameBytes);
  Fixture f;
  const auto flips = state.range(0);
  const auto format = static_cast<OutputFormat>(state.range(1));
  std::vector<uint8_t> output(OutputFormatBytes(format, kWidth, kHeight));
  for (auto _ : state) {
    WriteGreyFrame(f.context, f.raw.data(), (flips & 1) != 0, (flips & 2) != 0, format,
                   output.data());
    benchmark::ClobberMemory();
  }
  ReportBound(state, memcpySeconds, kRawBytes + static_cast<double>(output.size()));
}

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_ExpandGreyToBgr);
BENCHMARK(BM_FlipVertical);
BENCHMARK(BM_MirrorHorizontal);
BENCHMARK(BM_MirrorAndFlip);
BENCHMARK(BM_ApplyLevels)->ArgName("monochrome")->Arg(0)->Arg(1);
BENCHMARK(BM_ApplyLevelsAfterVignetting)->ArgName("monochrome")->Arg(0)->Arg(1);
BENCHMARK(BM_CorrectVignetting);
BENCHMARK(BM_CorrectVignettingAfterChange);
BENCHMARK(BM_MeasureMeanLevel);
BENCHMARK(BM_ComputeHistograms)->ArgName("after_vignetting")->Arg(0)->Arg(1);
BENCHMARK(BM_OverlayAERect);
BENCHMARK(BM_RunPipeline)->ArgName("monochrome")->Arg(0)->Arg(1);
BENCHMARK(BM_RunPipelineFormat)->ArgNames({"monochrome", "format"})->ArgsProduct({{0, 1}, {1, 2}});
BENCHMARK(BM_RunPipelineDefaults);
BENCHMARK(BM_GreyVignetting);
BENCHMARK(BM_GreyHistograms)->ArgName("corrected")->Arg(0)->Arg(1);
BENCHMARK(BM_GreyLevels)->ArgName("corrected")->Arg(0)->Arg(1);
BENCHMARK(BM_GreyOverlay);
BENCHMARK(BM_WriteGreyFrame)->ArgNames({"flips", "format"})->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}});

}  // namespace

int main(int argc, char** argv) {
  // --portable measures the fallback kernels of processors without AVX2.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--portable") {
      kernels::UseLevel(kernels::Level::kPortable);
    } else {
      argv[kept++] = argv[i];
    }
  }
  return RunBenchmarks(kept, argv);
}
