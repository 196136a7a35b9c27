// frames: the procedure protocol (frames of 32 values, argument count, return values) and the
// value stacks and loop registers of FOR loops. Program thread only; no locks.
#pragma once
#include <cstdarg>
#include <cstdint>

#include "core/values.h"

// A translated procedure: result value (owned by the caller), argument count, then that many
// pointers to argument values (owned by the caller). Returns the result pointer.
// A negative count means the arguments already stand in the current frame.
using p_proc_fn = p_variant* (*)(p_variant* result, int count, ...);

constexpr int P_FRAME_SLOTS = 32;   // slot 0 the return value, 1..31 the arguments
constexpr int P_FRAME_STORE = 256;  // frames in the fixed store
constexpr int P_MAX_ARGS = 31;

// --- frame state ----------------------------------------------------------------------------
extern p_variant* p_current_frame;  // slot 0 of the frame in use (frame 0 at start)
extern int32_t p_frame_depth;       // frames in use, 1 at start
extern int32_t p_param_count;       // argument count of the running procedure
extern p_variant* p_return_slot;    // where the last return value was set (null: none yet)
p_variant* p_frame_store();         // the 256 x 32 values of the fixed store

// --- calling --------------------------------------------------------------------------------
// Caller, before a call with arguments: takes the next frame. Within the fixed store this is
// the next 32 slots; a call nested deeper takes a frame of its own from the heap, so that no
// call ever writes its arguments over its caller's. Returns 0.
int p_enter_proc_args();
// Records an entry that takes no frame (a call without arguments). Returns 0.
int p_enter_proc();
// Ends the current entry: steps back one frame when the entry took one; with no entry left,
// goes back to frame 0.
void p_leave_proc();

// Callee, on entry: copies the count arguments into slots 1..count of the current frame
// (count < 0: they are there already), stores the count in p_param_count, and for count 0
// records the frame-less entry. Returns the count (0 or more).
int p_proc_enter(int count, const p_variant* const* args);
int p_proc_enter_va(int count, va_list args);  // the arguments as the callee's varargs
// Callee, on exit: p_leave_proc, then *result := the return value that was set during this
// call (returned != false) or the integer 0. Returns result.
p_variant* p_proc_exit(p_variant* result, bool returned);

// C++ callers: calls a translated procedure with the given values (at most 31) following the
// protocol (frame taken first when there are arguments) and gives its result.
p_variant p_call_procedure(p_proc_fn proc, int count, const p_variant* const* args);
template <class... Values>
p_variant p_call(p_proc_fn proc, const Values&... values) {
  static_assert(sizeof...(Values) <= P_MAX_ARGS, "at most 31 arguments");
  const p_variant* args[sizeof...(Values) + 1] = {&values..., nullptr};
  return p_call_procedure(proc, static_cast<int>(sizeof...(Values)), args);
}

// --- parameters of the current frame (n and the slot type are not checked) ------------------
int32_t p_param_long(int n);
double p_param_double(int n);
// The address parameter n designates: for a storage-area or struct-object variable passed as
// such (integer equals the reference word) that is a struct object, the object's member bytes;
// otherwise the integer itself.
intptr_t p_param_area(int n);
p_string p_param_string(int n);

// --- return values --------------------------------------------------------------------------
// Set slot 0 of the current frame (and p_return_slot) and give a copy of it.
p_variant p_return_int(int32_t v);
p_variant p_return_long(int32_t v);
p_variant p_return_variant(const p_variant& v);

// --- value stacks -----------------------------------------------------------------------------
// Unbounded; popping an empty stack leaves the variable unchanged.
void p_push_long(int32_t v);
void p_pop_long(int32_t* variable);
void p_push_int(int32_t v);
void p_pop_int(int32_t* variable);
void p_push_string(const p_string& s);
void p_pop_string(p_string* variable);
void p_push_double(double v);
void p_pop_double(double* variable);

// --- FOR loops ----------------------------------------------------------------------------------
extern int32_t p_loop_counter;  // counter of the innermost running loop
extern int32_t p_loop_limit;    // its end value
extern int32_t p_loop_aux;      // saved and restored with the others
extern int32_t p_loop_outer;    // the enclosing loop's counter
// Saves the registers and starts a loop from start to end (step +1, end evaluated once).
void p_loop_begin(int32_t start, int32_t end);
// True while the counter has not passed the limit (signed comparison, tested before each pass).
inline bool p_loop_running() { return p_loop_counter <= p_loop_limit; }
inline void p_loop_next() { p_loop_counter = static_cast<int32_t>(static_cast<uint32_t>(p_loop_counter) + 1u); }
// Restores the enclosing loop's registers.
void p_loop_end();

// --- temporaries held for the runtime stop --------------------------------------------------------
void p_push_temp_value(const p_variant& v);  // kept until p_frames_runtime_stop
// The pending result: when set, the next return-value setter destroys it first.
void p_set_pending_result(p_variant* owned);
bool p_pending_result_set();
void p_frames_runtime_start();  // clears the pending-result flag
void p_frames_runtime_stop();   // pops and destroys the temporaries
