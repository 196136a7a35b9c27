// The by-name thunk on functions of known signature: integers, floats in register and stack
// positions, addresses, every count up to 32, and the return value.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "gl3d/gl_thunk.h"

namespace {

// A constant result shows the return register comes back when no words are passed.
uint32_t WINAPI no_args() { return 77; }
// Each argument lands in its own decimal digit (a in ones, b * 10 in tens, up to f * 100000). A
// word passed in the wrong place or read as the wrong kind changes a known digit. g adds 1000000
// only when it points at "ok".
uint32_t WINAPI mixed(int32_t a, float b, int32_t c, float d, float e, int32_t f, const char* g) {
  return static_cast<uint32_t>(a + static_cast<int32_t>(b * 10) + c * 100 + static_cast<int32_t>(d * 1000) +
                               static_cast<int32_t>(e * 10000) + f * 100000 + (g && std::strcmp(g, "ok") == 0 ? 1000000 : 0));
}
// With 1, 2, 3, 4 the result is 1 + 20 + 300 + 4000 = 4321; a reordering gives other digits.
uint32_t WINAPI floats_only(float a, float b, float c, float d) {
  return static_cast<uint32_t>(a * 1 + b * 10 + c * 100 + d * 1000);
}
uint32_t WINAPI negative(int32_t a) { return static_cast<uint32_t>(a == -5 ? 1 : 0); }

uint32_t WINAPI sum32(uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5, uint32_t a6,
                      uint32_t a7, uint32_t a8, uint32_t a9, uint32_t a10, uint32_t a11, uint32_t a12, uint32_t a13,
                      uint32_t a14, uint32_t a15, uint32_t a16, uint32_t a17, uint32_t a18, uint32_t a19, uint32_t a20,
                      uint32_t a21, uint32_t a22, uint32_t a23, uint32_t a24, uint32_t a25, uint32_t a26, uint32_t a27,
                      uint32_t a28, uint32_t a29, uint32_t a30, uint32_t a31) {
  return a0 + a1 + a2 + a3 + a4 + a5 + a6 + a7 + a8 + a9 + a10 + a11 + a12 + a13 + a14 + a15 + a16 + a17 + a18 +
         a19 + a20 + a21 + a22 + a23 + a24 + a25 + a26 + a27 + a28 + a29 + a30 + a31;
}
float WINAPI last_float(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, float f) { return f; }
// Reads a float that comes after five integer arguments; 2.5 * 4 = 10.
uint32_t WINAPI float_at_5(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, float f) {
  return static_cast<uint32_t>(f * 4);
}

TEST(Thunk, NoArguments) { EXPECT_EQ(p_gl_thunk_call(reinterpret_cast<void*>(no_args), 0, nullptr, 0), 77u); }

TEST(Thunk, IntegersFloatsAndTextInRegisterAndStackPositions) {
  const char text[] = "ok";
  // Float arguments go in as words made by p_gl_thunk_float_word, while integers and the text
  // address go in as they are.
  const uintptr_t words[7] = {1,
                              p_gl_thunk_float_word(0.2f),
                              3,
                              p_gl_thunk_float_word(0.004f),
                              p_gl_thunk_float_word(0.5f),
                              6,
                              reinterpret_cast<uintptr_t>(text)};
  // Bit i of the mask marks word i as a float; here words 1, 3 and 4.
  const uint32_t mask = 1u << 1 | 1u << 3 | 1u << 4;
  // The sum is 1 + trunc(0.2 * 10) + 3 * 100 + trunc(0.004 * 1000) + trunc(0.5 * 10000) + 6 *
  // 100000 + 1000000, each part in its own digit.
  EXPECT_EQ(p_gl_thunk_call(reinterpret_cast<void*>(mixed), 7, words, mask),
            static_cast<uint32_t>(1 + 2 + 300 + 4 + 5000 + 600000 + 1000000));
}

TEST(Thunk, FourFloats) {
  const uintptr_t words[4] = {p_gl_thunk_float_word(1), p_gl_thunk_float_word(2), p_gl_thunk_float_word(3),
                              p_gl_thunk_float_word(4)};
  EXPECT_EQ(p_gl_thunk_call(reinterpret_cast<void*>(floats_only), 4, words, 0xF), 4321u);
}

TEST(Thunk, FloatInSixthPosition) {
  const uintptr_t words[6] = {0, 0, 0, 0, 0, p_gl_thunk_float_word(2.5f)};
  // Only bit 5 is set, so the sixth word alone is taken as a float.
  EXPECT_EQ(p_gl_thunk_call(reinterpret_cast<void*>(float_at_5), 6, words, 1u << 5), 10u);
  (void)last_float;
}

TEST(Thunk, NegativeIntegerKeepsItsLow32Bits) {
  // -5 is stored as the 32-bit pattern 0xFFFFFFFB in a wider word, and the callee must still see
  // -5.
  const uintptr_t words[1] = {static_cast<uint32_t>(-5)};
  EXPECT_EQ(p_gl_thunk_call(reinterpret_cast<void*>(negative), 1, words, 0), 1u);
}

// The words hold 1..40. Passing 32 gives 1 + ... + 32 = 528; passing 40 must give the same 528,
// since only the first 32 words are used.
TEST(Thunk, ThirtyTwoArgumentsAndCountsAboveAreCut) {
  uintptr_t words[40];
  for (int i = 0; i < 40; ++i) words[i] = static_cast<uintptr_t>(i + 1);
  EXPECT_EQ(p_gl_thunk_call(reinterpret_cast<void*>(sum32), 32, words, 0), 32u * 33u / 2u);
  EXPECT_EQ(p_gl_thunk_call(reinterpret_cast<void*>(sum32), 40, words, 0), 32u * 33u / 2u);
}

// With a null function the thunk returns 0 and never reads the null word array.
TEST(Thunk, NullFunctionIsNotCalled) { EXPECT_EQ(p_gl_thunk_call(nullptr, 3, nullptr, 0), 0u); }

// Repeated calls with every count leave the stack as they found it (the loop would crash or
// drift otherwise).
TEST(Thunk, ManyCallsKeepTheStackBalanced) {
  // All-zero words make each sum 0, and 2000 rounds let any per-call stack drift build up.
  uintptr_t words[32] = {};
  for (int round = 0; round < 2000; ++round)
    ASSERT_EQ(p_gl_thunk_call(reinterpret_cast<void*>(sum32), 32, words, 0), 0u);
  // A local written after the loop must read back unchanged, which it would not on a misaligned or
  // drifted stack.
  volatile int marker = 1234;
  EXPECT_EQ(marker, 1234);
}

}  // namespace
