// DLL calls by name without the host: the thunks with 0, 3 and 32 arguments in both conventions
// (results and argument order), the name map (lower-cased keys, aliases, rebinding, unknown keys,
// functions of the program bound under an alias),
// missing DLLs and functions (errors 247, 248, result -1), and which callers free a DLL they loaded.
#include "core/dll_call.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "core/errors.h"
#include "support/calling_conventions.h"

namespace {

// Each test function overwrites this, so a call that never reached its target leaves the {-1}
// planted before it.
std::vector<int32_t> seen;  // the arguments the last test function received, in parameter order

// Two of each arity, one callee-cleans and one caller-cleans. The results depend on argument
// order: std3(5, 8, 11) gives 591 and cdecl3 gives -14.
int32_t CALLEE_CLEANS std0() { seen.clear(); return 4711; }
int32_t CALLER_CLEANS cdecl0() { seen.clear(); return 4712; }
int32_t CALLEE_CLEANS std3(int32_t a, int32_t b, int32_t c) { seen = {a, b, c}; return a * 100 + b * 10 + c; }
int32_t CALLER_CLEANS cdecl3(int32_t a, int32_t b, int32_t c) { seen = {a, b, c}; return a - b - c; }

// With the arguments 5, 8, … 98, a31 - a0 is 93 (31 * 3); swapping the ends would flip its sign.
int32_t CALLEE_CLEANS std32(P32) { seen = {A32}; return a31 - a0; }
int32_t CALLER_CLEANS cdecl32(P32) { seen = {A32}; return a0 - a31; }

uintptr_t addr(const void* f) { return reinterpret_cast<uintptr_t>(f); }

// Distinct, evenly spaced values, so any reordering or loss is caught; for example, sequence(3, 5)
// is {5, 8, 11}.
std::vector<int32_t> sequence(int n, int32_t start) {
  std::vector<int32_t> v;
  for (int i = 0; i < n; ++i) v.push_back(start + i * 3);
  return v;
}

// Errors are recorded, not shown; the raiser goes on.
std::vector<std::string> boxes;
// Returning IDOK lets the raiser continue, and no_end ends nothing, so a test keeps running after
// an error and can inspect the recorded caption.
int record_box(const char*, const char* caption, int) { boxes.push_back(caption); return IDOK; }
void no_end(int) {}

struct DllCalls : ::testing::Test {
  void SetUp() override {
    static const p_error_host host = {record_box, no_end, nullptr, nullptr};
    p_set_error_host(&host);
    p_set_errorlevel(1);
    boxes.clear();
    p_last_error_code();
  }
  // Removing the host keeps later tests from recording into this test's boxes.
  void TearDown() override { p_set_error_host(nullptr); }
};

struct thunk_case {
  const char* what;
  const void* f;
  bool cdecl_call;
  int n;
  int32_t expected;
};

TEST_F(DllCalls, ThunksPassArgumentsInOrderAndReturnTheResult) {
  const thunk_case cases[] = {
      {"stdcall 0", reinterpret_cast<const void*>(std0), false, 0, 4711},
      {"cdecl 0", reinterpret_cast<const void*>(cdecl0), true, 0, 4712},
      {"stdcall 3", reinterpret_cast<const void*>(std3), false, 3, 5 * 100 + 8 * 10 + 11},
      {"cdecl 3", reinterpret_cast<const void*>(cdecl3), true, 3, 5 - 8 - 11},
      {"stdcall 32", reinterpret_cast<const void*>(std32), false, 32, 31 * 3},
      {"cdecl 32", reinterpret_cast<const void*>(cdecl32), true, 32, -31 * 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int32_t> args = sequence(c.n, 5);
    seen = {-1};
    // Both the marshalled thunk and the direct caller of the matching convention must give the
    // same result and argument order.
    int32_t (*thunk)(uintptr_t, int, const int32_t*) = c.cdecl_call ? p_call_proc_cdecl : p_call_proc;
    EXPECT_EQ(thunk(addr(c.f), c.n, args.data()), c.expected);
    EXPECT_EQ(seen, args);
    int32_t (*direct)(uintptr_t, int, const int32_t*) = c.cdecl_call ? p_call_proc_cdecl_direct : p_call_proc_direct;
    seen = {-1};
    EXPECT_EQ(direct(addr(c.f), c.n, args.data()), c.expected);
    EXPECT_EQ(seen, args);
  }
}

// The minimum, maximum and -1 must arrive unchanged, with no sign or width change on the way.
TEST_F(DllCalls, NegativeArgumentsKeepTheirValue) {
  int32_t args[3] = {-1, INT32_MIN, INT32_MAX};
  p_call_proc(addr(reinterpret_cast<const void*>(std3)), 3, args);
  EXPECT_EQ(seen, std::vector<int32_t>({-1, INT32_MIN, INT32_MAX}));
}

TEST_F(DllCalls, NullAddressCallsNothing) {
  EXPECT_EQ(p_call_proc(0, 0, nullptr), -1);
  EXPECT_EQ(p_call_proc_cdecl_direct(0, 0, nullptr), -1);
}

// Binding stores the key lower-cased, falling back to the function name when the alias is empty,
// while lookup is exact. So "GetTickCount" fails with error 101 and a box naming it, and "Both"
// and "BOTH" fall on one key, the later binding replacing the earlier.
TEST_F(DllCalls, BindingLowerCasesTheKeyAndAliasesReplace) {
  uintptr_t kernel = p_load_library(p_string("KERNEL32.DLL"));
  ASSERT_NE(kernel, 0u);
  uintptr_t tick = p_import_function(kernel, p_string("GetTickCount"), p_string(""));
  EXPECT_EQ(tick, reinterpret_cast<uintptr_t>(GetProcAddress(reinterpret_cast<HMODULE>(kernel), "GetTickCount")));
  EXPECT_EQ(p_find_import("gettickcount"), tick);

  EXPECT_EQ(p_find_import("GetTickCount"), 0u);  // keys are looked up unchanged
  EXPECT_EQ(p_last_error_code(), 101);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], std::string("Funktion unbekannt: GetTickCount"));

