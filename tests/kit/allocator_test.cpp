// The output pin's allocator decision: the input pin's allocator when it has a usable one, else
// the standard memory allocator; requirements with an alignment of 0; buffers sized by the pin.
#include <gtest/gtest.h>

#include <ostream>

#include "kit_fixture.h"

namespace kit_test {
namespace {

using host_runtime::SinkOptions;

// 128 bytes: a frame of 8 by 4 pixels at four bytes each.
constexpr LONG kRgb32Bytes = 8 * 4 * 4;

struct AllocatorCase {
  const char* name;
  SinkOptions sink;
  bool usesSinksAllocator;
  ALLOCATOR_PROPERTIES granted;  // what the chosen allocator was set to
};
// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const AllocatorCase& c, std::ostream* os) { *os << c.name; }

// A maxBuffer of 0 sets no limit: the case that passes 0 still ends with buffers of 128 bytes.
SinkOptions WithOwnAllocator(LONG maxBuffer) {
  SinkOptions options;
  options.ownAllocator = true;
  options.ownAllocatorMaxBuffer = maxBuffer;
  return options;
}
// The flag is separate from the values, so requirements that are all zero still count as stated.
SinkOptions Requiring(ALLOCATOR_PROPERTIES requirements) {
  SinkOptions options;
  options.statesRequirements = true;
  options.requirements = requirements;
  return options;
}

class AllocatorTest : public GraphTest, public ::testing::WithParamInterface<AllocatorCase> {};

// Connects, finds out whose allocator was taken by comparing pointers, compares the properties it
// was set to, then streams a few samples to show that the allocator works in use.
TEST_P(AllocatorTest, ChoiceAndProperties) {
  const AllocatorCase& c = GetParam();
  Build({}, c.sink);
  ASSERT_EQ(Connect(), S_OK);

  IMemAllocator* chosen = Stream().Allocator();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(sink_->NotifiedAllocator(), chosen) << "the input pin was told";
  // Stays null if the sink hands out no allocator. As chosen is known to be non-null here, the
  // comparison below then comes out false.
  IMemAllocator* sinks = nullptr;
  IMemInputPin* input = nullptr;
  sink_->InputPin()->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&input));
  input->GetAllocator(&sinks);
  input->Release();
  EXPECT_EQ(chosen == sinks, c.usesSinksAllocator);
  if (sinks != nullptr) sinks->Release();

  ALLOCATOR_PROPERTIES properties = {};
  ASSERT_EQ(chosen->GetProperties(&properties), S_OK);
  EXPECT_EQ(properties.cBuffers, c.granted.cBuffers);
  EXPECT_EQ(properties.cbBuffer, c.granted.cbBuffer);
  EXPECT_EQ(properties.cbAlign, c.granted.cbAlign);
  EXPECT_EQ(properties.cbPrefix, c.granted.cbPrefix);

  ASSERT_EQ(graph_->Run(), S_OK);
  EXPECT_TRUE(sink_->WaitForSamples(3, kPatienceMs));
  EXPECT_EQ(graph_->Stop(), S_OK);
}

// Properties read as count, size, alignment, prefix. Requirements of {5, 0, 16, 8} keep all but
// the size, which the pin raises to 128. All zeros give the pin's own count of 2 and an alignment
// of 1. A sink allocator limited to 127 bytes is one byte short, so the standard one is used.
INSTANTIATE_TEST_SUITE_P(
    Allocators, AllocatorTest,
    ::testing::Values(
        AllocatorCase{"NoneDownstreamTakesTheStandardOne", {}, false, {2, kRgb32Bytes, 1, 0}},
        AllocatorCase{
            "AlignmentZeroCountsAsOne", Requiring({0, 0, 0, 0}), false, {2, kRgb32Bytes, 1, 0}},
        AllocatorCase{
            "RequirementsAreKept", Requiring({5, 0, 16, 8}), false, {5, kRgb32Bytes, 16, 8}},
        AllocatorCase{"TheInputPinsOwn", WithOwnAllocator(0), true, {2, kRgb32Bytes, 1, 0}},
        AllocatorCase{"ShortBuffersDownstreamFallBackToTheStandardOne",
                      WithOwnAllocator(kRgb32Bytes - 1),
                      false,
                      {2, kRgb32Bytes, 1, 0}}),
    CaseName<AllocatorCase>);

TEST_F(GraphTest, DecideBufferSizeRefusesShortBuffers) {
  BuildConnected();
  // Limited to 100 bytes, less than the 128 a frame needs. The request is filled in before the
  // allocator's answer is judged, so its values can be checked despite the failure.
  host_runtime::HostMemAllocator* shortOne = host_runtime::HostMemAllocator::Create(100);
  ALLOCATOR_PROPERTIES request = {0, 0, 1, 0};
  EXPECT_EQ(Stream().DecideBufferSize(shortOne, &request), E_FAIL);
  EXPECT_EQ(request.cBuffers, 2) << "a count of 0 takes the pin's own";
  EXPECT_EQ(request.cbBuffer, kRgb32Bytes);
  request = {0, 0, 1, 0};
  EXPECT_EQ(Stream().DecideBufferSize(shortOne, nullptr), E_POINTER);
  shortOne->Release();
}

#ifndef _WIN32
TEST_F(GraphTest, NoStandardAllocatorNoConnection) {
  Build();
  // With no factory registered for the class, the standard allocator cannot be created, and this
  // sink offers none of its own.
  HostRegisterClass(CLSID_MemoryAllocator, nullptr);
  EXPECT_EQ(Connect(), VFW_E_NO_ACCEPTABLE_TYPES);
  EXPECT_FALSE(Stream().IsConnected());
  EXPECT_EQ(Stream().Allocator(), nullptr);
  CMediaType type;
  MakeVideoType(kRgb24Format, &type);
  // A complete type passes the real cause on to the caller. Without a type, as above, the failures
  // of the single attempts end in the general code.
  EXPECT_EQ(source_->OutputPin()->Connect(sink_->InputPin(), &type), REGDB_E_CLASSNOTREG);
  EXPECT_FALSE(Stream().IsConnected());
  IPin* peer = nullptr;
  EXPECT_EQ(sink_->InputPin()->ConnectedTo(&peer), VFW_E_NOT_CONNECTED) << "the sink let go too";
}
#endif

}  // namespace
}  // namespace kit_test
