// frames: the frame store, taking and leaving frames, argument and parameter access, return
// values, and the temporaries that the runtime stop releases.
#include "core/frames.h"

#include <memory>
#include <vector>

#include "core/address32.h"
#include "core/objects.h"
#include "core/storage.h"

namespace {

// The low allocator keeps the table of its own blocks in a function-local static. The store's
// values free their blocks when the program ends, so that table must exist before the store
// (and so outlive it): handing one block through p_low_realloc builds it.
struct low_allocator_first {
  low_allocator_first() { p_low_free(p_low_realloc(p_low_alloc(1), 1)); }
} const allocator_first;

// The fixed store: 256 frames of 32 values.
p_variant store[P_FRAME_STORE * P_FRAME_SLOTS];

// Flags of the entries: which of them took a frame, and of what kind.
enum : int32_t { entry_no_frame = 0, entry_store_frame = 1, entry_extra_frame = 2 };
std::vector<int32_t>& frame_flags() {
  static std::vector<int32_t> flags;
  return flags;
}

// Frames beyond the store, taken by calls nested deeper than it; kept for reuse. extra_prev
// holds, per extra frame in use, the frame that was current before it.
std::vector<std::unique_ptr<p_variant[]>>& extra_frames() {
  static std::vector<std::unique_ptr<p_variant[]>> frames;
  return frames;
}
std::vector<p_variant*>& extra_prev() {
  static std::vector<p_variant*> prev;
  return prev;
}

std::vector<p_variant>& temp_values() {
  static std::vector<p_variant> temps;
  return temps;
}
p_variant* pending_result = nullptr;
bool pending_flag = false;

// Every return-value setter starts here.
void drop_pending_result() {
  if (!pending_flag) return;
  delete pending_result;
  pending_result = nullptr;
  pending_flag = false;
}

p_variant set_return(const p_variant& value) {
  drop_pending_result();
  p_return_slot = p_current_frame;
  *p_current_frame = value;
  return *p_current_frame;
}

}  // namespace

p_variant* p_current_frame = store;
int32_t p_frame_depth = 1;
int32_t p_param_count = 0;
p_variant* p_return_slot = nullptr;

p_variant* p_frame_store() { return store; }

// --- taking and leaving frames -------------------------------------------------------------

int p_enter_proc_args() {
  if (p_frame_depth < P_FRAME_STORE) {
    p_current_frame += P_FRAME_SLOTS;
    ++p_frame_depth;
    frame_flags().push_back(entry_store_frame);
    return 0;
  }
  // Deeper than the store: a frame of its own, so that the caller's arguments stay intact.
  const size_t level = extra_prev().size();
  if (level == extra_frames().size()) extra_frames().emplace_back(new p_variant[P_FRAME_SLOTS]);
  extra_prev().push_back(p_current_frame);
  p_current_frame = extra_frames()[level].get();
  ++p_frame_depth;
  frame_flags().push_back(entry_extra_frame);
  return 0;
}

int p_enter_proc() {
  frame_flags().push_back(entry_no_frame);
  return 0;
}

void p_leave_proc() {
  std::vector<int32_t>& flags = frame_flags();
  if (flags.empty()) {
    p_current_frame = store;
    return;
  }
  const int32_t flag = flags.back();
  flags.pop_back();
  if (flag == entry_store_frame) {
    p_current_frame -= P_FRAME_SLOTS;
    --p_frame_depth;
  } else if (flag == entry_extra_frame) {
    p_current_frame = extra_prev().back();
    extra_prev().pop_back();
    --p_frame_depth;
  }
}

// --- the callee's side ---------------------------------------------------------------------

int p_proc_enter(int count, const p_variant* const* args) {
  if (count > 0) {
    if (count > P_MAX_ARGS) count = P_MAX_ARGS;
    for (int i = 1; i <= count; ++i) p_current_frame[i] = *args[i - 1];
  } else {
    count = -count;
  }
  p_param_count = count;
  if (count == 0) p_enter_proc();
  return count;
}

int p_proc_enter_va(int count, va_list args) {
  const p_variant* list[P_MAX_ARGS];
  int n = count > P_MAX_ARGS ? P_MAX_ARGS : count;
  for (int i = 0; i < n; ++i) list[i] = va_arg(args, const p_variant*);
  return p_proc_enter(count > 0 ? n : count, list);
}

p_variant* p_proc_exit(p_variant* result, bool returned) {
  p_leave_proc();
  if (returned && p_return_slot) *result = *p_return_slot;
  else p_variant_set_int(*result, 0);
  return result;
}

p_variant p_call_procedure(p_proc_fn proc, int count, const p_variant* const* args) {
  p_variant result;
  if (count > P_MAX_ARGS) count = P_MAX_ARGS;
  if (count > 0) p_enter_proc_args();
  if (count <= 0) {
    proc(&result, 0);
    return result;
  }
  // The callee reads count pointers; the rest of the 31 are null.
  const p_variant* a[P_MAX_ARGS] = {};
  for (int i = 0; i < count; ++i) a[i] = args[i];
  proc(&result, count, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12],
       a[13], a[14], a[15], a[16], a[17], a[18], a[19], a[20], a[21], a[22], a[23], a[24], a[25], a[26],
       a[27], a[28], a[29], a[30]);
  return result;
}

// --- parameters ------------------------------------------------------------------------------

int32_t p_param_long(int n) { return p_current_frame[n].int_value; }

double p_param_double(int n) { return p_current_frame[n].float_value; }

intptr_t p_param_area(int n) {
  const p_variant& slot = p_current_frame[n];
  const int32_t x = slot.int_value;
  if (static_cast<intptr_t>(x) == slot.ref && p_sizemap_get(x) == p_kind_object) {
    if (p_object_base* object = p_object_at(x)) return reinterpret_cast<intptr_t>(object->data());
  }
  return x;
}

p_string p_param_string(int n) { return p_current_frame[n].text; }

// --- return values ---------------------------------------------------------------------------

p_variant p_return_int(int32_t v) { return set_return(p_variant_from_int(v)); }

p_variant p_return_long(int32_t v) { return set_return(p_variant_from_int(v)); }

p_variant p_return_variant(const p_variant& v) { return set_return(v); }

// --- temporaries -----------------------------------------------------------------------------

void p_push_temp_value(const p_variant& v) { temp_values().push_back(v); }

void p_set_pending_result(p_variant* owned) {
  drop_pending_result();
  pending_result = owned;
  pending_flag = owned != nullptr;
}

bool p_pending_result_set() { return pending_flag; }

void p_frames_runtime_start() { pending_flag = false; }

void p_frames_runtime_stop() {
  std::vector<p_variant>& temps = temp_values();
  while (!temps.empty()) temps.pop_back();
}
