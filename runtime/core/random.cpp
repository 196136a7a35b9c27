// random: MT19937 (1998 reference form: 69069 seeding, standard regeneration and tempering)
// and the Rnd/Randomize built-ins on top of it.
#include "core/random.h"

#include <cstdlib>

#include "core/ticks.h"

namespace {

constexpr int kN = 624;
constexpr int kM = 397;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kDefaultSeed = 4357u;

uint32_t mt[kN];
int mt_index = kN + 1;  // kN + 1: never seeded

void regenerate() {
  static const uint32_t mag01[2] = {0u, kMatrixA};
  int k = 0;
  for (; k < kN - kM; ++k) {
    const uint32_t y = (mt[k] & kUpperMask) | (mt[k + 1] & kLowerMask);
    mt[k] = mt[k + kM] ^ (y >> 1) ^ mag01[y & 1u];
  }
  for (; k < kN - 1; ++k) {
    const uint32_t y = (mt[k] & kUpperMask) | (mt[k + 1] & kLowerMask);
    mt[k] = mt[k + (kM - kN)] ^ (y >> 1) ^ mag01[y & 1u];
  }
  const uint32_t y = (mt[kN - 1] & kUpperMask) | (mt[0] & kLowerMask);
  mt[kN - 1] = mt[kM - 1] ^ (y >> 1) ^ mag01[y & 1u];
  mt_index = 0;
}

}  // namespace

int32_t p_randseed = 0;

void p_mt_seed(uint32_t s) {
  for (int i = 0; i < kN; ++i) {
    mt[i] = s & 0xFFFF0000u;
    s = 69069u * s + 1u;
    mt[i] |= (s & 0xFFFF0000u) >> 16;
    s = 69069u * s + 1u;
  }
  mt_index = kN;
}

uint32_t p_mt_next() {
  if (mt_index >= kN) {
    if (mt_index == kN + 1) p_mt_seed(kDefaultSeed);
    regenerate();
  }
  uint32_t y = mt[mt_index++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

void p_mt_load_state(const uint32_t* words624) {
  for (int i = 0; i < kN; ++i) mt[i] = words624[i];
  mt_index = kN;
}

void p_seed_random(int32_t seed) {
  p_randseed = seed;
  p_mt_seed(static_cast<uint32_t>(seed));
  std::srand(static_cast<unsigned>(seed));
}

void p_randomize() { p_seed_random(static_cast<int32_t>(p_tick_count())); }

int32_t p_rnd(int32_t n) {
  if (n == 0) return 0;
  const uint32_t r = p_mt_next() % static_cast<uint32_t>(n);
  const int32_t s = static_cast<int32_t>(r);
  // Read as signed, a remainder of 2^31 or more is negative; its magnitude is what Rnd gives.
  // (INT32_MIN has no positive twin and stays as it is.)
  return s < 0 && s != INT32_MIN ? -s : s;
}
