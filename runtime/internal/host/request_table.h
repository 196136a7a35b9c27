// request_table: every operation code of message 0x8001 in one table: which server answers it,
// whether the posted-request server sets the request-done event after it, and its handler. The
// two servers, the issuing side and every range check read this table. Internal to runtime/host.
#pragma once

#include <windows.h>

#include "host/requests.h"

// The servers of a code: the command window (sent requests), the GUI thread's posted-request
// server, both, or neither (a code only the fast-mode loop takes).
enum p_request_servers : unsigned {
  p_served_by_none = 0,
  p_served_sent = 1,
  p_served_posted = 2,
  p_served_both = 3,
};

struct p_request_row {
  UINT code;
  unsigned servers;            // p_request_servers
  bool sets_done;              // the posted server sets the request-done event after serving it
  // The GUI thread's work: lparam is the record (or the number the code carries); sent tells
  // which server runs it. Returns what the command window returns for the code. Null: none.
  LRESULT (*handler)(LPARAM lparam, bool sent);
};

// The row of a code; null for a code outside the table.
const p_request_row* p_request_row_of(UINT code);
