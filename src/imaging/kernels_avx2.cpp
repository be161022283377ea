// The AVX2 kernels. Each function carries the target attribute, so the file is built with the
// baseline flags and nothing here runs unless the processor reports AVX2. Pixel tails and pixels
// that leave a shortcut go through the same scalar arithmetic as the portable kernels.
#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <cstring>

#include "imaging/kernels.h"
#include "imaging/level_ramp.h"

#define RQ_AVX2 __attribute__((target("avx2")))

namespace imaging::kernels {
namespace {

inline bool IsGrey(const uint8_t* pixel) { return pixel[0] == pixel[1] && pixel[1] == pixel[2]; }

RQ_AVX2 inline __m256i Load(const void* p) {
  return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}
RQ_AVX2 inline void Store(void* p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }
RQ_AVX2 inline __m128i Load128(const void* p) {
  return _mm_loadu_si128(static_cast<const __m128i*>(p));
}
RQ_AVX2 inline void Store128(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }

// A byte mask from 32 shuffle indices.
struct Bytes32 {
  alignas(32) int8_t v[32];
};

template <typename Index>
constexpr Bytes32 MakeShuffle(Index index) {
  Bytes32 m{};
  for (int i = 0; i < 32; ++i) m.v[i] = static_cast<int8_t>(index(i));
  return m;
}

// ExpandGreyToBgr: 32 samples make 96 bytes. Output vector k takes its two 16-byte lanes from the
// lanes of a source vector whose lanes hold samples {0-15, 0-15}, {0-15, 16-31} or {16-31, 16-31}.
constexpr Bytes32 kExpand0 = MakeShuffle([](int i) { return i / 3; });
constexpr Bytes32 kExpand1 =
    MakeShuffle([](int i) { return i < 16 ? (32 + i) / 3 : (32 + i) / 3 - 16; });
constexpr Bytes32 kExpand2 = MakeShuffle([](int i) { return (64 + i) / 3 - 16; });

RQ_AVX2 void ExpandGreyToBgr(const uint8_t* raw, Frame frame) {
  const __m256i m0 = Load(kExpand0.v);
  const __m256i m1 = Load(kExpand1.v);
  const __m256i m2 = Load(kExpand2.v);
  for (int row = 0; row < frame.height; ++row) {
    const uint8_t* grey = raw + static_cast<size_t>(row) * frame.width;
    uint8_t* out = frame.data + row * frame.stride;
    int x = 0;
    for (; x + 32 <= frame.width; x += 32) {
      const __m256i g = Load(grey + x);
      const __m256i low = _mm256_permute2x128_si256(g, g, 0x00);
      const __m256i high = _mm256_permute2x128_si256(g, g, 0x11);
      uint8_t* o = out + 3 * x;
      Store(o, _mm256_shuffle_epi8(low, m0));
      Store(o + 32, _mm256_shuffle_epi8(g, m1));
      Store(o + 64, _mm256_shuffle_epi8(high, m2));
    }
    for (; x < frame.width; ++x) out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = grey[x];
  }
}

// Mirror: a block of 16 pixels (three 16-byte vectors) reversed. Output vector k gathers bytes of
// source vectors; index -128 (0x80) yields zero so two shuffles combine with an OR.
struct Bytes16 {
  alignas(16) int8_t v[16];
};
constexpr Bytes16 MirrorMask(int outVector, int sourceVector) {
  Bytes16 m{};
  for (int i = 0; i < 16; ++i) {
    const int outByte = 16 * outVector + i;
    const int sourceByte = (15 - outByte / 3) * 3 + outByte % 3;
    m.v[i] = static_cast<int8_t>(sourceByte / 16 == sourceVector ? sourceByte % 16 : -128);
  }
  return m;
}
constexpr Bytes16 kMirror01 = MirrorMask(0, 1);
constexpr Bytes16 kMirror02 = MirrorMask(0, 2);
constexpr Bytes16 kMirror10 = MirrorMask(1, 0);
constexpr Bytes16 kMirror11 = MirrorMask(1, 1);
constexpr Bytes16 kMirror12 = MirrorMask(1, 2);
constexpr Bytes16 kMirror20 = MirrorMask(2, 0);
constexpr Bytes16 kMirror21 = MirrorMask(2, 1);

// Both lanes of a vector use the same masks: lane 0 carries a block of the left half of the row and
// lane 1 the mirrored block of the right half, so each half is reversed and the lanes then change
// places on the way back.
struct MirrorMasks {
  __m256i m01, m02, m10, m11, m12, m20, m21;
};

RQ_AVX2 inline __m256i Twice(const Bytes16& mask) {
  return _mm256_broadcastsi128_si256(Load128(mask.v));
}

// Lane 0 from `low`, lane 1 from `high`.
RQ_AVX2 inline __m256i LoadPair(const uint8_t* low, const uint8_t* high) {
  return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(high),
                             reinterpret_cast<const __m128i*>(low));
}

RQ_AVX2 MirrorMasks MakeMirrorMasks() {
  return {Twice(kMirror01), Twice(kMirror02), Twice(kMirror10), Twice(kMirror11),
          Twice(kMirror12), Twice(kMirror20), Twice(kMirror21)};
}

// The 16 pixels at l and the 16 at r, each block reversed, change places. Output vector 0 takes
// source bytes 30-47, vector 1 bytes 15-32, vector 2 bytes 0-17.
RQ_AVX2 inline void SwapReversedBlocks(const MirrorMasks& m, uint8_t* l, uint8_t* r) {
  const __m256i a = LoadPair(l, r), b = LoadPair(l + 16, r + 16), c = LoadPair(l + 32, r + 32);
  const __m256i out[3] = {
      _mm256_or_si256(_mm256_shuffle_epi8(b, m.m01), _mm256_shuffle_epi8(c, m.m02)),
      _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(a, m.m10), _mm256_shuffle_epi8(b, m.m11)),
                      _mm256_shuffle_epi8(c, m.m12)),
      _mm256_or_si256(_mm256_shuffle_epi8(a, m.m20), _mm256_shuffle_epi8(b, m.m21))};
  for (int k = 0; k < 3; ++k) {
    _mm256_storeu2_m128i(reinterpret_cast<__m128i*>(l + 16 * k),
                         reinterpret_cast<__m128i*>(r + 16 * k), out[k]);
  }
}

inline void SwapPixels(uint8_t* a, uint8_t* b) {
  uint8_t pixel[3];
  std::memcpy(pixel, a, 3);
  std::memcpy(a, b, 3);
  std::memcpy(b, pixel, 3);
}

