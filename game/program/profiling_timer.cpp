// profiling_timer: microseconds since the start of a main-loop iteration, accumulated per
// labelled mark, read from the performance counter (bound from KERNEL32 at start-up). The game
// runs with `profiling` 0, where neither procedure does anything.
#include "program/profiling_timer.h"

#include "program/game_state.h"
#include "program/procedure.h"

namespace {

constexpr int32_t maxMarks = 20;  // labelled marks between two initTimer calls

// 64-bit counter values, written by the kernel through their addresses (static data of the game,
// below 2 GB, so the addresses fit the 32-bit arguments).
int64_t timerFrequency = 0, timerStart = 0, timerNow = 0;
int32_t profileCount = 0;
int64_t profileLast = 0;

void readCounter(const char* function, int64_t* cell) {
  const uintptr_t address = p_find_import(function);
  if (address == 0) return;
  const int32_t argument = p_addr32(cell);
  p_dll_callers.call_proc(address, 1, &argument);
}

}  // namespace

p_variant* initTimer(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  if (profiling != 0) {
    readCounter("queryperformancefrequency", &timerFrequency);
    readCounter("queryperformancecounter", &timerStart);
    profileCount = 0;
  }
  return procedureResult(result, 0);
}

p_variant* profileMark(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  const p_string label = p_param_string(1);
  if (profiling == 0 || transitionRunning == 1) return procedureResult(result, 0);
  // A label past the 20th of this period is not written down; the time is still taken.
  const bool labelled = label.length > 0 && profileCount < maxMarks;
  if (labelled) {
    ++profileCount;
    profileNames->at(profileCount) = label;
  }
  readCounter("queryperformancecounter", &timerNow);
  // The whole 64-bit counter values: the difference stays right when the low 32 bits wrap.
  const int64_t t = timerFrequency > 0
                        ? static_cast<int64_t>(static_cast<double>(timerNow - timerStart) * 1000000.0 /
                                               static_cast<double>(timerFrequency))
                        : 0;
  if (labelled) {
    const int64_t ticks = profileCount == 1 ? t : t - profileLast;
    profileTicks->at(profileCount) = static_cast<long>(profileTicks->at(profileCount) + ticks);
  }
  profileLast = t;
  return procedureResult(result, static_cast<int32_t>(t));
}
