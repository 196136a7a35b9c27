// ticks: the system tick count (milliseconds since the system started, wrapping at 2^32) as
// every module of the runtime and the game reads it, through one function a test can steer.
#pragma once
#include <cstdint>

// The tick count now: GetTickCount, or the installed source.
uint32_t p_tick_count();

// Replaces the clock (a test makes time pass as it likes); null puts GetTickCount back.
using p_tick_source_fn = uint32_t (*)();
void p_set_tick_source(p_tick_source_fn source);