RQ_AVX2 void MirrorLine(const MirrorMasks& m, uint8_t* line, int width) {
  int left = 0;
  int right = width - 16;  // first pixel of the right block
  for (; left + 16 <= right; left += 16, right -= 16) {
    SwapReversedBlocks(m, line + 3 * left, line + 3 * right);
  }
  for (int a = left, b = right + 15; a < b; ++a, --b) SwapPixels(line + 3 * a, line + 3 * b);
}

RQ_AVX2 void MirrorRows(Frame frame) {
  const MirrorMasks m = MakeMirrorMasks();
  for (int row = 0; row < frame.height; ++row)
    MirrorLine(m, frame.data + row * frame.stride, frame.width);
}

// Mirror and flip in one pass: pixel x of the top row of a pair changes places with pixel
// width - 1 - x of the bottom row, and the rows' padding bytes change places too.
RQ_AVX2 void RotateHalfTurn(Frame frame) {
  const MirrorMasks m = MakeMirrorMasks();
  const size_t pixelBytes = 3 * static_cast<size_t>(frame.width);
  int top = 0;
  for (int bottom = frame.height - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = frame.data + top * frame.stride;
    uint8_t* b = frame.data + bottom * frame.stride;
    int x = 0;
    for (; x + 16 <= frame.width; x += 16) {
      SwapReversedBlocks(m, a + 3 * x, b + 3 * (frame.width - 16 - x));
    }
    for (; x < frame.width; ++x) SwapPixels(a + 3 * x, b + 3 * (frame.width - 1 - x));
    for (size_t i = pixelBytes; i < frame.stride; ++i) {
      const uint8_t t = a[i];
      a[i] = b[i];
      b[i] = t;
    }
  }
  if (top == frame.height - 1 - top) MirrorLine(m, frame.data + top * frame.stride, frame.width);
}

RQ_AVX2 void FlipRows(Frame frame) {
  for (int top = 0, bottom = frame.height - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = frame.data + top * frame.stride;
    uint8_t* b = frame.data + bottom * frame.stride;
    size_t i = 0;
    for (; i + 128 <= frame.stride; i += 128) {
      const __m256i a0 = Load(a + i), a1 = Load(a + i + 32), a2 = Load(a + i + 64),
                    a3 = Load(a + i + 96);
      const __m256i b0 = Load(b + i), b1 = Load(b + i + 32), b2 = Load(b + i + 64),
                    b3 = Load(b + i + 96);
      Store(a + i, b0);
      Store(a + i + 32, b1);
      Store(a + i + 64, b2);
      Store(a + i + 96, b3);
      Store(b + i, a0);
      Store(b + i + 32, a1);
      Store(b + i + 64, a2);
      Store(b + i + 96, a3);
    }
    for (; i + 32 <= frame.stride; i += 32) {
      const __m256i va = Load(a + i);
      Store(a + i, Load(b + i));
      Store(b + i, va);
    }
    for (; i < frame.stride; ++i) {
      const uint8_t t = a[i];
      a[i] = b[i];
      b[i] = t;
    }
  }
}

// Frames whose rows carry no padding are one long row for the per-pixel kernels.
Frame AsOneRow(Frame frame) {
  if (frame.stride == 3 * static_cast<size_t>(frame.width) && frame.height > 1) {
    frame.width *= frame.height;
    frame.height = 1;
  }
  return frame;
}

// Channel levels as ramps. A group of 96 bytes (32 pixels) is three vectors; vector p of a group
// starts with channel (32 p) mod 3. The 16-bit lanes of the low and high unpacked halves of byte
// vector p map to bytes {0-7, 16-23} and {8-15, 24-31}.
struct RampConstants {
  __m256i low[3], span[3];
  __m256i scale[3][2], offset[3][2], multiplier[3][2], shift[3][2];
};

RQ_AVX2 void MakeRampConstants(const LevelRamp ramps[3], RampConstants& c) {
  for (int p = 0; p < 3; ++p) {
    alignas(32) uint8_t low[32], span[32];
    alignas(32) uint16_t scale[2][16], offset[2][16], multiplier[2][16], shift[2][16];
    for (int j = 0; j < 32; ++j) {
      const LevelRamp& r = ramps[(32 * p + j) % 3];
      low[j] = r.low;
      span[j] = r.span;
      const int half = (j / 8) % 2;             // bytes 8-15 and 24-31 are in the high half
      const int lane = (j % 8) + (j / 16) * 8;  // 16-bit lane within that half
      scale[half][lane] = r.inputScale;
      offset[half][lane] = r.offset;
      multiplier[half][lane] = r.multiplier;
      shift[half][lane] = static_cast<uint16_t>(1u << (16 - r.shift));
    }
    c.low[p] = Load(low);
    c.span[p] = Load(span);
    for (int h = 0; h < 2; ++h) {
      c.scale[p][h] = Load(scale[h]);
      c.offset[p][h] = Load(offset[h]);
      c.multiplier[p][h] = Load(multiplier[h]);
      c.shift[p][h] = Load(shift[h]);
    }
  }
}

RQ_AVX2 inline __m256i RampHalf(__m256i a, const RampConstants& c, int p, int h) {
  const __m256i n = _mm256_add_epi16(_mm256_mullo_epi16(a, c.scale[p][h]), c.offset[p][h]);
  return _mm256_mulhi_epu16(_mm256_mulhi_epu16(n, c.multiplier[p][h]), c.shift[p][h]);
}

RQ_AVX2 inline __m256i RampVector(__m256i x, const RampConstants& c, int p) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i a = _mm256_min_epu8(_mm256_subs_epu8(x, c.low[p]), c.span[p]);
  const __m256i q = _mm256_packus_epi16(RampHalf(_mm256_unpacklo_epi8(a, zero), c, p, 0),
                                        RampHalf(_mm256_unpackhi_epi8(a, zero), c, p, 1));
  // x <= low gives a = 0 and q(0) = 0 from every divisor, so no extra select is needed.
  return q;
}

void ApplyTablesScalar(uint8_t* p, int count, const uint8_t* blue, const uint8_t* green,
                       const uint8_t* red) {
  for (int x = 0; x < count; ++x, p += 3) {
    p[0] = blue[p[0]];
    p[1] = green[p[1]];
    p[2] = red[p[2]];
  }
}