  p_import_function(kernel, p_string("GetTickCount"), p_string("Both"));
  uintptr_t sleep = p_import_function(kernel, p_string("Sleep"), p_string("BOTH"));
  EXPECT_EQ(p_find_import("both"), sleep);

  int32_t ms = 0;
  // Sleep returns nothing, and the thunk gives 0 here.
  EXPECT_EQ(p_dll_callers.call_proc(p_find_import("both"), 1, &ms), 0);  // Sleep(0) returns nothing useful
}

// A program function bound by address returns that address and is reached through the callers
// table and the direct caller alike: 1*100 + 2*10 + 3 = 123.
TEST_F(DllCalls, AFunctionOfTheProgramBoundUnderAnAliasIsCalledLikeAnExport) {
  const void* button = reinterpret_cast<const void*>(&std3);
  EXPECT_EQ(p_import_address(p_string("FakeButton"), button), addr(button));
  const int32_t args[3] = {1, 2, 3};
  EXPECT_EQ(p_dll_callers.call_proc(p_find_import("fakebutton"), 3, args), 123);
  EXPECT_EQ(seen, std::vector<int32_t>({1, 2, 3}));
  EXPECT_EQ(p_call_proc_direct(p_find_import("fakebutton"), 3, args), 123);

  // A second binding under the same alias replaces the first; the other convention is reached
  // once callconv switches the callers table.
  p_import_address(p_string("fakebutton"), reinterpret_cast<const void*>(&cdecl3));
  p_dll_set_callconv(true);
  EXPECT_EQ(p_dll_callers.call_proc(p_find_import("fakebutton"), 3, args), 1 - 2 - 3);
  p_dll_set_callconv(false);

  // Binding a null address records nothing, so a later lookup fails with error 101.
  EXPECT_EQ(p_import_address(p_string("NothingBound"), nullptr), 0u);
  EXPECT_EQ(p_find_import("nothingbound"), 0u);
  EXPECT_EQ(p_last_error_code(), 101);
}

