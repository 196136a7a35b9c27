// random: the runtime's random numbers, a Mersenne Twister (MT19937 with the 1998 seeding
// routine) behind Rnd, and the randseed cell that Set("randseed") and Randomize write.
#pragma once
#include <cstdint>

// The last seed given to p_seed_random (system variable "randseed").
extern int32_t p_randseed;

// Seeds both generators (this one and the C library's srand) and keeps the seed in p_randseed.
void p_seed_random(int32_t seed);
// p_seed_random(the tick count, core/ticks.h).
void p_randomize();
// A number from 0 to n-1 (n taken unsigned); 0 for n = 0, which does not advance the generator.
int32_t p_rnd(int32_t n);

// The generator itself. p_mt_seed fills the state with the 69069 recurrence of the 1998
// reference; p_mt_next returns the next tempered word (seeding with 4357 first when the
// generator was never seeded).
void p_mt_seed(uint32_t seed);
uint32_t p_mt_next();

// For tests: replace the whole state (624 words) and set the index to 624, so that the next
// p_mt_next regenerates from exactly these words.
void p_mt_load_state(const uint32_t* words624);