RQ_AVX2 void ApplyChannelTables(Frame frame, const uint8_t* blue, const uint8_t* green,
                                const uint8_t* red) {
  LevelRamp ramps[3];
  if (!RampFromTable(blue, ramps[0]) || !RampFromTable(green, ramps[1]) ||
      !RampFromTable(red, ramps[2])) {
    kPortable.applyChannelTables(frame, blue, green, red);
    return;
  }
  RampConstants c;
  MakeRampConstants(ramps, c);
  frame = AsOneRow(frame);
  for (int row = 0; row < frame.height; ++row) {
    uint8_t* line = frame.data + row * frame.stride;
    int x = 0;
    for (; x + 32 <= frame.width; x += 32) {
      uint8_t* p = line + 3 * x;
      Store(p, RampVector(Load(p), c, 0));
      Store(p + 32, RampVector(Load(p + 32), c, 1));
      Store(p + 64, RampVector(Load(p + 64), c, 2));
    }
    ApplyTablesScalar(line + 3 * x, frame.width - x, blue, green, red);
  }
}

// Byte masks of the 96-byte group positions whose byte must equal the next one for all 32 pixels
// to be grey (positions of blue and green bytes).
constexpr uint32_t GreyPattern(int vector) {
  uint32_t mask = 0;
  for (int j = 0; j < 32; ++j) {
    if ((32 * vector + j) % 3 != 2) mask |= 1u << j;
  }
  return mask;
}

RQ_AVX2 inline uint32_t EqualToNext(const uint8_t* p) {
  return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(Load(p), Load(p + 1))));
}

// True when the 32 pixels at p all have three equal bytes; reads byte 96 as well.
RQ_AVX2 inline bool GroupIsGrey(const uint8_t* p) {
  return ((EqualToNext(p) & GreyPattern(0)) == GreyPattern(0)) &
         ((EqualToNext(p + 32) & GreyPattern(1)) == GreyPattern(1)) &
         ((EqualToNext(p + 64) & GreyPattern(2)) == GreyPattern(2));
}

// A 256-entry byte table as sixteen 16-byte rows, looked up with shuffles and a blend tree on
// bits 4 to 7 of the index.
struct ByteTable {
  __m256i rows[16];
};

RQ_AVX2 void MakeByteTable(const uint8_t table[256], ByteTable& t) {
  for (int h = 0; h < 16; ++h) {
    t.rows[h] = _mm256_broadcastsi128_si256(Load128(table + 16 * h));
  }
}

RQ_AVX2 inline __m256i LookUp(const ByteTable& t, __m256i x) {
  const __m256i lowNibble = _mm256_and_si256(x, _mm256_set1_epi8(0x0F));
  __m256i r[16];
  for (int h = 0; h < 16; ++h) r[h] = _mm256_shuffle_epi8(t.rows[h], lowNibble);
  const __m256i bit4 = _mm256_slli_epi16(x, 3);
  for (int h = 0; h < 8; ++h) r[h] = _mm256_blendv_epi8(r[2 * h], r[2 * h + 1], bit4);
  const __m256i bit5 = _mm256_slli_epi16(x, 2);
  for (int h = 0; h < 4; ++h) r[h] = _mm256_blendv_epi8(r[2 * h], r[2 * h + 1], bit5);
  const __m256i bit6 = _mm256_add_epi8(x, x);
  for (int h = 0; h < 2; ++h) r[h] = _mm256_blendv_epi8(r[2 * h], r[2 * h + 1], bit6);
  return _mm256_blendv_epi8(r[0], r[1], x);
}

// A grey group of 32 pixels is looked up once per pixel rather than once per byte: the halves of
// 16 pixels go to the two lanes, their values are gathered into one vector, looked up and spread
// back to three bytes each.
constexpr Bytes32 GatherMask(int k) {
  Bytes32 m{};
  for (int i = 0; i < 32; ++i) {
    const int source = 3 * (i % 16) - 16 * k;
    m.v[i] = static_cast<int8_t>(source >= 0 && source < 16 ? source : -128);
  }
  return m;
}
constexpr Bytes32 ScatterMask(int k) {
  Bytes32 m{};
  for (int i = 0; i < 32; ++i) m.v[i] = static_cast<int8_t>((16 * k + i % 16) / 3);
  return m;
}
constexpr Bytes32 kGather0 = GatherMask(0), kGather1 = GatherMask(1), kGather2 = GatherMask(2);
constexpr Bytes32 kScatter0 = ScatterMask(0), kScatter1 = ScatterMask(1),
                  kScatter2 = ScatterMask(2);

struct GreyGroupMasks {
  __m256i gather[3];
  __m256i scatter[3];
};

RQ_AVX2 inline __m256i GatherValues(const GreyGroupMasks& m, const uint8_t* p) {
  __m256i values = _mm256_setzero_si256();
  for (int k = 0; k < 3; ++k) {
    const __m256i part = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + 48 + 16 * k),
                                             reinterpret_cast<const __m128i*>(p + 16 * k));
    values = _mm256_or_si256(values, _mm256_shuffle_epi8(part, m.gather[k]));
  }
  return values;
}

// Writes byte i of `values` to all three bytes of pixel i.
RQ_AVX2 inline void ScatterValues(const GreyGroupMasks& m, __m256i values, uint8_t* p) {
  for (int k = 0; k < 3; ++k) {
    _mm256_storeu2_m128i(reinterpret_cast<__m128i*>(p + 48 + 16 * k),
                         reinterpret_cast<__m128i*>(p + 16 * k),
                         _mm256_shuffle_epi8(values, m.scatter[k]));
  }
}

// The integer form of the luma. The double sum of the luma products lies within 1e-12 of
// (299 R + 587 G + 114 B) / 1000, so its truncation is the integer quotient except where the
// division is exact and the double may land just below. Grey pixels v are exact cases whose luma
// is v or v - 1: `lowered` holds one bit per v, set for v - 1. The other exact cases, rare, take
// the double sum itself.
struct IntegerLuma {
  bool usable;
  alignas(32) uint32_t lowered[8];
};

IntegerLuma MakeIntegerLuma(const LumaTables& luma) {
  IntegerLuma result{true, {}};
  for (int i = 0; i < 256; ++i) {
    if (luma.red[i] != i * kLumaWeightRed || luma.green[i] != i * kLumaWeightGreen ||
        luma.blue[i] != i * kLumaWeightBlue) {
      result.usable = false;
    }
    const auto v = static_cast<uint8_t>(i);
    const int y = Luma(luma, v, v, v);
    if (y == i - 1) {
      result.lowered[i / 32] |= 1u << (i % 32);
    } else if (y != i) {
      result.usable = false;
    }
  }
  return result;
}

// Dwords of the blue, green and red bytes of pixels 0-3 and 4-7, from lanes that start at pixel 0
// and pixel 4.
constexpr Bytes32 ChannelDwords(int channel) {
  Bytes32 m{};
  for (int i = 0; i < 32; ++i) {
    m.v[i] = static_cast<int8_t>(i % 4 == 0 ? 3 * ((i % 16) / 4) + channel : -128);
  }
  return m;
}
constexpr Bytes32 kBlueDwords = ChannelDwords(0), kGreenDwords = ChannelDwords(1),
                  kRedDwords = ChannelDwords(2);

