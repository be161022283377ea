// Writing one 1360 x 1024 output frame as a PNG file, for two pictures: the simulated camera's
// test chart (smooth, noise-free) and a camera-like gradient with sensor noise. "file_bytes" is
// the size of the file written.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench_support.h"
#include "imaging/output_stride.h"
#include "png_writer.h"
#include "sim/scene.h"

namespace {

constexpr int32_t kWidth = 1360;
constexpr int32_t kHeight = 1024;
constexpr double kChartExposureUs = 110000;  // the camera's default exposure, gain 1.0x

enum Picture { kChart = 0, kNoisyGradient = 1 };

std::vector<uint8_t> RawPicture(Picture picture) {
  if (picture == kNoisyGradient) return CameraFrame(kWidth, kHeight);
  const sim::Scene scene;
  uint8_t response[256];
  sim::BuildResponse(kChartExposureUs, 1.0, response);
  std::vector<uint8_t> raw(static_cast<size_t>(kWidth) * kHeight);
  for (size_t i = 0; i < raw.size(); ++i) raw[i] = response[scene.At(i)];
  return raw;
}

// The output frame as the pipeline leaves it for grey pixels: three equal bytes per pixel.
std::vector<uint8_t> GreyAsBgr(const std::vector<uint8_t>& raw, size_t stride) {
  std::vector<uint8_t> bgr(stride * kHeight);
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const uint8_t grey = raw[static_cast<size_t>(y) * kWidth + x];
      for (int c = 0; c < 3; ++c) bgr[y * stride + 3 * x + c] = grey;
    }
  }
  return bgr;
}

void BM_WritePng(benchmark::State& state) {
  const size_t stride = imaging::OutputStride(kWidth);
  const std::vector<uint8_t> frame =
      GreyAsBgr(RawPicture(static_cast<Picture>(state.range(0))), stride);
  std::FILE* file = std::tmpfile();
  if (file == nullptr) {
    state.SkipWithError("no temporary file");
    return;
  }
  long size = 0;
  for (auto _ : state) {
    std::rewind(file);
    if (!cli::WritePng(file, kWidth, kHeight, stride, frame.data())) {
      state.SkipWithError("write failed");
      break;
    }
    size = std::ftell(file);
  }
  std::fclose(file);
  state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_WritePng)
    ->ArgName("noisy")
    ->Arg(kChart)
    ->Arg(kNoisyGradient)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
