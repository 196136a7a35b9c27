// bench_clock: the clock and the statistics the benchmarks print: a monotonic time in
// microseconds, and mean and 95th percentile of a series of samples.
#pragma once
#include <windows.h>

#include <algorithm>
#include <vector>

inline double bench_now_us() {
  static const double ticks_per_us = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart) / 1e6;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / ticks_per_us;
}

// CPU time of the calling thread so far, in microseconds (user and kernel).
inline double bench_thread_cpu_us() {
  FILETIME created, ended, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user)) return 0;
  auto us = [](const FILETIME& t) {
    return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10.0;
  };
  return us(kernel) + us(user);
}

struct bench_stats {
  double mean = 0;
  double p95 = 0;
};

inline bench_stats bench_summarise(std::vector<double> samples) {
  bench_stats s;
  if (samples.empty()) return s;
  double sum = 0;
  for (double v : samples) sum += v;
  s.mean = sum / static_cast<double>(samples.size());
  std::sort(samples.begin(), samples.end());
  s.p95 = samples[std::min(samples.size() - 1, samples.size() * 95 / 100)];
  return s;
}
