// user_messages: message numbers the program registers so that the window procedures queue
// them for it, the values returned for them, and the queue of 16-byte records; the queue of
// pending notifications.
#include <windows.h>

#include <deque>
#include <map>
#include <set>
#include <vector>

#include "host/host_state.h"
#include "host/request_work.h"

namespace {

// Message numbers the program has registered.
std::set<UINT>& registered() {
  static std::set<UINT> set;
  return set;
}
// The value set for each registered message.
std::map<UINT, LRESULT>& results() {
  static std::map<UINT, LRESULT> map;
  return map;
}
// Owns records made with new; each one is freed when fetched or cleared.
std::deque<p_user_message_record*>& queue() {
  static std::deque<p_user_message_record*> q;
  return q;
}
// 1 while the queue holds records, 0 once it is empty.
volatile LONG g_pending = 0;

// The notification queue: three values per notification (source, code, window), at most six.
constexpr size_t P_NOTIFY_VALUES = 6;
std::vector<LONG>& notifications() {
  static std::vector<LONG> list;
  return list;
}
LONG g_notify_enabled = 0;  // no code of this system enables it

}  // namespace

// A positive n registers n, a negative n unregisters -n, and 0 clears all; the count is returned.
// Registering the same number twice still counts it once.
LRESULT p_serve_user_messages(intptr_t n) {
  if (n == 0)
    registered().clear();
  else if (n > 0)
    registered().insert(static_cast<UINT>(n));
  else
    registered().erase(static_cast<UINT>(-n));
  return static_cast<LRESULT>(registered().size());
}

bool p_user_message_registered(UINT message) { return registered().count(message) != 0; }

// Copies the oldest record into the caller's buffer, frees it and returns 1. An empty queue
// returns 0 and leaves the buffer alone.
LRESULT p_serve_user_message_fetch(p_user_message_record* buffer) {
  auto& q = queue();
  if (q.empty()) return 0;
  p_user_message_record* oldest = q.front();
  q.pop_front();
  *buffer = *oldest;
  delete oldest;
  InterlockedExchange(&g_pending, q.empty() ? 0 : 1);
  return 1;
}

// Only a registered message accepts a result; ok reports which case applied.
LRESULT p_serve_user_message_result(p_user_result_request* r) {
  if (!p_user_message_registered(r->message)) {
    r->ok = 0;
    return 0;
  }
  results()[r->message] = r->value;
  r->ok = 1;
  return 1;
}

void p_queue_user_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  queue().push_back(new p_user_message_record{window, message, wparam, lparam});
  InterlockedExchange(&g_pending, 1);
}

// A message without a stored result yields its own number.
LRESULT p_user_message_result(UINT message) {
  auto found = results().find(message);
  return found == results().end() ? static_cast<LRESULT>(message) : found->second;
}

void p_user_messages_clear() {
  registered().clear();
  results().clear();
  for (p_user_message_record* r : queue()) delete r;
  queue().clear();
  InterlockedExchange(&g_pending, 0);
}

// Holds at most six values, so two notifications; later ones are dropped until the queue is
// erased. The lock keeps readers from seeing half a notification.
void p_queue_notify(HWND window, const NMHDR* header) {
  if (!g_notify_enabled || !header) return;
  EnterCriticalSection(&g_host.notify_lock);
  auto& list = notifications();
  if (list.size() < P_NOTIFY_VALUES) {
    list.push_back(p_handle_cell(header->hwndFrom));
    list.push_back(static_cast<LONG>(header->code));
    list.push_back(p_handle_cell(window));
  }
  LeaveCriticalSection(&g_host.notify_lock);
}

void p_notify_queue_enable(bool on) { InterlockedExchange(&g_notify_enabled, on ? 1 : 0); }

std::vector<LONG> p_notify_queue_values() {
  EnterCriticalSection(&g_host.notify_lock);
  // The copy is taken under the lock, so the caller reads it without holding the lock.
  std::vector<LONG> copy = notifications();
  LeaveCriticalSection(&g_host.notify_lock);
  return copy;
}

void p_notify_queue_erase() { notifications().clear(); }
