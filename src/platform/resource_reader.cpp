#include "platform/resource_reader.h"

#include <utility>

namespace platform {

namespace {

constexpr uint16_t kIdIsNumber = 0xFFFF;
// UTF-16 surrogates: a high one (first) and a low one (second) make a code point above the BMP.
constexpr uint16_t kHighSurrogateFirst = 0xD800;
constexpr uint16_t kHighSurrogateLast = 0xDBFF;
constexpr uint16_t kLowSurrogateFirst = 0xDC00;
constexpr uint16_t kLowSurrogateLast = 0xDFFF;
constexpr uint32_t kFirstSupplementaryCodePoint = 0x10000;
constexpr int kSurrogatePayloadBits = 10;

// Builds a wide text from UTF-16 code units: unit for unit where wchar_t is 16 bits wide (Windows),
// one character per surrogate pair where it holds whole code points (the host).
class WideTextBuilder {
 public:
  void Add(uint16_t unit) {
    if constexpr (sizeof(wchar_t) == sizeof(uint16_t)) {
      text_.push_back(static_cast<wchar_t>(unit));
    } else {
      if (IsLowSurrogate(unit) && pendingHigh_ != 0) {
        const uint32_t codePoint =
            kFirstSupplementaryCodePoint +
            ((uint32_t{pendingHigh_} - kHighSurrogateFirst) << kSurrogatePayloadBits) +
            (uint32_t{unit} - kLowSurrogateFirst);
        text_.push_back(static_cast<wchar_t>(codePoint));
        pendingHigh_ = 0;
        return;
      }
      Flush();
      if (IsHighSurrogate(unit)) {
        pendingHigh_ = unit;
      } else {
        text_.push_back(static_cast<wchar_t>(unit));
      }
    }
  }
  std::wstring Take() {
    Flush();
    return std::move(text_);
  }

 private:
  static bool IsHighSurrogate(uint16_t unit) {
    return unit >= kHighSurrogateFirst && unit <= kHighSurrogateLast;
  }
  static bool IsLowSurrogate(uint16_t unit) {
    return unit >= kLowSurrogateFirst && unit <= kLowSurrogateLast;
  }
  // A high surrogate without its partner stays as it is.
  void Flush() {
    if (pendingHigh_ != 0) text_.push_back(static_cast<wchar_t>(pendingHigh_));
    pendingHigh_ = 0;
  }

  std::wstring text_;
  uint16_t pendingHigh_ = 0;
};

}  // namespace

bool ResourceReader::Take(size_t bytes) {
  if (ok_ && bytes <= size_ - offset_) return true;
  Fail();
  return false;
}

void ResourceReader::Fail() {
  ok_ = false;
  offset_ = size_;
}

uint8_t ResourceReader::Byte() {
  if (!Take(1)) return 0;
  return data_[offset_++];
}

uint16_t ResourceReader::Word() {
  if (!Take(2)) return 0;
  const uint16_t value = static_cast<uint16_t>(data_[offset_] | data_[offset_ + 1] << 8);
  offset_ += 2;
  return value;
}

uint32_t ResourceReader::Dword() {
  const uint32_t low = Word();
  const uint32_t high = Word();
  return low | high << 16;
}

std::wstring ResourceReader::Text() { return TextFrom(Word()); }

std::wstring ResourceReader::TextFrom(uint16_t first) {
  WideTextBuilder text;
  for (uint16_t unit = first; ok_ && unit != 0; unit = Word()) text.Add(unit);
  return text.Take();
}

std::wstring ResourceReader::CountedText(size_t units) {
  // Compared in code units, so that no count can overflow a byte count.
  if (!ok_ || units > (size_ - offset_) / 2) {
    Fail();
    return {};
  }
  WideTextBuilder text;
  for (size_t i = 0; i < units; ++i) text.Add(Word());
  return text.Take();
}

ResourceId ResourceReader::Id() {
  const uint16_t first = Word();
  if (first == 0) return ResourceId();
  if (first == kIdIsNumber) return ResourceId(Word());
  return ResourceId(TextFrom(first).c_str());
}

std::vector<uint8_t> ResourceReader::Bytes(size_t count) {
  if (!Take(count)) return {};
  const uint8_t* first = data_ + offset_;
  offset_ += count;
  return {first, first + count};
}

void ResourceReader::Skip(size_t bytes) {
  if (Take(bytes)) offset_ += bytes;
}

void ResourceReader::Align(size_t alignment) {
  const size_t remainder = offset_ % alignment;
  if (remainder == 0) return;
  // Padding at the very end is optional.
  const size_t padding = alignment - remainder;
  offset_ = padding > size_ - offset_ ? size_ : offset_ + padding;
}

}  // namespace platform