// Luma of 32 pixels as bytes in pixel order; reads four bytes past the group.
RQ_AVX2 inline __m256i LumaGroup(const uint8_t* p, const IntegerLuma& shortcut,
                                 const LumaTables& luma) {
  const __m256i blueMask = Load(kBlueDwords.v), greenMask = Load(kGreenDwords.v),
                redMask = Load(kRedDwords.v);
  const __m256i greenRedWeights = _mm256_set1_epi32(587 | 299 << 16);
  const __m256i blueWeight = _mm256_set1_epi32(114);
  const __m256i thousand = _mm256_set1_epi32(1000);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lowered = Load(shortcut.lowered);
  const __m256 milli = _mm256_set1_ps(0.001f);
  __m256i y[4];
  for (int k = 0; k < 4; ++k) {
    const uint8_t* q = p + 24 * k;
    const __m256i bytes = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(q + 12),
                                              reinterpret_cast<const __m128i*>(q));
    const __m256i blue = _mm256_shuffle_epi8(bytes, blueMask);
    const __m256i green = _mm256_shuffle_epi8(bytes, greenMask);
    const __m256i red = _mm256_shuffle_epi8(bytes, redMask);
    const __m256i sum = _mm256_add_epi32(
        _mm256_madd_epi16(_mm256_or_si256(green, _mm256_slli_epi32(red, 16)), greenRedWeights),
        _mm256_madd_epi16(blue, blueWeight));
    // The float quotient is off by less than 1e-4: right wherever the division is not exact.
    const __m256i quotient = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(sum), milli));
    const __m256i rest = _mm256_sub_epi32(sum, _mm256_madd_epi16(quotient, thousand));
    const __m256i grey =
        _mm256_and_si256(_mm256_cmpeq_epi32(blue, green), _mm256_cmpeq_epi32(green, red));
    const __m256i bit = _mm256_and_si256(
        _mm256_srlv_epi32(_mm256_permutevar8x32_epi32(lowered, _mm256_srli_epi32(blue, 5)),
                          _mm256_and_si256(blue, _mm256_set1_epi32(31))),
        _mm256_set1_epi32(1));
    y[k] = _mm256_blendv_epi8(quotient, _mm256_sub_epi32(blue, bit), grey);
    const int exact = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_andnot_si256(
        grey,
        _mm256_or_si256(_mm256_cmpeq_epi32(rest, zero), _mm256_cmpeq_epi32(rest, thousand)))));
    if (exact != 0) {
      alignas(32) int32_t lanes[8];
      Store(lanes, y[k]);
      for (int i = 0; i < 8; ++i) {
        if ((exact >> i & 1) != 0) lanes[i] = Luma(luma, q[3 * i], q[3 * i + 1], q[3 * i + 2]);
      }
      y[k] = Load(lanes);
    }
  }
  const __m256i bytes =
      _mm256_packus_epi16(_mm256_packus_epi32(y[0], y[1]), _mm256_packus_epi32(y[2], y[3]));
  return _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
}

// The luma of grey pixels as bytes: v less one where `lowered` has bit v set. The bit's byte comes
// from a 32-byte table in two 16-byte halves (bit 7 of v picks the half), the bit within it from
// a table of single bits.
struct LoweredLookup {
  __m256i bytesLow, bytesHigh, bits;
};

RQ_AVX2 LoweredLookup MakeLoweredLookup(const IntegerLuma& shortcut) {
  alignas(16) uint8_t bytes[32];
  std::memcpy(bytes, shortcut.lowered, sizeof bytes);
  alignas(16) uint8_t bits[16];
  for (int i = 0; i < 16; ++i) bits[i] = static_cast<uint8_t>(1u << (i % 8));
  return {_mm256_broadcastsi128_si256(Load128(bytes)),
          _mm256_broadcastsi128_si256(Load128(bytes + 16)),
          _mm256_broadcastsi128_si256(Load128(bits))};
}

RQ_AVX2 inline __m256i GreyLuma(const LoweredLookup& t, __m256i v) {
  const __m256i byteIndex = _mm256_and_si256(_mm256_srli_epi16(v, 3), _mm256_set1_epi8(0x0F));
  const __m256i byte = _mm256_blendv_epi8(_mm256_shuffle_epi8(t.bytesLow, byteIndex),
                                          _mm256_shuffle_epi8(t.bytesHigh, byteIndex), v);
  const __m256i bit = _mm256_shuffle_epi8(t.bits, _mm256_and_si256(v, _mm256_set1_epi8(7)));
  // All ones (minus one) where the bit is set.
  return _mm256_add_epi8(v, _mm256_cmpeq_epi8(_mm256_and_si256(byte, bit), bit));
}

// The grey path when the table is a ramp: the luma in integers and the ramp in arithmetic, with no
// table lookups.
RQ_AVX2 void ApplyGreyRamp(Frame frame, const uint8_t* grey, const LumaTables& luma,
                           const LevelRamp& ramp, const IntegerLuma& integerLuma) {
  const LevelRamp ramps[3] = {ramp, ramp, ramp};
  RampConstants c;
  MakeRampConstants(ramps, c);
  const LoweredLookup lowered = MakeLoweredLookup(integerLuma);
  const GreyGroupMasks masks{{Load(kGather0.v), Load(kGather1.v), Load(kGather2.v)},
                             {Load(kScatter0.v), Load(kScatter1.v), Load(kScatter2.v)}};
  for (int row = 0; row < frame.height; ++row) {
    uint8_t* line = frame.data + row * frame.stride;
    int x = 0;
    for (; x + 34 <= frame.width; x += 32) {
      uint8_t* p = line + 3 * x;
      const __m256i y = GroupIsGrey(p) ? GreyLuma(lowered, GatherValues(masks, p))
                                       : LumaGroup(p, integerLuma, luma);
      ScatterValues(masks, RampVector(y, c, 0), p);
    }
    for (uint8_t* p = line + 3 * x; x < frame.width; ++x, p += 3) {
      p[0] = p[1] = p[2] = grey[Luma(luma, p[0], p[1], p[2])];
    }
  }
}

