// Tests of Set: names without regard to case in table order, the old value in its form, what
// storing each variable does (fast mode posts, charset mapping, sqldel, logfile header ...),
// and error 262 for an unknown name.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/dll_call.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/random.h"
#include "core/strbuiltins.h"
#include "core/sysvars.h"

namespace {

std::string T(const p_string& s) { return std::string(s.buffer, static_cast<size_t>(s.length)); }

// Each code passed to the post hook is recorded in order, and each drawing-target reset is
// counted. SetUp clears both.
std::vector<uint32_t> posted;
void record_post(uint32_t code) { posted.push_back(code); }
int pdc_resets = 0;
void record_pdc_reset() { ++pdc_resets; }

// Shorthands for building the integer, floating and text variants that Set takes.
p_variant I(int32_t v) { return p_variant_from_int(v); }
p_variant F(double x) { return p_variant_from_float(x); }
p_variant X(const char* s) { return p_variant_from_cstr(s); }

class SysVars : public ::testing::Test {
 protected:
  // Reset gives the start values the tests compare old values against. Decimals 6 and width 0 are
  // set on top of it, and the recording hooks are installed.
  void SetUp() override {
    p_sysvars_reset();
    p_set_errorlevel(-1);
    p_last_error_code();
    p_set_numwidth(0);
    p_set_decimals(6);
    posted.clear();
    pdc_resets = 0;
    const p_sysvar_hooks hooks = {record_post, record_pdc_reset};
    p_set_sysvar_hooks(&hooks);
  }
  void TearDown() override {
    p_set_sysvar_hooks(nullptr);
    p_sysvars_reset();
  }
};

// The old value comes back as an integer variant that also carries its text form, "6" here.
TEST_F(SysVars, NamesAreComparedWithoutRegardToCase) {
  p_variant old = p_set("DECIMALS", I(2));
  EXPECT_EQ(old.type, p_type_int);
  EXPECT_EQ(old.int_value, 6);
  EXPECT_EQ(T(old.text), "6");
  old = p_set("decimals", I(2));
  EXPECT_EQ(old.int_value, 2);
  old = p_set("DeCiMaLs", I(4));
  EXPECT_EQ(old.int_value, 2);
  EXPECT_EQ(p_get_decimals(), 4);
}

// Set stores the value straight into each cell and returns the previous one; negative values are
// stored unchanged. The table's third column holds the values after reset, for example filemode 2,
// printres 10 and ogldepth 100.
TEST_F(SysVars, PlainIntegerCellsStoreAndGiveTheOldValue) {
  struct { const char* name; int32_t* cell; int32_t start; } cases[] = {
      {"winproc", &p_sysvars.winproc, 0},         {"pdc", &p_sysvars.pdc, 0},
      {"sqlwidth", &p_sysvars.sqlwidth, 0},       {"sqlcolwidth", &p_sysvars.sqlcolwidth, 0},
      {"sqldbc", &p_sysvars.sqldbc, 0},           {"truecolor", &p_sysvars.truecolor, 0},
      {"dbmemowidth", &p_sysvars.dbmemowidth, 0}, {"debugmode", &p_sysvars.debugmode, 0},
      {"strwidth", &p_sysvars.strwidth, 0},       {"filemode", &p_sysvars.filemode, 2},
      {"printres", &p_sysvars.printres, 10},      {"ogldepth", &p_sysvars.ogldepth, 100},
      {"picbackcol", &p_sysvars.picbackcol, 0xFFFFFF}, {"orientation", &p_sysvars.orientation, 0},
      {"subclassmode", &p_sysvars.subclassmode, 0},
  };
  for (const auto& c : cases) {
    p_variant old = p_set(c.name, I(77));
    EXPECT_EQ(old.type, p_type_int) << c.name;
    EXPECT_EQ(old.int_value, c.start) << c.name;
    EXPECT_EQ(*c.cell, 77) << c.name;
    EXPECT_EQ(p_set(c.name, I(-5)).int_value, 77) << c.name;
    EXPECT_EQ(*c.cell, -5) << c.name;
  }
}

TEST_F(SysVars, SettingsOfOtherModules) {
  EXPECT_EQ(p_set("numwidth", I(3)).int_value, 0);
  // The old value is built with the settings from before the call.
  EXPECT_EQ(T(p_set("numwidth", I(0)).text), "  3");
  EXPECT_EQ(p_set("regex", I(1)).int_value, 0);
  EXPECT_EQ(p_get_regex(), 1);
  EXPECT_EQ(p_set("regex", I(0)).int_value, 1);
  EXPECT_EQ(p_set("onerror", I(5)).int_value, 0);
  // Any nonzero onerror value is stored as 1.
  EXPECT_EQ(p_onerror(), 1);
  EXPECT_EQ(p_set("onerror", I(0)).int_value, 1);
  EXPECT_EQ(p_onerror(), 0);
  // The old value -1 is the level set in SetUp; the next line puts it back after the test.
  EXPECT_EQ(p_set("errorlevel", I(3)).int_value, -1);
  EXPECT_EQ(p_errorlevel(), 3);
  p_set_errorlevel(-1);
}

// Set returns 0 for randseed whatever was stored before. It keeps the seed in p_randseed and
// reseeds the generator, so the next number is fixed by 4357.
TEST_F(SysVars, RandseedSeedsAndGivesZero) {
  p_variant old = p_set("randseed", I(4357));
  EXPECT_EQ(old.type, p_type_int);
  EXPECT_EQ(old.int_value, 0);
  EXPECT_EQ(p_randseed, 4357);
  EXPECT_EQ(p_mt_next(), 2867219139u);
  EXPECT_EQ(p_set("randseed", I(9)).int_value, 0);
}

// Posts happen only when the value changes: the second 1 posts nothing. Switching off posts
// pump-end and then leave, in that order.
TEST_F(SysVars, FastModePostsOnChangesOnly) {
  EXPECT_EQ(p_set("fastmode", I(1)).int_value, 0);
  EXPECT_EQ(p_set("fastmode", I(1)).int_value, 1);
  EXPECT_EQ(posted, (std::vector<uint32_t>{P_REQ_FAST_ENTER}));
  posted.clear();
  EXPECT_EQ(p_set("fastmode", I(0)).int_value, 1);
  EXPECT_EQ(posted, (std::vector<uint32_t>{P_REQ_FAST_PUMP_END, P_REQ_FAST_LEAVE}));
  EXPECT_EQ(p_get_fastmode(), 0);
}

// Once the module's hooks are installed, errorlevel -2 is not stored as a level but switches fast
// mode on. Setting the current level again switches it off, and the posted codes match those of
// the fastmode variable.
TEST_F(SysVars, ErrorlevelMinusTwoSwitchesFastModeThroughThisModule) {
  p_sysvars_install_hooks();  // as the runtime start does
  p_set("errorlevel", I(1));
  p_set("errorlevel", I(-2));  // fast mode on, errorlevel kept
  EXPECT_EQ(p_errorlevel(), 1);
  EXPECT_EQ(p_get_fastmode(), 1);
  p_set("errorlevel", I(1));   // the current level again: fast mode off
  EXPECT_EQ(p_get_fastmode(), 0);
  EXPECT_EQ(posted, (std::vector<uint32_t>{P_REQ_FAST_ENTER, P_REQ_FAST_PUMP_END, P_REQ_FAST_LEAVE}));
  p_set_errorlevel(-1);
}

TEST_F(SysVars, FastModeWithoutHostHooksOnlyStores) {
  p_set_sysvar_hooks(nullptr);
  EXPECT_EQ(p_set("fastmode", I(1)).int_value, 0);
  EXPECT_EQ(p_set("fastmode", I(0)).int_value, 1);
  EXPECT_TRUE(posted.empty());
}

// Messagemode starts at 1 and autopaint at 2. p_exchange_autopaint stores its argument and returns
// the previous value, and Set sees the exchanged value.
TEST_F(SysVars, InterlockedCells) {
  EXPECT_EQ(p_set("messagemode", I(0)).int_value, 1);
  EXPECT_EQ(p_get_messagemode(), 0);
  EXPECT_EQ(p_set("autopaint", I(0)).int_value, 2);
  EXPECT_EQ(p_get_autopaint(), 0);
  EXPECT_EQ(p_exchange_autopaint(1), 0);
  EXPECT_EQ(p_set("autopaint", I(2)).int_value, 1);
}

// The reset hook runs only when pdc becomes 0; a nonzero value is just stored.
TEST_F(SysVars, PdcZeroResetsTheDrawingTarget) {
  p_set("pdc", I(1234));
  EXPECT_EQ(pdc_resets, 0);
  EXPECT_EQ(p_set("pdc", I(0)).int_value, 1234);
  EXPECT_EQ(pdc_resets, 1);
}

// Given -1 is stored as 1 and given 1 as 255, and other values as given. The old value is mapped
// back, so Set returns the value originally given.
TEST_F(SysVars, CharsetIsMapped) {
  struct { int32_t given; int32_t stored; } cases[] = {{-1, 1}, {0, 0}, {1, 255}, {2, 2}, {77, 77}};
  for (const auto& c : cases) {
    p_set("charset", I(c.given));
    EXPECT_EQ(p_sysvars.charset, c.stored) << c.given;
    EXPECT_EQ(p_set("charset", I(c.given)).int_value, c.given) << c.given;
  }
  p_sysvars_reset();
  EXPECT_EQ(p_set("charset", I(0)).int_value, -1);  // the start code 1 reads as -1
}

// The start value is -1.0, and an integer argument is stored converted, 2 becoming 2.0.
TEST_F(SysVars, Oglw2hIsFloating) {
  p_variant old = p_set("oglw2h", F(1.5));
  EXPECT_EQ(old.type, p_type_float);
  EXPECT_EQ(old.float_value, -1.0);
  EXPECT_EQ(p_sysvars.oglw2h, 1.5);
  EXPECT_EQ(p_set("oglw2h", I(2)).float_value, 1.5);
  EXPECT_EQ(p_sysvars.oglw2h, 2.0);
}

// Set returns an empty variant for callconv. "CDECL" and "cdecl" both select the cdecl callers,
// while "stdcall" and any other text select p_call_proc.
TEST_F(SysVars, CallconvSelectsTheCallersAndGivesTheEmptyValue) {
  p_variant old = p_set("callconv", X("CDECL"));
  EXPECT_EQ(old.type, p_type_none);
  EXPECT_EQ(p_sysvars.callconv_cdecl, 1);
  EXPECT_EQ(p_dll_callers.call_proc, &p_call_proc_cdecl);
  p_set("callconv", X("stdcall"));
  EXPECT_EQ(p_sysvars.callconv_cdecl, 0);
  EXPECT_EQ(p_dll_callers.call_proc, &p_call_proc);
  p_set("callconv", X("cdecl"));
  p_set("callconv", X("anything"));
  EXPECT_EQ(p_dll_callers.call_proc, &p_call_proc);
}

// An empty sqldel leaves the old delimiter in place. From ",abc", the first byte becomes the
// delimiter and "abc" the rest. Sqlnull, unlike sqldel, can be set back to empty. Listdel starts
// as "|" and keeps text only up to the first NUL.
TEST_F(SysVars, TextCells) {
  EXPECT_EQ(p_set("sqldel", X("")).type, p_type_string);
  EXPECT_EQ(T(p_sqldel()), "");
  p_set("sqldel", X(";"));
  EXPECT_EQ(T(p_sqldel()), ";");
  p_set("sqldel", X(""));  // changes nothing
  EXPECT_EQ(T(p_sqldel()), ";");
  EXPECT_EQ(T(p_set("sqldel", X(",abc")).text), ";");
  EXPECT_EQ(T(p_sqldel()), ",");
  EXPECT_EQ(T(p_sqldel_rest()), "abc");
  EXPECT_EQ(T(p_set("sqlnull", X("NULL")).text), "");
  EXPECT_EQ(T(p_set("sqlnull", X("")).text), "NULL");
  EXPECT_EQ(T(p_set("sqlfile", X("f.sql")).text), "");
  EXPECT_EQ(T(p_sqlfile()), "f.sql");
  EXPECT_EQ(T(p_set("listdel", X(";")).text), "|");
  p_set("listdel", p_variant_from_text(p_string("a\0b", 3)));
  EXPECT_EQ(T(p_listdel()), "a");  // up to the first NUL
}

TEST_F(SysVars, LogfileStoresThePathAndWritesTheHeader) {
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  const std::string log = std::string(dir) + "zelmora_sysvars_test.log";
  DeleteFileA(log.c_str());
  // Setting a path returns the previous empty path, and setting it empty afterwards returns the
  // path; the header is read only after that.
  EXPECT_EQ(T(p_set("logfile", X(log.c_str())).text), "");
  EXPECT_EQ(T(p_logfile()), log);
  EXPECT_EQ(T(p_set("logfile", X("")).text), log);
  std::ifstream in(log, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  in.close();
  DeleteFileA(log.c_str());
  const std::string text = content.str();
  const std::string rule(53, '-');
  // The file must at least hold the opening blank line (3 bytes) and the first rule with its line
  // end (53 + 2).
  ASSERT_GE(text.size(), 3 + 53 + 2u);
  EXPECT_EQ(text.substr(0, 3), " \r\n");
  EXPECT_EQ(text.substr(3, 55), rule + "\r\n");
  EXPECT_NE(text.find(", der "), std::string::npos);
  EXPECT_NE(text.find(" - "), std::string::npos);
  // The last 57 bytes are a line end, a 53-dash rule and another line end: 2 + 53 + 2.
  EXPECT_EQ(text.substr(text.size() - 57), "\r\n" + rule + "\r\n");
}

// The whole cell struct is compared bytewise to show that an unknown name changes no cell. The
// detail is the name in upper case, and the result is an empty string variant. Only exact names
// match, so both a prefix and a longer name raise 262.
TEST_F(SysVars, UnknownNameRaises262WithTheNameInUpperCase) {
  const int32_t decimals = p_get_decimals();
  const p_sysvar_cells before = p_sysvars;
  p_variant result = p_set("noSuchSwitch", I(1));
  EXPECT_EQ(std::memcmp(&before, &p_sysvars, sizeof before), 0);
  EXPECT_EQ(p_last_error_code(), 262);
  EXPECT_EQ(T(p_error_detail()), "NOSUCHSWITCH");
  EXPECT_EQ(result.type, p_type_string);
  EXPECT_EQ(T(result.text), "");
  EXPECT_EQ(p_get_decimals(), decimals);
  p_set("decimal", I(1));  // a prefix of a name is no name
  EXPECT_EQ(p_last_error_code(), 262);
  p_set("decimalsx", I(1));
  EXPECT_EQ(p_last_error_code(), 262);
}

TEST_F(SysVars, SetTakesItsArgumentsIntoTheArgumentBlock) {
  p_variant result;
  const p_string name("truecolor");
  p_variant one = I(1), two = I(2);
  // The arguments are the result slot, the name, the argument count and the values. The first
  // value goes into the cell, and all values are kept in the argument block from index 1.
  Set(&result, &name, 2, &one, &two);
  EXPECT_EQ(p_sysvars.truecolor, 1);
  EXPECT_EQ(p_set_args()[1].int_value, 1);
  EXPECT_EQ(p_set_args()[2].int_value, 2);
  EXPECT_EQ(result.int_value, 0);
  p_set_truecolor(0);
  EXPECT_EQ(p_sysvars.truecolor, 0);
}

TEST_F(SysVars, EveryNameIsKnownInTableOrder) {
  const char* expected[] = {
      "winproc", "errorlevel", "fastmode", "messagemode", "randseed", "pdc", "sqlwidth",
      "sqlcolwidth", "sqldbc", "truecolor", "autopaint", "dbmemowidth", "debugmode", "onerror",
      "decimals", "numwidth", "strwidth", "filemode", "sqldel", "sqlnull", "sqlfile", "logfile",
      "listdel", "regex", "printres", "charset", "ogldepth", "oglw2h", "callconv", "picbackcol",
      "orientation", "subclassmode"};
  int i = 0;
  // p_sysvar_name returns null past the last entry. The assert stops the loop before it could read
  // past the 32 expected names.
  for (; p_sysvar_name(i); ++i) {
    ASSERT_LT(i, 32);
    EXPECT_STREQ(p_sysvar_name(i), expected[i]);
  }
  EXPECT_EQ(i, 32);
}

}  // namespace
