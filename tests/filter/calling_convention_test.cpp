// 32-bit x86 only: there the caller-cleaned and the callee-cleaned conventions differ, and a
// callback or COM method of the wrong one corrupts the caller's stack on every call. The types
// must keep such functions out at compile time; at run time a probe measures how many argument
// bytes a function takes off the stack when it returns.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "rq5500/rq5500_interfaces.h"
#include "test_support/recording_vexlo.h"

static_assert(sizeof(void*) == 4, "built for 32-bit x86 only");

// Calls function with words as its stack arguments (words[0] first) and answers how many bytes of
// them the function removed before returning. The stack pointer is restored in any case, so a
// function of either convention can be measured.
extern "C" uint32_t PoppedArgumentBytes(const void* function, const uint32_t* words,
                                        uint32_t count);
__asm__(
    ".text\n"
    ".globl _PoppedArgumentBytes\n"
    "_PoppedArgumentBytes:\n"
    "  pushl %ebp\n"
    "  movl %esp, %ebp\n"
    "  pushl %ebx\n"
    "  pushl %esi\n"
    "  pushl %edi\n"
    "  movl 12(%ebp), %esi\n"  // words
    "  movl 16(%ebp), %ecx\n"  // count
    "  movl %esp, %ebx\n"      // the stack pointer before the arguments
    "1:\n"
    "  testl %ecx, %ecx\n"
    "  jz 2f\n"
    "  decl %ecx\n"
    "  pushl (%esi,%ecx,4)\n"  // the last word first, so words[0] lies lowest
    "  jmp 1b\n"
    "2:\n"
    "  movl %esp, %edi\n"  // the stack pointer the callee sees its arguments above
    "  call *8(%ebp)\n"
    "  movl %esp, %eax\n"
    "  subl %edi, %eax\n"  // what the callee popped
    "  movl %ebx, %esp\n"
    "  popl %edi\n"
    "  popl %esi\n"
    "  popl %ebx\n"
    "  popl %ebp\n"
    "  ret\n");

namespace {

using testing_support::RecordingVexlo;

// The convention of the types themselves, whatever RQ5500_CALLBACK expands to.
static_assert(std::is_same_v<ExposureCallback, void(__stdcall*)(void*)>);
static_assert(
    std::is_same_v<HistogramCallback, void(__stdcall*)(const double*, const double*, const double*,
                                                       const double*, void*)>);
// An application function of the caller-cleaned convention is refused, not converted.
static_assert(!std::is_convertible_v<void(__cdecl*)(void*), ExposureCallback>);
static_assert(!std::is_convertible_v<void(__cdecl*)(const double*, const double*, const double*,
                                                    const double*, void*),
                                     HistogramCallback>);

int g_exposureArgument;
void* g_exposureSeen;
void RQ5500_CALLBACK OnExposure(void* argument) { g_exposureSeen = argument; }
void __cdecl OnExposureCallerCleaned(void* argument) { g_exposureSeen = argument; }

const double* g_greySeen;
void RQ5500_CALLBACK OnHistogram(const double* grey, const double*, const double*, const double*,
                                 void*) {
  g_greySeen = grey;
}

uint32_t Word(const void* pointer) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

TEST(CallingConvention, CallbacksTakeTheirArgumentsOffTheStack) {
  const ExposureCallback exposure = &OnExposure;
  const uint32_t exposureWords[] = {Word(&g_exposureArgument)};
  EXPECT_EQ(PoppedArgumentBytes(reinterpret_cast<const void*>(exposure), exposureWords, 1), 4u);
  EXPECT_EQ(g_exposureSeen, &g_exposureArgument);

  static const double kGrey[256] = {};
  const HistogramCallback histogram = &OnHistogram;
  const uint32_t histogramWords[] = {Word(kGrey), 0, 0, 0, 0};
  EXPECT_EQ(PoppedArgumentBytes(reinterpret_cast<const void*>(histogram), histogramWords, 5), 20u);
  EXPECT_EQ(g_greySeen, kGrey);
}

// What the probe shows for a function that the callback types refuse: called through them, it
// would leave its argument on the stack at every call.
TEST(CallingConvention, ACallerCleanedCallbackWouldUnbalanceTheStack) {
  g_exposureSeen = nullptr;
  const uint32_t words[] = {Word(&g_exposureArgument)};
  EXPECT_EQ(PoppedArgumentBytes(reinterpret_cast<const void*>(&OnExposureCallerCleaned), words, 1),
            0u);
  EXPECT_EQ(g_exposureSeen, &g_exposureArgument) << "the call itself reached the function";
}

// Methods of the control interfaces, called through the function table as a client of another
// compiler does: the object pointer is the first stack argument, and the method removes it and its
// own arguments, a double taking two words.
TEST(CallingConvention, InterfaceMethodsAreCalleeCleaned) {
  struct Case {
    int slot;  // in IVexlo's table, IUnknown's three included
    std::vector<uint32_t> arguments;
    std::string recorded;
  };
  uint32_t half[2];
  const double kHalf = 0.5;
  std::memcpy(half, &kHalf, sizeof half);
  const Case cases[] = {
      {1, {}, "AddRef"},
      {3 + 0, {1360, 1024}, "SetSize 1360 1024"},
      {3 + 18, {half[0], half[1]}, "SetVignettingAmount 0.5"},
      {3 + 33, {250}, "SetExposureGain 250"},
  };
  for (const Case& c : cases) {
    RecordingVexlo object;
    IVexlo* vexlo = &object;
    const void* const* table = *reinterpret_cast<const void* const* const*>(vexlo);
    std::vector<uint32_t> words{Word(vexlo)};
    words.insert(words.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(PoppedArgumentBytes(table[c.slot], words.data(), static_cast<uint32_t>(words.size())),
              4 * words.size())
        << c.recorded;
    ASSERT_EQ(object.calls.size(), 1u) << c.recorded;
    EXPECT_EQ(object.calls[0], c.recorded);
  }
}

}  // namespace