RQ_AVX2 void ApplyGreyTable(Frame frame, const uint8_t* grey, const LumaTables& luma) {
  const IntegerLuma integerLuma = MakeIntegerLuma(luma);
  LevelRamp ramp;
  if (integerLuma.usable && RampFromTable(grey, ramp)) {
    ApplyGreyRamp(AsOneRow(frame), grey, luma, ramp, integerLuma);
    return;
  }
  alignas(16) uint8_t greyOfGrey[256];
  for (int v = 0; v < 256; ++v) {
    const auto u = static_cast<uint8_t>(v);
    greyOfGrey[v] = grey[Luma(luma, u, u, u)];
  }
  ByteTable ofGrey, ofLuma;
  MakeByteTable(greyOfGrey, ofGrey);
  MakeByteTable(grey, ofLuma);
  const GreyGroupMasks masks{{Load(kGather0.v), Load(kGather1.v), Load(kGather2.v)},
                             {Load(kScatter0.v), Load(kScatter1.v), Load(kScatter2.v)}};
  frame = AsOneRow(frame);
  for (int row = 0; row < frame.height; ++row) {
    uint8_t* line = frame.data + row * frame.stride;
    int x = 0;
    for (; x + 34 <= frame.width; x += 32) {
      uint8_t* p = line + 3 * x;
      if (GroupIsGrey(p)) {
        ScatterValues(masks, LookUp(ofGrey, GatherValues(masks, p)), p);
      } else if (integerLuma.usable) {
        ScatterValues(masks, LookUp(ofLuma, LumaGroup(p, integerLuma, luma)), p);
      } else {
        for (int i = 0; i < 32; ++i, p += 3) {
          const uint8_t out = grey[Luma(luma, p[0], p[1], p[2])];
          p[0] = p[1] = p[2] = out;
        }
      }
    }
    for (uint8_t* p = line + 3 * x; x < frame.width; ++x, p += 3) {
      const uint8_t out = IsGrey(p) ? greyOfGrey[p[0]] : grey[Luma(luma, p[0], p[1], p[2])];
      p[0] = p[1] = p[2] = out;
    }
  }
}

inline void CorrectOne(uint8_t* p, int32_t index, const VignettingTables& tables) {
  if (IsGrey(p)) {
    const uint32_t out = tables.greyOutput[static_cast<size_t>(p[0]) * tables.count + index];
    p[0] = static_cast<uint8_t>(out);
    p[1] = static_cast<uint8_t>(out >> 8);
    p[2] = static_cast<uint8_t>(out >> 16);
  } else {
    CorrectVignettingPixel(tables.terms[index], p);
  }
}

// Packs the low three bytes of each dword of a lane into its first 12 bytes.
constexpr Bytes32 kPackDwords =
    MakeShuffle([](int i) { return (i % 16) < 12 ? (i % 16) / 3 * 4 + (i % 16) % 3 : -128; });
// The first 12 bytes of each lane, joined into 24.
RQ_AVX2 inline void StoreLaneTriples(uint8_t* q, __m256i lanes) {
  const __m256i joined =
      _mm256_permutevar8x32_epi32(lanes, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7));
  Store128(q, _mm256_castsi256_si128(joined));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(q + 16), _mm256_extracti128_si256(joined, 1));
}

// The grey outputs of eight pixels looked up one by one.
RQ_AVX2 inline void LookUpGreyOutputs(uint8_t* q, const uint8_t* above, int32_t least,
                                      const VignettingTables& tables) {
  const auto at = [&tables, q, above, least](int i) {
    return static_cast<int>(
        tables.greyOutput[static_cast<size_t>(q[3 * i]) * tables.count + least + above[i]]);
  };
  __m128i low = _mm_cvtsi32_si128(at(0));
  low = _mm_insert_epi32(low, at(1), 1);
  low = _mm_insert_epi32(low, at(2), 2);
  low = _mm_insert_epi32(low, at(3), 3);
  __m128i high = _mm_cvtsi32_si128(at(4));
  high = _mm_insert_epi32(high, at(5), 1);
  high = _mm_insert_epi32(high, at(6), 2);
  high = _mm_insert_epi32(high, at(7), 3);
  StoreLaneTriples(q, _mm256_shuffle_epi8(_mm256_set_m128i(high, low), Load(kPackDwords.v)));
}

// The lines of eight neighbouring pixels, picked from the tables.
struct PickedLines {
  __m256i slope, blue, green, red;
};

// The indices of eight neighbours span at most eight values, so one load from the smallest,
// `least`, and a permutation pick each pixel's line. False when one of them has no line.
RQ_AVX2 inline bool PickLines(const uint8_t* above, int32_t least, const VignettingTables& tables,
                              PickedLines& lines) {
  const __m256i pick =
      _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(above)));
  lines.slope = _mm256_permutevar8x32_epi32(Load(tables.slope + least), pick);
  if (_mm256_movemask_ps(_mm256_castsi256_ps(lines.slope)) != 0) return false;
  lines.blue = _mm256_permutevar8x32_epi32(Load(tables.blueOffset + least), pick);
  lines.green = _mm256_permutevar8x32_epi32(Load(tables.greenOffset + least), pick);
  lines.red = _mm256_permutevar8x32_epi32(Load(tables.redOffset + least), pick);
  return true;
}

// Per lane, bytes b0 g0 b1 g1 b2 g2 b3 g3 r0 0 r1 0 r2 0 r3 0 to b0 g0 r0 b1 g1 r1 ... in the
// first 12 bytes.
constexpr Bytes32 kInterleaveLines = MakeShuffle([](int i) {
  const int lane = i % 16, pixel = lane / 3, channel = lane % 3;
  return lane >= 12 ? -128 : channel < 2 ? 2 * pixel + channel : 8 + 2 * pixel;
});

// The grey outputs of eight pixels from their lines; reads four bytes past them. Output channel c
// is the upper half of rise + offset_c taken as a signed 16-bit value (the shift by 16, rounding
// down), which the saturating byte pack clamps to 0-255.
RQ_AVX2 inline void ComputeGreyOutputs(uint8_t* q, const PickedLines& lines) {
  static_assert(kVignettingLineShift == 16, "the upper halves are the outputs");
  const __m256i bytes = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(q + 12),
                                            reinterpret_cast<const __m128i*>(q));
  const __m256i rise =
      _mm256_mullo_epi32(_mm256_shuffle_epi8(bytes, Load(kBlueDwords.v)), lines.slope);
  const __m256i blue = _mm256_srli_epi32(_mm256_add_epi32(rise, lines.blue), 16);
  const __m256i green = _mm256_add_epi32(rise, lines.green);
  const __m256i red = _mm256_srli_epi32(_mm256_add_epi32(rise, lines.red), 16);
  const __m256i planes = _mm256_packus_epi16(_mm256_blend_epi16(blue, green, 0xAA), red);
  StoreLaneTriples(q, _mm256_shuffle_epi8(planes, Load(kInterleaveLines.v)));
}

