// The fallback kernels for processors without the vector extensions: plain loops with the same
// shortcuts for grey pixels as the vector code.
#include <cstring>

#include "imaging/kernels.h"

namespace imaging::kernels {
namespace {

bool IsGrey(const uint8_t* pixel) { return pixel[0] == pixel[1] && pixel[1] == pixel[2]; }

// The rows of raw follow one another at exactly width bytes, while output rows start stride bytes
// apart; padding bytes in the frame are left unwritten.
void ExpandGreyToBgr(const uint8_t* raw, Frame frame) {
  for (int row = 0; row < frame.height; ++row) {
    const uint8_t* grey = raw + static_cast<size_t>(row) * frame.width;
    uint8_t* out = frame.data + row * frame.stride;
    for (int x = 0; x < frame.width; ++x) {
      out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = grey[x];
    }
  }
}

void SwapPixels(uint8_t* a, uint8_t* b) {
  uint8_t pixel[3];
  std::memcpy(pixel, a, 3);
  std::memcpy(a, b, 3);
  std::memcpy(b, pixel, 3);
}

// Works in place from both ends towards the middle. With width 5, pixels 0 and 4 and then 1 and 3
// change places and pixel 2 stays; a width of 0 or 1 does nothing.
void MirrorLine(uint8_t* line, int width) {
  for (int left = 0, right = width - 1; left < right; ++left, --right) {
    SwapPixels(line + 3 * left, line + 3 * right);
  }
}

// Only the pixels move; each row's padding bytes stay where they are.
void MirrorRows(Frame frame) {
  for (int row = 0; row < frame.height; ++row)
    MirrorLine(frame.data + row * frame.stride, frame.width);
}

// Exchanges whole strides, padding included, from the outside in; the middle row of an odd height
// stays.
void FlipRows(Frame frame) {
  uint8_t scratch[4096];
  for (int top = 0, bottom = frame.height - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = frame.data + top * frame.stride;
    uint8_t* b = frame.data + bottom * frame.stride;
    // The scratch buffer has a fixed size, so a row of any length is exchanged in pieces. A stride
    // of 6000 takes one piece of 4096 bytes and one of 1904.
    for (size_t done = 0; done < frame.stride; done += sizeof scratch) {
      const size_t n = frame.stride - done < sizeof scratch ? frame.stride - done : sizeof scratch;
      std::memcpy(scratch, a + done, n);
      std::memcpy(a + done, b + done, n);
      std::memcpy(b + done, scratch, n);
    }
  }
}

// Pixel x of the top row of a pair changes places with pixel width - 1 - x of the bottom row, and
// the rows' padding bytes change places too.
void RotateHalfTurn(Frame frame) {
  const size_t pixelBytes = 3 * static_cast<size_t>(frame.width);
  int top = 0;
  for (int bottom = frame.height - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = frame.data + top * frame.stride;
    uint8_t* b = frame.data + bottom * frame.stride;
    for (int x = 0; x < frame.width; ++x) SwapPixels(a + 3 * x, b + 3 * (frame.width - 1 - x));
    // The padding has no pixel order to reverse, so byte i simply changes places with byte i.
    for (size_t i = pixelBytes; i < frame.stride; ++i) {
      const uint8_t t = a[i];
      a[i] = b[i];
      b[i] = t;
    }
  }
  // True only for an odd height, whose middle row has no partner and must be reversed in itself.
  // Height 5 leaves the loop with top 2, and 5 - 1 - 2 is 2; height 4 leaves with top 2 against 1,
  // so nothing is left to do.
  if (top == frame.height - 1 - top) MirrorLine(frame.data + top * frame.stride, frame.width);
}

void ApplyChannelTables(Frame frame, const uint8_t* blue, const uint8_t* green,
                        const uint8_t* red) {
  for (int row = 0; row < frame.height; ++row) {
    uint8_t* p = frame.data + row * frame.stride;
    for (int x = 0; x < frame.width; ++x, p += 3) {
      p[0] = blue[p[0]];
      p[1] = green[p[1]];
      p[2] = red[p[2]];
    }
  }
}

// A grey pixel costs one lookup here, because its luma and table steps are done beforehand for all
// 256 values.
void ApplyGreyTable(Frame frame, const uint8_t* grey, const LumaTables& luma) {
  uint8_t greyOfGrey[256];
  for (int v = 0; v < 256; ++v) {
    const auto u = static_cast<uint8_t>(v);
    // Goes through Luma rather than taking grey[v] directly, so that a grey pixel gets the same
    // result as the general path would give it even where Luma does not return v itself.
    greyOfGrey[v] = grey[Luma(luma, u, u, u)];
  }
  for (int row = 0; row < frame.height; ++row) {
    uint8_t* p = frame.data + row * frame.stride;
    for (int x = 0; x < frame.width; ++x, p += 3) {
      const uint8_t out = IsGrey(p) ? greyOfGrey[p[0]] : grey[Luma(luma, p[0], p[1], p[2])];
      p[0] = p[1] = p[2] = out;
    }
  }
}

// Neither above nor least moves on with the row, so all rows of one call share the same indexes. A
// correction that differs between rows needs a separate call for each.
void CorrectVignetting(Frame frame, const uint8_t* above, const int32_t* least,
                       const VignettingTables& tables) {
  for (int row = 0; row < frame.height; ++row) {
    uint8_t* p = frame.data + row * frame.stride;
    for (int x = 0; x < frame.width; ++x, p += 3) {
      // One entry of least serves eight pixels and above adds each pixel's own part. A width of 20
      // therefore reads three entries of least and twenty of above.
      const int32_t index = least[x / 8] + above[x];
      if (IsGrey(p)) {
        // The table holds count entries for each grey value: with a count of 64, value 100 and
        // index 5 read entry 6405. The entry packs the finished pixel with blue in the lowest
        // byte, then green, then red.
        const uint32_t out = tables.greyOutput[static_cast<size_t>(p[0]) * tables.count + index];
        p[0] = static_cast<uint8_t>(out);
        p[1] = static_cast<uint8_t>(out >> 8);
        p[2] = static_cast<uint8_t>(out >> 16);
      } else {
        CorrectVignettingPixel(tables.terms[index], p);
      }
    }
  }
}

// Adds to counts without clearing them. Grey pixels go only into greyPixels, so the other four
// histograms are incomplete until FinishHistograms has folded those in.
void CountHistograms(Frame frame, const LumaTables& luma, HistogramCounts& counts) {
  for (int row = 0; row < frame.height; ++row) {
    const uint8_t* p = frame.data + row * frame.stride;
    for (int x = 0; x < frame.width; ++x, p += 3) {
      if (IsGrey(p)) {
        ++counts.greyPixels[p[0]];
      } else {
        ++counts.luma[Luma(luma, p[0], p[1], p[2])];
        ++counts.blue[p[0]];
        ++counts.green[p[1]];
        ++counts.red[p[2]];
      }
    }
  }
}

uint64_t SumBytes(const uint8_t* bytes, size_t count) {
  uint64_t sum = 0;
  for (size_t i = 0; i < count; ++i) sum += bytes[i];
  return sum;
}

// The grey plane form of CorrectVignetting: it looks up the same packed pixel, but keeps its red
// byte as the sample and the rest as a tint code. The input, output and tint planes share one
// stride and therefore one offset.
void CorrectVignettingGrey(GreyRows rows, const uint8_t* above, const int32_t* least,
                           const VignettingTables& tables) {
  for (int row = 0; row < rows.out.height; ++row) {
    const size_t offset = row * rows.out.stride;
    for (int x = 0; x < rows.out.width; ++x) {
      const int32_t index = least[x / 8] + above[x];
      const uint32_t out =
          tables.greyOutput[static_cast<size_t>(rows.in[offset + x]) * tables.count + index];
      rows.out.data[offset + x] = static_cast<uint8_t>(out >> 16);
      rows.tints[offset + x] = TintOf(out);
    }
  }
}

// Four pairs of samples, read as two 32-bit words (cheap on 32-bit processors too).
struct FourPairs {
  uint32_t low, high;
  bool operator==(const FourPairs& other) const { return low == other.low && high == other.high; }
};

// Each 16-bit half of a word is the key of one pair. A count of zero is harmless, and CountPairs
// relies on that.
inline void AddPairs(const FourPairs& p, uint32_t n, GreyCounts& counts) {
  counts.pairs[p.low & 0xFFFF] += n;
  counts.pairs[p.low >> 16] += n;
  counts.pairs[p.high & 0xFFFF] += n;
  counts.pairs[p.high >> 16] += n;
}

// Every eight samples make four pairs; a pair adds to both of its values, so the byte order of the
// words does not matter. Equal runs of eight (flat or saturated areas) count once with their
// number, so that no counter waits on its own last increment. Returns how many samples it counted.
size_t CountPairs(const uint8_t* plane, size_t count, GreyCounts& counts) {
  size_t i = 0;
  // Starts as a run of zero samples with length 0. A first block of zeros simply extends it, and
  // any other first block flushes it without changing a counter.
  FourPairs last{0, 0};
  uint32_t repeats = 0;
  for (; i + 8 <= count; i += 8) {
    FourPairs samples;
    std::memcpy(&samples.low, plane + i, 4);
    std::memcpy(&samples.high, plane + i + 4, 4);
    if (samples == last) {
      ++repeats;
      continue;
    }
    AddPairs(last, repeats, counts);
    last = samples;
    repeats = 1;
  }
  // The last run has not met a differing block, so it still has to be added. With fewer than eight
  // samples this adds zero.
  AddPairs(last, repeats, counts);
  return i;
}

// All pairs first, in the tight loop, as if untinted; then the tinted samples move to their codes.
void CountGrey(const uint8_t* plane, const uint8_t* tints, size_t count, GreyCounts& counts) {
  size_t i = CountPairs(plane, count, counts);
  // Finishes what the blocks of eight left. Of 21 samples, CountPairs takes 16, this loop two more
  // pairs, and the last sample is counted alone.
  for (; i + 2 <= count; i += 2) ++counts.pairs[plane[i] | plane[i + 1] << 8];
  // The key leaves its two low bits for the tint code, here 0: sample 200 counts at 800.
  if (i < count) ++counts.single[plane[i] << 2];
  if (tints == nullptr) return;
  size_t block = 0;
  for (; block + 8 <= count; block += 8) {
    uint32_t codes[2];
    std::memcpy(codes, tints + block, 8);
    // Tests eight tint codes at once, so untinted stretches cost almost nothing.
    if ((codes[0] | codes[1]) != 0)
      MoveTintedSamples(plane, tints, block, block + 8, count, counts);
  }
  MoveTintedSamples(plane, tints, block, count, count, counts);
}

void ApplyPlaneTables(const uint8_t* from, const uint8_t* tints, uint8_t* to, size_t count,
                      const PlaneTables& tables) {
  if (tints == nullptr) {
    for (size_t i = 0; i < count; ++i) to[i] = tables.byTint[0][from[i]];
    return;
  }
  for (size_t i = 0; i < count; ++i) to[i] = tables.byTint[tints[i]][from[i]];
}

void InvertBytes(uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(~bytes[i]);
}

// The two buffers must not overlap: reversing in place would read bytes that the first half of the
// loop has already replaced.
void ReverseBytes(const uint8_t* from, uint8_t* to, int count) {
  for (int i = 0; i < count; ++i) to[i] = from[count - 1 - i];
}

void ExpandGreyToBgrx(const uint8_t* grey, uint8_t* out, int width) {
  for (int x = 0; x < width; ++x, out += 4) {
    out[0] = out[1] = out[2] = grey[x];
    out[3] = 0xFF;
  }
}

void BgrToBgrx(const uint8_t* bgr, uint8_t* out, int width) {
  for (int x = 0; x < width; ++x, bgr += 3, out += 4) {
    std::memcpy(out, bgr, 3);
    out[3] = 0xFF;
  }
}

// The output stride is signed, so out may start at the last row and move upwards. Unlike in
// ApplyGreyTable, a grey pixel keeps its own value without passing through Luma.
void BgrToGrey(Frame bgr, uint8_t* out, ptrdiff_t outStride, const LumaTables& luma) {
  for (int row = 0; row < bgr.height; ++row, out += outStride) {
    const uint8_t* p = bgr.data + row * bgr.stride;
    for (int x = 0; x < bgr.width; ++x, p += 3) {
      out[x] = IsGrey(p) ? p[0] : Luma(luma, p[0], p[1], p[2]);
    }
  }
}

}  // namespace

// Corrects counts that CountGrey has already made, so it must run after them and once per range.
// Pairs were formed from sample 0, so begin must be even; count is the whole plane's length, which
// identifies a last sample without a partner.
void MoveTintedSamples(const uint8_t* plane, const uint8_t* tints, size_t begin, size_t end,
                       size_t count, GreyCounts& counts) {
  size_t i = begin;
  for (; i + 2 <= end; i += 2) {
    if ((tints[i] | tints[i + 1]) != 0) MoveTintedPair(plane, tints, i, counts);
  }
  // The last sample of an odd plane was counted alone.
  if (i < end && i + 1 == count && tints[i] != 0) {
    // Moves the sample from its untinted key to its tinted one: value 200 with tint 3 leaves 800
    // and enters 803.
    --counts.single[plane[i] << 2];
    ++counts.single[plane[i] << 2 | tints[i]];
  }
}

// The entries are matched by position, so their order must follow the members of KernelSet.
// MirrorRows, FlipRows and RotateHalfTurn have the same signature, and exchanging them would still
// compile.
const KernelSet kPortable = {
    ExpandGreyToBgr, MirrorRows,        FlipRows,        RotateHalfTurn, ApplyChannelTables,
    ApplyGreyTable,  CorrectVignetting, CountHistograms, SumBytes,       CorrectVignettingGrey,
    CountGrey,       ApplyPlaneTables,  InvertBytes,     ReverseBytes,   ExpandGreyToBgrx,
    BgrToBgrx,       BgrToGrey};

}  // namespace imaging::kernels
