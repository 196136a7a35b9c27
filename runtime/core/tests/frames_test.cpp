// The procedure protocol: frames taken and left, arguments read by number, return values,
// calls without arguments in the caller's frame, calls deeper than the store, value stacks
// and FOR loops.
#include "core/frames.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/numtext.h"
#include "core/objects.h"

namespace {

// Calls test procedures through p_call and checks where the frame protocol puts their arguments
// and results. Each procedure opens with ENTER, which hands its variable argument list to
// p_proc_enter_va, reads arguments by number with the p_param readers, sets a return value and
// leaves with p_proc_exit, whose last argument says whether a return statement ran. The fixture
// silences errors, sets six decimals and a number width of 0, and checks in TearDown that the test
// left p_current_frame and p_frame_depth as it found them. Further tests cover the pending result,
// the typed value stacks and the FOR-loop registers, which p_loop_end restores.
std::string bytes(const p_string& s) { return std::string(s.buffer, static_cast<size_t>(s.length)); }

// Must be the first statement of a variadic procedure whose last named parameter is count, since
// va_start needs it; the list is handed on and closed at once.
#define ENTER(count)                  \
  va_list args_;                      \
  va_start(args_, count);             \
  p_proc_enter_va(count, args_);      \
  va_end(args_)

// Sum of its two arguments.
p_variant* add(p_variant* result, int count, ...) {
  ENTER(count);
  p_return_int(p_param_long(1) + p_param_long(2));
  // true: a return value was set.
  return p_proc_exit(result, true);
}

// Reads the caller's parameter 1 and returns it times 10, without taking a frame.
p_variant* no_args(p_variant* result, int count, ...) {
  ENTER(count);
  p_return_int(p_param_long(1) * 10);
  return p_proc_exit(result, true);
}

// Ends without a return statement.
p_variant* no_return(p_variant* result, int count, ...) {
  ENTER(count);
  // false: no return statement, so the result becomes integer 0.
  return p_proc_exit(result, false);
}

// Recurses to the given depth, then checks on the way back that its own argument is intact.
std::vector<int> broken_levels;
p_variant* nest(p_variant* result, int count, ...) {
  ENTER(count);
  const int level = p_param_long(1);
  const int target = p_param_long(2);
  const std::string tag = bytes(p_param_string(3));
  if (level < target) {
    // The tag names the next level, so a frame shared with a deeper call shows up as a wrong text.
    p_variant next = p_variant_from_int(level + 1), limit = p_variant_from_int(target),
              text = p_variant_from_cstr(("level" + std::to_string(level + 1)).c_str());
    p_call(nest, next, limit, text);
  }
  // Re-read after the nested call; a deeper call writing into this frame would change them.
  if (p_param_long(1) != level || bytes(p_param_string(3)) != tag)
    broken_levels.push_back(level);
  p_return_int(level);
  return p_proc_exit(result, true);
}

// Parameter readers of argument 1.
p_variant* readers(p_variant* result, int count, ...) {
  ENTER(count);
  // Each field of the result comes from a different reader, so one call checks all three
  // conversions.
  p_variant out = p_variant_from_text(p_string_concat_cstr(p_param_string(1), "|"));
  out.int_value = p_param_long(1);
  out.float_value = p_param_double(1);
  p_return_variant(out);
  return p_proc_exit(result, true);
}

// Address or number the last area_reader call received.
intptr_t seen_area = 0;
p_variant* area_reader(p_variant* result, int count, ...) {
  ENTER(count);
  seen_area = p_param_area(1);
  return p_proc_exit(result, false);
}

struct Frames : ::testing::Test {
  void SetUp() override {
    p_set_errorlevel(-1);
    p_set_decimals(6);
    p_set_numwidth(0);
    // Frame and depth at the start of the test, compared again in TearDown.
    start_frame = p_current_frame;
    start_depth = p_frame_depth;
  }
  void TearDown() override {
    EXPECT_EQ(p_current_frame, start_frame) << "frames left unbalanced";
    EXPECT_EQ(p_frame_depth, start_depth);
  }
  p_variant* start_frame = nullptr;
  int32_t start_depth = 0;
};

TEST_F(Frames, StartsAtFrameZeroDepthOne) {
  // Outside any call the current frame is the first of the store and the depth is 1.
  EXPECT_EQ(start_frame, p_frame_store());
  EXPECT_EQ(start_depth, 1);
}

TEST_F(Frames, ArgumentsGoIntoANewFrame) {
  p_variant a = p_variant_from_int(2), b = p_variant_from_int(40);
  p_variant r = p_call(add, a, b);
  EXPECT_EQ(r.type, p_type_int);
  EXPECT_EQ(r.int_value, 42);
  EXPECT_EQ(bytes(r.text), "42");
  // The callee's frame was the next one; its slots still hold what it left there.
  EXPECT_EQ(p_frame_store()[P_FRAME_SLOTS + 1].int_value, 2);
  EXPECT_EQ(p_frame_store()[P_FRAME_SLOTS].int_value, 42);
  // p_param_count keeps the count of the last call after it returns.
  EXPECT_EQ(p_param_count, 2);
}

TEST_F(Frames, CallWithoutArgumentsRunsInTheCallersFrame) {
  // As if the main program had been called with 7 as parameter 1.
  p_current_frame[1] = p_variant_from_int(7);
  p_variant before_slot0 = p_current_frame[0];
  p_variant r = p_call(no_args);
  EXPECT_EQ(r.int_value, 70);
  // The return value replaced slot 0 of the caller's frame.
  EXPECT_EQ(p_current_frame[0].int_value, 70);
  EXPECT_EQ(p_param_count, 0);
  // Restores slot 0, so the main frame is unchanged for later tests.
  p_current_frame[0] = before_slot0;
}

TEST_F(Frames, NoReturnStatementGivesIntegerZero) {
  p_variant a = p_variant_from_int(5);
  p_call(add, a, a);  // p_return_slot now holds 10 somewhere
  p_variant r = p_call(no_return, a);
  // The 10 left by the add call is not reused: with no return statement the result is integer 0
  // with text "0".
  EXPECT_EQ(r.type, p_type_int);
  EXPECT_EQ(r.int_value, 0);
  EXPECT_EQ(bytes(r.text), "0");
  r = p_call(no_return);
  EXPECT_EQ(r.int_value, 0);
}

TEST_F(Frames, ReadersTakeTheStoredFormsUnchanged) {
  struct Case { p_variant arg; int32_t i; double d; std::string text; };
  // The float -2.5 reads as -2 as an integer, and a text reads as 0 for both numbers even when it
  // holds digits.
  const Case cases[] = {
      {p_variant_from_int(5), 5, 5.0, "5|"},
      {p_variant_from_float(-2.5), -2, -2.5, "-2.500000|"},
      {p_variant_from_cstr("12"), 0, 0.0, "12|"},
  };
  for (const Case& c : cases) {
    p_variant r = p_call(readers, c.arg);
    EXPECT_EQ(r.int_value, c.i);
    EXPECT_EQ(r.float_value, c.d);
    EXPECT_EQ(bytes(r.text), c.text);
  }
}

TEST_F(Frames, ArgumentsKeepEveryField) {
  p_variant a = p_variant_from_int(3);
  // Values no constructor sets, to show the frame slot keeps them.
  a.ref = 777;
  a.reserved = 9;
  p_call(no_return, a);
  const p_variant& slot = p_frame_store()[P_FRAME_SLOTS + 1];
  EXPECT_EQ(slot.ref, 777);
  EXPECT_EQ(slot.reserved, 9);
}

TEST_F(Frames, CallsDeeperThanTheStoreKeepTheirCallersArguments) {
  // Depths below, at and past the 255 nested calls that fill the store.
  for (int depth : {10, 254, 255, 256, 300, 700}) {
    broken_levels.clear();
    p_variant first = p_variant_from_int(1), limit = p_variant_from_int(depth), text = p_variant_from_cstr("level1");
    p_variant r = p_call(nest, first, limit, text);
    EXPECT_EQ(r.int_value, 1) << depth;
    EXPECT_TRUE(broken_levels.empty()) << depth << " levels nested, first broken: " << broken_levels.front();
    EXPECT_EQ(p_frame_depth, start_depth);
  }
}

TEST_F(Frames, FullStoreTakesAFrameOfItsOwnAndGivesItBack) {
  // Fill the store by hand, as 255 nested calls would.
  while (p_frame_depth < P_FRAME_STORE) p_enter_proc_args();
  p_variant* top = p_current_frame;
  EXPECT_EQ(top, p_frame_store() + (P_FRAME_STORE - 1) * P_FRAME_SLOTS);
  top[1] = p_variant_from_int(111);
  // One more entry takes a frame outside the store instead of reusing the top one.
  p_enter_proc_args();
  EXPECT_NE(p_current_frame, top);
  p_current_frame[1] = p_variant_from_int(222);
  EXPECT_EQ(top[1].int_value, 111);  // the caller's argument is intact
  p_leave_proc();
  EXPECT_EQ(p_current_frame, top);
  while (p_frame_depth > start_depth) p_leave_proc();
}

TEST_F(Frames, LeavingWithNoEntryGoesBackToFrameZero) {
  // Every entry of the earlier tests has been left: the flags are empty.
  p_leave_proc();
  EXPECT_EQ(p_current_frame, p_frame_store());
  EXPECT_EQ(p_frame_depth, start_depth);
}

TEST_F(Frames, AreaParameterGivesAnObjectsMemberBytes) {
  p_declare_structs("rec;d1,l2;", 1);
  p_object_base* object = new p_object<0>();
  // The cell number is what an area variable holds.
  const int32_t cell = p_register_object(object);
  p_variant passed = p_variant_from_area(cell);  // the form in which an area variable is passed
  EXPECT_EQ(passed.ref, cell);
  p_call(area_reader, passed);
  // With the matching reference word p_param_area gives the address of the object's bytes.
  EXPECT_EQ(seen_area, reinterpret_cast<intptr_t>(object->data()));
  // The same number without the matching reference word is a plain integer.
  p_variant plain = p_variant_from_int(cell);
  p_call(area_reader, plain);
  EXPECT_EQ(seen_area, cell);
  p_variant card = p_variant_from_int(12);
  // ref equal to the value 12, with no object registered under 12: the plain number comes back.
  card.ref = 12;
  p_call(area_reader, card);
  EXPECT_EQ(seen_area, 12);
  p_area_cell variable = cell;
  // Disposing through a copy of the cell frees the object; the struct tables are freed after it.
  p_area_dispose(&variable);
  p_free_struct_tables();
}

TEST_F(Frames, PendingResultIsDestroyedByTheNextReturn) {
  // The next return destroys the pending result.
  p_set_pending_result(new p_variant(p_variant_from_int(1)));
  EXPECT_TRUE(p_pending_result_set());
  p_variant a = p_variant_from_int(1);
  p_call(add, a, a);
  EXPECT_FALSE(p_pending_result_set());
  p_push_temp_value(p_variant_from_cstr("temp"));
  // A stop with a value on the temp stack, then a restart: no pending result remains.
  p_frames_runtime_stop();
  p_frames_runtime_start();
  EXPECT_FALSE(p_pending_result_set());
}

// --- value stacks and loops --------------------------------------------------------------------

TEST(ValueStacks, PopOfAnEmptyStackLeavesTheVariable) {
  int32_t v = 17;
  // Each pop on an empty stack leaves the variable as it was.
  p_pop_int(&v);
  EXPECT_EQ(v, 17);
  p_pop_long(&v);
  EXPECT_EQ(v, 17);
  double d = 1.5;
  p_pop_double(&d);
  EXPECT_EQ(d, 1.5);
  p_string s("keep");
  p_pop_string(&s);
  EXPECT_EQ(bytes(s), "keep");
}

TEST(ValueStacks, LastInFirstOutAndSeparateStacks) {
  // Ints and longs use separate stacks: the int 3 is popped between the longs, which come back 2
  // and then 1.
  p_push_long(1);
  p_push_long(2);
  p_push_int(3);
  int32_t v = 0;
  p_pop_long(&v);
  EXPECT_EQ(v, 2);
  p_pop_int(&v);
  EXPECT_EQ(v, 3);
  p_pop_long(&v);
  EXPECT_EQ(v, 1);
  p_push_string(p_string("x"));
  p_push_double(2.5);
  p_string s;
  double d = 0;
  p_pop_string(&s);
  p_pop_double(&d);
  EXPECT_EQ(bytes(s), "x");
  EXPECT_EQ(d, 2.5);
}

TEST(Loops, EndBelowStartRunsNoPassAndRestoresRegisters) {
  // Values set beforehand, so the checks below show p_loop_begin saved them and p_loop_end
  // restored them.
  p_loop_counter = 5;
  p_loop_limit = 9;
  p_loop_aux = 3;
  p_loop_outer = 1;
  int passes = 0;
  // Start 10 is above end 2, so p_loop_running is false at once.
  for (p_loop_begin(10, 2); p_loop_running(); p_loop_next()) ++passes;
  p_loop_end();
  EXPECT_EQ(passes, 0);
  EXPECT_EQ(p_loop_counter, 5);
  EXPECT_EQ(p_loop_limit, 9);
  EXPECT_EQ(p_loop_aux, 3);
  EXPECT_EQ(p_loop_outer, 1);
}

TEST(Loops, NestedLoopSeesOuterCounterAndRestoresIt) {
  std::vector<std::pair<int, int>> seen;
  int inner_passes = 0;
  // While the inner loop runs, p_loop_outer holds the outer counter; after its end the counter and
  // limit are back at the outer values.
  for (p_loop_begin(1, 3); p_loop_running(); p_loop_next()) {
    const int outer = p_loop_counter;
    for (p_loop_begin(0, 1); p_loop_running(); p_loop_next()) {
      EXPECT_EQ(p_loop_outer, outer);
      seen.push_back({outer, p_loop_counter});
      ++inner_passes;
    }
    p_loop_end();
    EXPECT_EQ(p_loop_counter, outer);
    EXPECT_EQ(p_loop_limit, 3);
  }
  p_loop_end();
  // Three outer passes times two inner passes (0 and 1) make 6.
  EXPECT_EQ(inner_passes, 6);
  EXPECT_EQ(seen.front(), std::make_pair(1, 0));
  EXPECT_EQ(seen.back(), std::make_pair(3, 1));
}

TEST(Loops, SignedComparison) {
  int passes = 0;
  // -2, -1, 0 and 1 are four passes, which needs a signed comparison of counter and limit.
  for (p_loop_begin(-2, 1); p_loop_running(); p_loop_next()) ++passes;
  p_loop_end();
  EXPECT_EQ(passes, 4);
}

}  // namespace