// Vignetting of `kRows` rows (`stride` bytes apart) that have the same distance indices: rows at
// equal distance above and below the centre. The lines of each group of eight are picked once for
// all of them. Grey groups of 32 pixels go eight at a time, from the lines where every index has
// one, else by table; groups with other pixels go pixel by pixel.
template <int kRows>
RQ_AVX2 inline void CorrectRows(uint8_t* line, size_t stride, int width, const uint8_t* above,
                                const int32_t* least, const VignettingTables& tables) {
  int x = 0;
  for (; x + 34 <= width; x += 32) {  // the line path reads four bytes past the group
    bool grey[kRows];
    bool anyGrey = false;
    for (int row = 0; row < kRows; ++row) {
      uint8_t* p = line + row * stride + 3 * x;
      grey[row] = GroupIsGrey(p);
      anyGrey |= grey[row];
      if (grey[row]) continue;
      for (int i = 0; i < 32; ++i) CorrectOne(p + 3 * i, least[(x + i) / 8] + above[x + i], tables);
    }
    if (!anyGrey) continue;
    for (int k = 0; k < 4; ++k) {
      const uint8_t* groupAbove = above + x + 8 * k;
      const int32_t groupLeast = least[x / 8 + k];
      PickedLines lines;
      const bool picked = PickLines(groupAbove, groupLeast, tables, lines);
      for (int row = 0; row < kRows; ++row) {
        if (!grey[row]) continue;
        uint8_t* q = line + row * stride + 3 * x + 24 * k;
        if (picked) {
          ComputeGreyOutputs(q, lines);
        } else {
          LookUpGreyOutputs(q, groupAbove, groupLeast, tables);
        }
      }
    }
  }
  for (int row = 0; row < kRows; ++row) {
    uint8_t* p = line + row * stride;
    for (int i = x; i < width; ++i) CorrectOne(p + 3 * i, least[i / 8] + above[i], tables);
  }
}

RQ_AVX2 void CorrectVignetting(Frame frame, const uint8_t* above, const int32_t* least,
                               const VignettingTables& tables) {
  int row = 0;
  for (; row + 2 <= frame.height; row += 2) {
    CorrectRows<2>(frame.data + row * frame.stride, frame.stride, frame.width, above, least,
                   tables);
  }
  if (row < frame.height) {
    CorrectRows<1>(frame.data + row * frame.stride, frame.stride, frame.width, above, least,
                   tables);
  }
}

inline void CountPixel(const uint8_t* p, const LumaTables& luma, HistogramCounts& counts) {
  if (IsGrey(p)) {
    ++counts.greyPixels[p[0]];
  } else {
    ++counts.luma[Luma(luma, p[0], p[1], p[2])];
    ++counts.blue[p[0]];
    ++counts.green[p[1]];
    ++counts.red[p[2]];
  }
}

// Histograms. Grey groups of 32 pixels count their blue bytes into eight interleaved tables, so
// runs of equal values do not wait on one counter. Pixels of other groups are mostly near grey
// (after the vignetting correction their bytes differ by at most one): blocks of eight such pixels
// count once per pixel under the key G x 9 + (B - G + 1) x 3 + (R - G + 1), resolved into the
// four histograms at the end, alternating between two tables for the same reason.
constexpr int kNearGreyKeys = 256 * 9;
constexpr int kGreyTables = 8;

RQ_AVX2 inline bool CountNearGrey(const uint8_t* q, uint32_t (*nearGrey)[kNearGreyKeys]) {
  const __m256i bytes = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(q + 12),
                                            reinterpret_cast<const __m128i*>(q));
  const __m256i blue = _mm256_shuffle_epi8(bytes, Load(kBlueDwords.v));
  const __m256i green = _mm256_shuffle_epi8(bytes, Load(kGreenDwords.v));
  const __m256i red = _mm256_shuffle_epi8(bytes, Load(kRedDwords.v));
  const __m256i one = _mm256_set1_epi32(1);
  const __m256i blueStep = _mm256_add_epi32(_mm256_sub_epi32(blue, green), one);
  const __m256i redStep = _mm256_add_epi32(_mm256_sub_epi32(red, green), one);
  // Steps below zero wrap to large unsigned values, so one unsigned bound checks both sides.
  const __m256i two = _mm256_set1_epi32(2);
  const __m256i bounded = _mm256_max_epu32(_mm256_max_epu32(blueStep, redStep), two);
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(bounded, two)) != -1) return false;
  const __m256i key =
      _mm256_add_epi32(_mm256_add_epi32(_mm256_add_epi32(_mm256_slli_epi32(green, 3), green),
                                        _mm256_add_epi32(_mm256_slli_epi32(blueStep, 1), blueStep)),
                       redStep);
  alignas(16) uint32_t keys[8];
  Store128(keys, _mm256_castsi256_si128(key));
  Store128(keys + 4, _mm256_extracti128_si256(key, 1));
  for (int i = 0; i < 8; i += 2) {
    ++nearGrey[0][keys[i]];
    ++nearGrey[1][keys[i + 1]];
  }
  return true;
}

RQ_AVX2 void CountHistograms(Frame frame, const LumaTables& luma, HistogramCounts& counts) {
  uint32_t partial[kGreyTables][256] = {};
  uint32_t nearGrey[2][kNearGreyKeys] = {};
  frame = AsOneRow(frame);
  for (int row = 0; row < frame.height; ++row) {
    const uint8_t* line = frame.data + row * frame.stride;
    int x = 0;
    for (; x + 34 <= frame.width; x += 32) {  // the near-grey loads read four bytes past the group
      const uint8_t* p = line + 3 * x;
      if (GroupIsGrey(p)) {
        for (int i = 0; i < 32; i += kGreyTables) {
          for (int t = 0; t < kGreyTables; ++t) ++partial[t][p[3 * (i + t)]];
        }
        continue;
      }
      for (int k = 0; k < 4; ++k) {
        const uint8_t* q = p + 24 * k;
        if (!CountNearGrey(q, nearGrey)) {
          for (int i = 0; i < 8; ++i) CountPixel(q + 3 * i, luma, counts);
        }
      }
    }
    for (; x < frame.width; ++x) CountPixel(line + 3 * x, luma, counts);
  }
  for (int v = 0; v < 256; ++v) {
    for (int t = 0; t < kGreyTables; ++t) counts.greyPixels[v] += partial[t][v];
  }
  for (int key = 0; key < kNearGreyKeys; ++key) {
    const uint32_t n = nearGrey[0][key] + nearGrey[1][key];
    if (n == 0) continue;
    const int green = key / 9;
    const auto blue = static_cast<uint8_t>(green + (key % 9) / 3 - 1);
    const auto red = static_cast<uint8_t>(green + key % 3 - 1);
    const auto g = static_cast<uint8_t>(green);
    counts.luma[Luma(luma, blue, g, red)] += n;
    counts.blue[blue] += n;
    counts.green[g] += n;
    counts.red[red] += n;
  }
}

