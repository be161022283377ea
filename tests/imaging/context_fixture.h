/*
 * Tests built on ContextTest get a processing context tied to the fixture's own key path and INI
 * file; releasing the pointer destroys the context, which also saves its settings.
 */
#pragma once
// Contexts for tests, created against a private corner of the settings store.

#include <memory>

#include "imaging/context_lifetime.h"
#include "test_support/store_fixture.h"

struct ContextDeleter {
  void operator()(imaging::ProcessingContext* context) const { imaging::DestroyContext(context); }
};
using ContextPtr = std::unique_ptr<imaging::ProcessingContext, ContextDeleter>;

class ContextTest : public StoreTest {
 protected:
  static constexpr int32_t kWidth = 1360;
  static constexpr int32_t kHeight = 1024;

  ContextPtr Create(int32_t width = kWidth, int32_t height = kHeight) const {
    // Exposure starts at 110000 unless the store holds another value, and 127 is its lower limit.
    return ContextPtr(imaging::CreateContext(width, height, width, height, KeyPath(), kSection,
                                             FileSpec(), imaging::GainRange{100, 500, 100},
                                             imaging::ExposureRange{127, 60000000, 110000}, 8));
  }
};
