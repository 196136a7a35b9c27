// The recording 3D layer: it takes the place of the real one through the backend seam, writes
// down sub-commands and by-name calls with their argument types, and gives scripted results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/errors.h"
#include "gl3d/gl_backend.h"
#include "gl3d/gl_byname.h"
#include "gl3d/gl_command.h"
#include "support/recording_gl.h"

namespace {

using lines = std::vector<std::string>;

// Short builders for the argument values the tests pass: an integer, a floating and a text
// variant.
p_variant vi(int32_t v) { return p_variant_from_int(v); }
p_variant vf(double v) { return p_variant_from_float(v); }
p_variant vs(const char* s) { return p_variant_from_cstr(s); }

// Each test runs with its own recorder in place of the real 3D layer.
class Recording : public ::testing::Test {
 protected:
  void SetUp() override {
    // With error level -1 a failing call is not shown; the tests read its number with
    // p_last_error_code and its text with p_error_detail.
    p_set_errorlevel(-1);  // errors are read back, not shown
    // Any code left from before is read and dropped, so a check on the code sees only this test's
    // calls.
    p_last_error_code();
  }
  // Constructing the recorder installs it as the backend, and its destructor puts the real layer
  // back, as RecordingInstall checks below.
  recording_gl rec;
};

// A call's line keeps the name as spelled and prints integers plain, floats with at least one
// decimal (vf(3) gives "3.0"), text in quotes and an empty variant as "none"; count matches names
// without regard to case.
TEST_F(Recording, SubCommandsInOrderWithTheirArgumentTypes) {
  p_gl("Clear");
  p_gl("Move", vi(1), vf(-2.5), vf(3));
  p_gl("Print", vi(1000), vs("Lade..."));
  p_variant none;
  p_gl("color", none);
  EXPECT_EQ(rec.lines(), (lines{"Clear()", "Move(1, -2.5, 3.0)", "Print(1000, \"Lade...\")", "color(none)"}));
  EXPECT_EQ(rec.calls()[1].origin, recorded_call::command);
  EXPECT_EQ(rec.calls()[1].args[0].kind, recorded_value::integer);
  EXPECT_EQ(rec.calls()[1].args[1].kind, recorded_value::floating);
  EXPECT_EQ(rec.calls()[2].args[1].kind, recorded_value::text);
  EXPECT_EQ(rec.calls()[2].text_arg(1), "Lade...");
  EXPECT_DOUBLE_EQ(rec.calls()[1].num_arg(1), -2.5);
  EXPECT_EQ(rec.count("move"), 1);
  EXPECT_EQ(rec.count("COLOR"), 1);
}

// The variadic entry takes a name, a count and that many argument pointers; Rotate's default
// result is 1.
TEST_F(Recording, TheVariadicEntryGoesThroughTheSameBackend) {
  const p_string name("Rotate");
  const p_variant a = vf(-20), b = vi(0), c = vi(0);
  p_variant result;
  p_gl_command(&result, &name, 3, &a, &b, &c);
  EXPECT_EQ(rec.lines(), (lines{"Rotate(-20.0, 0, 0)"}));
  EXPECT_EQ(result.int_value, 1);
}

// A resolved name gives the same address on every call, one per name; invoking it records the call
// under that name, printing hex arguments in decimal (0x0BE2 as 3042). A by-name function's
// default result is 0.
TEST_F(Recording, FunctionsByNameAreRecordedUnderTheirNames) {
  void* enable = p_gl_resolve("glEnable");
  void* blend = p_gl_resolve(p_string("glBlendFunc"));
  ASSERT_NE(enable, nullptr);
  EXPECT_NE(enable, blend);
  EXPECT_EQ(p_gl_resolve("glEnable"), enable);
  EXPECT_EQ(recording_gl::address_of("glEnable"), enable);
  p_gl_invoke(enable, vi(0x0BE2));
  p_gl_invoke(blend, vi(0x0302), vi(0x0303));
  const p_variant f = vf(0.5);
  p_variant result;
  p_gl_call(&result, p_gl_resolve("glLineWidth"), 1, &f);
  EXPECT_EQ(rec.lines(), (lines{"glEnable(3042)", "glBlendFunc(770, 771)", "glLineWidth(0.5)"}));
  EXPECT_EQ(rec.calls()[0].origin, recorded_call::function);
  EXPECT_EQ(result.int_value, 0);
}

// Addresses do not belong to a recorder: the call lands in the recorder made last, so rec records
// nothing.
TEST_F(Recording, AddressesStayTheSameAcrossRecorders) {
  void* first = p_gl_resolve("glDisable");
  {
    recording_gl other;
    EXPECT_EQ(p_gl_resolve("glDisable"), first);
    p_gl_invoke(first, vi(1));
    EXPECT_EQ(other.lines(), (lines{"glDisable(1)"}));
  }
  EXPECT_TRUE(rec.calls().empty());
}

// A name the layer cannot resolve gives a null address and error 248.
TEST_F(Recording, ResolvingANameOutsideTheLibrariesIsError248) {
  EXPECT_EQ(p_gl_resolve("Sleep"), nullptr);
  EXPECT_EQ(p_last_error_code(), 248);
}

// An unknown sub-command is still recorded; the error detail holds the name in capitals and the
// result is 0.
TEST_F(Recording, ANameTheLayerDoesNotKnowIsError263) {
  const p_variant r = p_gl("Mvoe", vi(1));
  EXPECT_EQ(p_last_error_code(), 263);
  EXPECT_STREQ(p_error_detail().c_str(), "MVOE");
  EXPECT_EQ(r.int_value, 0);
  EXPECT_EQ(rec.lines(), (lines{"Mvoe(1)"}));
}

// StartList counts up from 1, or takes its first argument when one is given; none of these
// defaults sets an error code.
TEST_F(Recording, DefaultResults) {
  EXPECT_EQ(p_gl("StartList").int_value, 1);
  EXPECT_EQ(p_gl("StartList").int_value, 2);
  EXPECT_EQ(p_gl("StartList", vi(40)).int_value, 40);
  EXPECT_EQ(p_gl("EndTest").int_value, -1);
  EXPECT_EQ(p_gl("Show").int_value, 1);
  EXPECT_EQ(p_gl("OutlineFont", vi(7), vf(0.2)).int_value, 1);
  EXPECT_EQ(p_gl("glGetError").int_value, 0);
  EXPECT_EQ(p_last_error_code(), 0);
}

// Scripts queue per name without regard to case and are used in order. The queued -1 matches
// EndTest's default, so the fourth call's -1 already comes from the default, and the second
// LoadTextureBMP gets the default 1. A text script gives a text result, and scripts also answer
// functions called by address.
TEST_F(Recording, ScriptedValuesAreTakenInOrderThenTheDefault) {
  rec.script("EndTest", {5, -1, 12});
  rec.script("loadtexturebmp", {7});
  rec.script("VtglType", {"mesh"});
  rec.script("glGetError", {0x0502});
  EXPECT_EQ(p_gl("EndTest").int_value, 5);
  EXPECT_EQ(p_gl("endtest").int_value, -1);
  EXPECT_EQ(p_gl("ENDTEST").int_value, 12);
  EXPECT_EQ(p_gl("EndTest").int_value, -1);
  EXPECT_EQ(p_gl("LoadTextureBMP", vs("a.bmp"), vi(1)).int_value, 7);
  EXPECT_EQ(p_gl("LoadTextureBMP", vs("b.bmp"), vi(1)).int_value, 1);
  EXPECT_EQ(std::string(p_gl("VtglType", vi(1)).text.c_str()), "mesh");
  EXPECT_EQ(p_gl_invoke(p_gl_resolve("glGetError")).int_value, 0x0502);
}

// The handler computes its result from the arguments: with three arguments 1.5 * 10 gives 15,
// otherwise -9. A value script and a handler for one name are used in the order they were given:
// 100, then 200.
TEST_F(Recording, AHandlerComputesResultsFromTheArguments) {
  rec.script("TestMouse", [](p_variant& result, int argc, const p_variant* const* values) {
    p_variant_set_int(result, argc == 3 ? static_cast<int32_t>(values[0]->float_value * 10) : -9);
  });
  rec.script("OutlineFont", {100});
  rec.script("OutlineFont", [](p_variant& result, int, const p_variant* const*) { p_variant_set_int(result, 200); });
  EXPECT_EQ(p_gl("TestMouse", vf(1.5), vf(0), vf(0)).int_value, 15);
  EXPECT_EQ(p_gl("TestMouse", vf(1.5)).int_value, -9);
  EXPECT_EQ(p_gl("OutlineFont", vi(3), vf(0.1)).int_value, 100);
  EXPECT_EQ(p_gl("OutlineFont", vi(3), vf(0.1)).int_value, 200);
}

// Each scripted point is x, y and the result. Only a variant that carries an integer variable's
// address gets the point written back.
TEST_F(Recording, TwoDWritesThePointBackIntoIntegerVariables) {
  rec.script_2d({{120, 45, 0.25}, {7, 8, 0.5}});
  int32_t x = -1, y = -1;
  const p_variant vx = p_variant_from_int(x, &x), vy = p_variant_from_int(y, &y);
  const p_variant r = p_gl("2d", vf(1), vf(2), vf(3), vx, vy);
  EXPECT_EQ(x, 120);
  EXPECT_EQ(y, 45);
  EXPECT_DOUBLE_EQ(r.float_value, 0.25);
  // Values that are no integer variable are left alone, as by the real layer.
  const p_variant copy = p_variant_from_int(5), text = p_variant_from_cstr("t", &x);
  p_gl("2d", vf(1), vf(2), vf(3), copy, text);
  EXPECT_EQ(x, 120);
  // The line records the arguments as they were at the call, before the write-back: x and y were
  // still -1.
  EXPECT_EQ(rec.calls()[0].str(), "2d(1.0, 2.0, 3.0, -1, -1)");
}

// Result and argument are the same variant, so the result is 33 only if the argument is read
// first.
TEST_F(Recording, StartListTakesTheFirstArgumentBeforeWritingTheResult) {
  p_variant list = vi(33);
  const p_string name("StartList");
  const p_variant* args[] = {&list};
  // Writing the result before reading the argument would overwrite the 33 with the next count
  // first.
  p_gl_command_v(&list, name, 1, args);
  EXPECT_EQ(list.int_value, 33);
}

// The recorder can be taken out and put back by hand; its destructor restores the real layer in
// either state.
TEST(RecordingInstall, TheRealLayerComesBackWhenTheRecorderEnds) {
  EXPECT_EQ(p_gl_current_backend(), p_gl_real_backend());
  {
    recording_gl rec;
    EXPECT_NE(p_gl_current_backend(), p_gl_real_backend());
    rec.uninstall();
    EXPECT_EQ(p_gl_current_backend(), p_gl_real_backend());
    rec.install();
  }
  EXPECT_EQ(p_gl_current_backend(), p_gl_real_backend());
  p_set_errorlevel(-1);
  p_last_error_code();
  // Without an OpenGL context the real layer answers EndList with error 400.
  p_gl("EndList");  // the real layer: OpenGL is not set up
  EXPECT_EQ(p_last_error_code(), 400);
}

// A backend is three function pointers, in this order: the sub-command call, resolving a name and
// the call by address.
TEST(RecordingInstall, ABackendOfTheTestsOwnReplacesTheLayer) {
  // The counter is static so the lambda can change it without a capture, which keeps it
  // convertible to a plain function pointer.
  static int commands = 0;
  static const p_gl_backend counting = {
      [](p_variant* r, const p_string&, int, const p_variant* const*) {
        ++commands;
        p_variant_set_int(*r, 42);
        return r;
      },
      [](const char*) -> void* { return nullptr; },
      [](p_variant* r, void*, int, const p_variant* const*) { return r; }};
  p_gl_set_backend(&counting);
  const int32_t r = p_gl("Show").int_value;
  p_gl_set_backend(nullptr);
  EXPECT_EQ(r, 42);
  EXPECT_EQ(commands, 1);
}

}  // namespace