// The grey plane's vignetting. The red byte comes from the red line of each pixel's index; the
// tint code is looked up only where the red line's fraction lies below the distance to the blue or
// the green line, the only places where one of them can fall one below it. Indices without lines
// go by table.
inline void CorrectGreyOne(const GreyRows& rows, size_t at, int32_t index,
                           const VignettingTables& tables) {
  const uint32_t out = tables.greyOutput[static_cast<size_t>(rows.in[at]) * tables.count + index];
  rows.out.data[at] = static_cast<uint8_t>(out >> 16);
  rows.tints[at] = TintOf(out);
}

// The eight 32-bit lanes of each vector, saturated to 0-255, as bytes in order: four vectors
// (32 bytes) or two (16).
template <int kGroups>
RQ_AVX2 inline void StoreLaneBytes(uint8_t* p, const __m256i lanes[kGroups]) {
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  const __m256i first = _mm256_packs_epi32(lanes[0], lanes[1]);
  if constexpr (kGroups == 4) {
    const __m256i bytes = _mm256_packus_epi16(first, _mm256_packs_epi32(lanes[2], lanes[3]));
    Store(p, _mm256_permutevar8x32_epi32(bytes, order));
  } else {
    const __m256i bytes = _mm256_packus_epi16(first, first);
    Store128(p, _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(bytes, order)));
  }
}

// Blocks of four groups of eight pixels, or of two on 32-bit processors, whose eight vector
// registers do not hold the lines of four.
constexpr int kGreyGroups = sizeof(void*) == 8 ? 4 : 2;

template <int kRows>
RQ_AVX2 inline void CorrectGreyRows(const GreyRows& rows, const uint8_t* above,
                                    const int32_t* least, const VignettingTables& tables) {
  constexpr int kBlock = 8 * kGreyGroups;
  const __m256i fraction = _mm256_set1_epi32(0xFFFF);
  int x = 0;
  for (; x + kBlock <= rows.out.width; x += kBlock) {
    __m256i slope[kGreyGroups], red[kGreyGroups], reach[kGreyGroups];
    uint32_t unpicked = 0;  // one bit a pixel whose group has no lines
    for (int k = 0; k < kGreyGroups; ++k) {
      const int32_t groupLeast = least[x / 8 + k];
      const __m256i pick = _mm256_cvtepu8_epi32(
          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(above + x + 8 * k)));
      slope[k] = _mm256_permutevar8x32_epi32(Load(tables.slope + groupLeast), pick);
      red[k] = _mm256_permutevar8x32_epi32(Load(tables.redOffset + groupLeast), pick);
      reach[k] = _mm256_permutevar8x32_epi32(Load(tables.tintReach + groupLeast), pick);
      if (_mm256_movemask_ps(_mm256_castsi256_ps(slope[k])) != 0) unpicked |= 0xFFu << 8 * k;
    }
    for (int row = 0; row < kRows; ++row) {
      const size_t at = row * rows.out.stride + x;
      __m256i value[kGreyGroups];
      uint32_t lookUp = unpicked;
      for (int k = 0; k < kGreyGroups; ++k) {
        const __m256i v = _mm256_cvtepu8_epi32(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows.in + at + 8 * k)));
        const __m256i t = _mm256_add_epi32(_mm256_mullo_epi32(v, slope[k]), red[k]);
        value[k] = _mm256_srai_epi32(t, kVignettingLineShift);
        const __m256i near = _mm256_cmpgt_epi32(reach[k], _mm256_and_si256(t, fraction));
        lookUp |= static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(near))) << 8 * k;
      }
      StoreLaneBytes<kGreyGroups>(rows.out.data + at, value);
      std::memset(rows.tints + at, 0, kBlock);
      for (; lookUp != 0; lookUp &= lookUp - 1) {
        const int i = __builtin_ctz(lookUp);
        CorrectGreyOne(rows, at + i, least[(x + i) / 8] + above[x + i], tables);
      }
    }
  }
  for (int row = 0; row < kRows; ++row) {
    for (int i = x; i < rows.out.width; ++i) {
      CorrectGreyOne(rows, row * rows.out.stride + i, least[i / 8] + above[i], tables);
    }
  }
}

RQ_AVX2 void CorrectVignettingGrey(GreyRows rows, const uint8_t* above, const int32_t* least,
                                   const VignettingTables& tables) {
  if (rows.out.height == 2) {
    CorrectGreyRows<2>(rows, above, least, tables);
  } else {
    CorrectGreyRows<1>(rows, above, least, tables);
  }
}

// The plane's levels: ramps evaluated in arithmetic after the grey luma's lowering, other tables
// looked up; tinted samples of a group by their own tables.
RQ_AVX2 void ApplyPlaneTables(const uint8_t* from, const uint8_t* tints, uint8_t* to, size_t count,
                              const PlaneTables& tables) {
  LevelRamp ramp;
  bool arithmetic = RampFromTable(tables.afterLowering, ramp);
  for (int v = 0; v < 256 && arithmetic; ++v) {
    const int lowered = static_cast<int>(tables.lowered[v / 32] >> (v % 32) & 1);
    arithmetic = v - lowered >= 0 && tables.byTint[0][v] == tables.afterLowering[v - lowered];
  }
  RampConstants c;
  const LevelRamp ramps[3] = {ramp, ramp, ramp};
  if (arithmetic) MakeRampConstants(ramps, c);
  IntegerLuma lowering{true, {}};
  std::memcpy(lowering.lowered, tables.lowered, sizeof lowering.lowered);
  const LoweredLookup lowered = MakeLoweredLookup(lowering);
  ByteTable table;
  if (!arithmetic) MakeByteTable(tables.byTint[0], table);
  size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m256i v = Load(from + i);
    __m256i out = arithmetic ? RampVector(GreyLuma(lowered, v), c, 0) : LookUp(table, v);
    if (tints != nullptr) {
      const __m256i codes = Load(tints + i);
      auto tinted = ~static_cast<uint32_t>(
          _mm256_movemask_epi8(_mm256_cmpeq_epi8(codes, _mm256_setzero_si256())));
      if (tinted != 0) {
        alignas(32) uint8_t result[32];
        Store(result, out);
        for (; tinted != 0; tinted &= tinted - 1) {
          const size_t j = i + static_cast<size_t>(__builtin_ctz(tinted));
          result[j - i] = tables.byTint[tints[j]][from[j]];
        }
        out = Load(result);
      }
    }
    Store(to + i, out);
  }
  for (; i < count; ++i) to[i] = tables.byTint[tints != nullptr ? tints[i] : 0][from[i]];
}

