// value_stacks: the four value stacks and the loop registers with which FOR loops save and
// restore the enclosing loop's counter and limit.
#include <vector>

#include "core/frames.h"

namespace {

template <class T>
std::vector<T>& stack() {
  static std::vector<T> values;
  return values;
}
// The long and int stacks hold the same type but are separate stacks.
std::vector<int32_t>& long_stack() { return stack<int32_t>(); }
std::vector<int32_t>& int_stack() {
  static std::vector<int32_t> values;
  return values;
}

template <class T>
void pop_into(std::vector<T>& values, T* variable) {
  if (values.empty()) return;
  *variable = values.back();
  values.pop_back();
}

}  // namespace

int32_t p_loop_counter = 0;
int32_t p_loop_limit = 0;
int32_t p_loop_aux = 0;
int32_t p_loop_outer = 0;

void p_push_long(int32_t v) { long_stack().push_back(v); }
void p_pop_long(int32_t* variable) { pop_into(long_stack(), variable); }
void p_push_int(int32_t v) { int_stack().push_back(v); }
void p_pop_int(int32_t* variable) { pop_into(int_stack(), variable); }
void p_push_string(const p_string& s) { stack<p_string>().push_back(s); }
void p_pop_string(p_string* variable) { pop_into(stack<p_string>(), variable); }
void p_push_double(double v) { stack<double>().push_back(v); }
void p_pop_double(double* variable) { pop_into(stack<double>(), variable); }

void p_loop_begin(int32_t start, int32_t end) {
  p_push_long(p_loop_counter);
  p_push_int(p_loop_aux);
  p_push_long(p_loop_limit);
  p_push_long(p_loop_outer);
  p_loop_outer = p_loop_counter;
  p_loop_counter = start;
  p_loop_limit = end;
}

void p_loop_end() {
  p_pop_long(&p_loop_outer);
  p_pop_long(&p_loop_limit);
  p_pop_int(&p_loop_aux);
  p_pop_long(&p_loop_counter);
}
