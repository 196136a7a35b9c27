// ticks: GetTickCount behind a replaceable source.
#include "core/ticks.h"

#include <windows.h>

namespace {
p_tick_source_fn g_source = nullptr;  // null: the system's count
}  // namespace

uint32_t p_tick_count() { return g_source ? g_source() : static_cast<uint32_t>(GetTickCount()); }

void p_set_tick_source(p_tick_source_fn source) { g_source = source; }