RQ_AVX2 void InvertBytes(uint8_t* bytes, size_t count) {
  const __m256i ones = _mm256_set1_epi8(-1);
  size_t i = 0;
  for (; i + 32 <= count; i += 32) Store(bytes + i, _mm256_xor_si256(Load(bytes + i), ones));
  for (; i < count; ++i) bytes[i] = static_cast<uint8_t>(~bytes[i]);
}

constexpr Bytes32 kReverseLanes = MakeShuffle([](int i) { return 15 - i % 16; });

RQ_AVX2 void ReverseBytes(const uint8_t* from, uint8_t* to, int count) {
  const __m256i reverse = Load(kReverseLanes.v);
  int i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m256i v = _mm256_shuffle_epi8(Load(from + count - 32 - i), reverse);
    Store(to + i, _mm256_permute2x128_si256(v, v, 0x01));
  }
  for (; i < count; ++i) to[i] = from[count - 1 - i];
}

// Sample i of a lane's first four (mask 0) or last four (mask 1) to dword i, three times.
constexpr Bytes32 kToBgrx0 = MakeShuffle([](int i) { return i % 4 == 3 ? -128 : (i % 16) / 4; });
constexpr Bytes32 kToBgrx1 =
    MakeShuffle([](int i) { return i % 4 == 3 ? -128 : 4 + (i % 16) / 4; });

RQ_AVX2 void ExpandGreyToBgrx(const uint8_t* grey, uint8_t* out, int width) {
  const __m256i m0 = Load(kToBgrx0.v), m1 = Load(kToBgrx1.v);
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int x = 0;
  for (; x + 16 <= width; x += 16) {
    // Lane 0 holds samples 0-7, lane 1 samples 8-15.
    const __m128i g = Load128(grey + x);
    const __m256i both =
        _mm256_inserti128_si256(_mm256_castsi128_si256(g), _mm_srli_si128(g, 8), 1);
    uint8_t* o = out + 4 * x;
    const __m256i first = _mm256_or_si256(_mm256_shuffle_epi8(both, m0), alpha);
    const __m256i second = _mm256_or_si256(_mm256_shuffle_epi8(both, m1), alpha);
    // first: pixels 0-3 | 8-11, second: pixels 4-7 | 12-15.
    Store(o, _mm256_permute2x128_si256(first, second, 0x20));
    Store(o + 32, _mm256_permute2x128_si256(first, second, 0x31));
  }
  kPortable.expandGreyToBgrx(grey + x, out + 4 * x, width - x);
}

// Pixels 0-3 of a lane's first 12 bytes to dwords with 0xFF in the fourth byte.
constexpr Bytes32 kBgrToBgrx =
    MakeShuffle([](int i) { return i % 4 == 3 ? -128 : (i % 16) / 4 * 3 + i % 4; });

RQ_AVX2 void BgrToBgrx(const uint8_t* bgr, uint8_t* out, int width) {
  const __m256i m = Load(kBgrToBgrx.v);
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int x = 0;
  for (; x + 10 <= width; x += 8) {  // the loads read four bytes past the eight pixels
    const uint8_t* p = bgr + 3 * x;
    const __m256i bytes = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + 12),
                                              reinterpret_cast<const __m128i*>(p));
    Store(out + 4 * x, _mm256_or_si256(_mm256_shuffle_epi8(bytes, m), alpha));
  }
  kPortable.bgrToBgrx(bgr + 3 * x, out + 4 * x, width - x);
}

RQ_AVX2 void BgrToGrey(Frame bgr, uint8_t* out, ptrdiff_t outStride, const LumaTables& luma) {
  IntegerLuma unlowered = MakeIntegerLuma(luma);
  if (!unlowered.usable) {
    kPortable.bgrToGrey(bgr, out, outStride, luma);
    return;
  }
  // With no lowering, the luma of a grey pixel is its value.
  std::memset(unlowered.lowered, 0, sizeof unlowered.lowered);
  for (int row = 0; row < bgr.height; ++row, out += outStride) {
    const uint8_t* line = bgr.data + row * bgr.stride;
    int x = 0;
    for (; x + 34 <= bgr.width; x += 32) {  // the luma reads four bytes past the group
      Store(out + x, LumaGroup(line + 3 * x, unlowered, luma));
    }
    const Frame tail{const_cast<uint8_t*>(line) + 3 * x, bgr.width - x, 1, bgr.stride};
    kPortable.bgrToGrey(tail, out + x, outStride, luma);
  }
}

// The plane's counts as the portable kernel makes them, the tinted pairs found 32 samples at a
// time.
RQ_AVX2 void CountGrey(const uint8_t* plane, const uint8_t* tints, size_t count,
                       GreyCounts& counts) {
  kPortable.countGrey(plane, nullptr, count, counts);
  if (tints == nullptr) return;
  size_t block = 0;
  for (; block + 32 <= count; block += 32) {
    const auto tinted = ~static_cast<uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(Load(tints + block), _mm256_setzero_si256())));
    // One bit a pair, at its first sample.
    for (uint32_t pairs = (tinted | tinted >> 1) & 0x55555555u; pairs != 0; pairs &= pairs - 1) {
      MoveTintedPair(plane, tints, block + static_cast<size_t>(__builtin_ctz(pairs)), counts);
    }
  }
  MoveTintedSamples(plane, tints, block, count, count, counts);
}

// Sums of absolute differences from zero add 32 bytes into four 64-bit lanes at a time.
RQ_AVX2 uint64_t SumBytes(const uint8_t* bytes, size_t count) {
  __m256i sums = _mm256_setzero_si256();
  size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    sums = _mm256_add_epi64(sums, _mm256_sad_epu8(Load(bytes + i), _mm256_setzero_si256()));
  }
  alignas(32) uint64_t lanes[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), sums);
  uint64_t sum = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
  for (; i < count; ++i) sum += bytes[i];
  return sum;
}

}  // namespace

const KernelSet kAvx2 = {
    ExpandGreyToBgr, MirrorRows,        FlipRows,        RotateHalfTurn, ApplyChannelTables,
    ApplyGreyTable,  CorrectVignetting, CountHistograms, SumBytes,       CorrectVignettingGrey,
    CountGrey,       ApplyPlaneTables,  InvertBytes,     ReverseBytes,   ExpandGreyToBgrx,
    BgrToBgrx,       BgrToGrey};

}  // namespace imaging::kernels

#else
#include "imaging/kernels.h"
namespace imaging::kernels {
const KernelSet kAvx2 = kPortable;
}
#endif