// Each route to a missing export (import, call, address query) raises 248. The call gives -1, the
// import and address query give 0, and the error detail holds the function's name.
TEST_F(DllCalls, MissingFunctionRaises248WithItsName) {
  uintptr_t kernel = p_load_library(p_string("KERNEL32.DLL"));
  EXPECT_EQ(p_import_function(kernel, p_string("DSoundInit"), p_string("")), 0u);
  EXPECT_EQ(p_last_error_code(), 248);
  EXPECT_EQ(std::string(p_error_detail().c_str()), "DSoundInit");
  EXPECT_EQ(p_call_dll(p_string("KERNEL32"), p_string("NoSuchFunction"), 0, nullptr), -1);
  EXPECT_EQ(p_last_error_code(), 248);
  EXPECT_EQ(p_proc_address(p_string("KERNEL32"), p_string("NoSuchFunction")), 0u);
  EXPECT_EQ(p_last_error_code(), 248);
}

// The error detail holds the library name as given.
TEST_F(DllCalls, DllThatDoesNotLoadRaises247AndGivesMinusOne) {
  EXPECT_EQ(p_call_dll(p_string("no_such_library.dll"), p_string("f"), 0, nullptr), -1);
  EXPECT_EQ(p_last_error_code(), 247);
  EXPECT_EQ(std::string(p_error_detail().c_str()), "no_such_library.dll");
}

// At errorlevel -1, the failed call still returns -1, but no box is raised.
TEST_F(DllCalls, SilencedErrorsReturnMinusOneWithoutABox) {
  p_set_errorlevel(-1);
  EXPECT_EQ(p_call_dll(p_string("no_such_library.dll"), p_string("f"), 0, nullptr), -1);
  EXPECT_TRUE(boxes.empty());
  p_set_errorlevel(1);
}

// The library must not be loaded beforehand, or the check on unloading would prove nothing. The
// marshalled call succeeds and then unloads it, while the direct caller leaves it loaded.
TEST_F(DllCalls, MarshalledCallersFreeWhatTheyLoadedDirectOnesKeepIt) {
  const char* dll = "msimg32.dll";  // not loaded by this test program
  ASSERT_EQ(GetModuleHandleA(dll), nullptr);
  EXPECT_EQ(p_call_dll(p_string(dll), p_string("vSetDdrawflag"), 0, nullptr) == -1, false);
  EXPECT_EQ(GetModuleHandleA(dll), nullptr);
  p_call_dll_direct(p_string(dll), p_string("vSetDdrawflag"), 0, nullptr);
  EXPECT_NE(GetModuleHandleA(dll), nullptr);
}

// The directory does not exist, yet the call reaches the already-loaded USER32, returns the screen
// width and leaves error code 0.
TEST_F(DllCalls, FullPathOfALoadedDllUsesTheLoadedOne) {
  int32_t index = SM_CXSCREEN;
  EXPECT_EQ(p_call_dll(p_string("C:\\nowhere\\USER32.dll"), p_string("GetSystemMetrics"), 1, &index),
            GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(p_last_error_code(), 0);
}

// Switching the convention replaces the entries of the callers table, and switching back restores
// the stdcall entries.
TEST_F(DllCalls, CallconvSwitchesTheCallersTable) {
  p_dll_set_callconv(true);
  EXPECT_EQ(p_dll_callers.call_proc, &p_call_proc_cdecl);
  EXPECT_EQ(p_dll_callers.call_dll_direct, &p_call_dll_cdecl_direct);
  p_dll_set_callconv(false);
  EXPECT_EQ(p_dll_callers.call_proc, &p_call_proc);
  EXPECT_EQ(p_dll_callers.call_dll, &p_call_dll);
}

}  // namespace
