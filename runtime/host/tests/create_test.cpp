// Create on the real host: the table of kinds (names without regard to case, the argument block
// that keeps what earlier calls left, too few arguments, unknown kinds, a program's own kinds),
// fonts measured through GetObject and a device context, and the controls of every family made
// by the GUI thread and queried through Win32.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "core/errors.h"
#include "core/frames.h"
#include "core/sysvars.h"
#include "host/create.h"
#include "host/host.h"
#include "host_checks.h"

namespace {

LOGFONTA font_record(int32_t font) {
  LOGFONTA lf = {};
  EXPECT_EQ(GetObjectA(handle_from<HFONT>(font), sizeof lf, &lf), static_cast<int>(sizeof lf));
  return lf;
}

// ---- The table of kinds.

TEST(Kinds, NamesMatchWithoutRegardToCase) {
  for (const char* kind : {"font", "FONT", "Font", "fOnT"}) {
    int32_t font = p_create(kind, vs("Arial"), vi(12), vi(0), vi(0), vi(0), vi(0));
    EXPECT_NE(font, 0) << kind;
    p_delete_handle(font);
  }
}

TEST(Kinds, UnknownKindIsError261WithTheKindInCapitals) {
  failure_recorder failures;
  EXPECT_EQ(p_create("Wolke7", vi(1)), 0);
  EXPECT_EQ(failures.messages, std::vector<std::string>{"Unbekanntes Create-Objekt: WOLKE7"});
}

// Slots above the call's arguments keep what an earlier call left in them; a call with too few
// arguments raises error 212 and, when that returns, makes the kind from the block as it stands.
TEST(Kinds, TooFewArgumentsUseWhatEarlierCallsLeft) {
  int32_t first = p_create("hNewPic", vi(2), vi(2), vi(0x0000FF));
  ASSERT_NE(first, 0);
  p_delete_handle(first);
  failure_recorder failures;
  int32_t second = p_create("hnewpic", vi(5), vi(3));
  EXPECT_EQ(failures.messages, std::vector<std::string>{"Zu wenig Parameter!"});
  ASSERT_NE(second, 0);
  pixels p = read_pixels(handle_from<HBITMAP>(second));
  EXPECT_EQ(p.width, 5);
  EXPECT_EQ(p.height, 3);
  EXPECT_EQ(p.at(4, 2), 0xFF0000u);  // the colour of the first call
  p_delete_handle(second);
  const p_variant* block = p_create_args();
  EXPECT_EQ(block[1].int_value, 5);
  EXPECT_EQ(block[3].int_value, 0x0000FF);
}

// A program's own kind: its procedure gets the arguments in a frame of its own, the other slots
// of that frame reset to the integer 0, and the count; its result's integer is Create's result.
std::vector<std::string> g_seen;
p_variant* cloud_kind(p_variant* result, int count, ...) {
  int n = p_proc_enter(count, nullptr);
  g_seen.clear();
  for (int i = 1; i <= n; ++i) g_seen.push_back(p_current_frame[i].text.c_str());
  const p_variant& above = p_current_frame[n + 1];
  g_seen.push_back(std::to_string(above.type) + "/" + std::to_string(above.int_value) + "/" + above.text.c_str());
  g_seen.push_back(std::to_string(p_param_count));
  p_return_int(p_param_long(1) * 2);
  return p_proc_exit(result, true);
}

TEST(Kinds, AProgramsOwnKindRunsAfterTheBuiltInOnes) {
  p_create_extension rows[] = {{"Wolke", cloud_kind}, {"font", nullptr}};
  p_create_extension* saved = p_create_extensions;
  int32_t saved_count = p_create_extension_count;
  p_create_extensions = rows;
  p_create_extension_count = 2;
  EXPECT_EQ(p_create("WOLKE", vi(21), vs("x")), 42);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"21", "x", "1/0/", "2"}));
  int32_t font = p_create("font", vs("Arial"), vi(10), vi(0), vi(0), vi(0), vi(0));  // the built-in row wins
  EXPECT_NE(font, 0);
  p_delete_handle(font);
  p_create_extensions = saved;
  p_create_extension_count = saved_count;
}

// ---- Fonts.

TEST(Fonts, RecordOfTheFontMade) {
  struct {
    const char* face;
    int32_t height, width, bold, italic, underline;
    LONG weight;
  } cases[] = {
      {"Arial", 48, 0, 0, 0, 0, 400},
      {"Courier New", -20, 10, 1, 1, 1, 700},
      {"Arial", 12, 0, -5, 0x101, 0x200, 700},  // bold is any non-zero; italic and underline their low byte
  };
  for (const auto& c : cases) {
    int32_t font = p_create("Font", vs(c.face), vi(c.height), vi(c.width), vi(c.bold), vi(c.italic), vi(c.underline));
    ASSERT_NE(font, 0);
    LOGFONTA lf = font_record(font);
    EXPECT_STREQ(lf.lfFaceName, c.face);
    EXPECT_EQ(lf.lfHeight, c.height);
    EXPECT_EQ(lf.lfWidth, c.width);
    EXPECT_EQ(lf.lfWeight, c.weight);
    EXPECT_EQ(lf.lfItalic, static_cast<BYTE>(c.italic));
    EXPECT_EQ(lf.lfUnderline, static_cast<BYTE>(c.underline));
    EXPECT_EQ(lf.lfStrikeOut, 0);
    EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);  // charset at its start value
    EXPECT_EQ(lf.lfEscapement, 0);
    p_delete_handle(font);
  }
}

TEST(Fonts, CharsetAndOrientationSettings) {
  struct { int32_t set; BYTE expected; } cases[] = {{0, ANSI_CHARSET}, {1, OEM_CHARSET}, {-1, DEFAULT_CHARSET},
                                                    {2, SYMBOL_CHARSET}, {204, RUSSIAN_CHARSET}};
  for (const auto& c : cases) {
    p_set("charset", vi(c.set));
    int32_t font = p_create("font", vs("Arial"), vi(20), vi(0), vi(0), vi(0), vi(0));
    EXPECT_EQ(font_record(font).lfCharSet, c.expected) << c.set;
    p_delete_handle(font);
  }
  p_set("charset", vi(-1));
  p_set("orientation", vi(900));
  int32_t turned = p_create("font", vs("Arial"), vi(20), vi(0), vi(0), vi(0), vi(0));
  LOGFONTA lf = font_record(turned);
  EXPECT_EQ(lf.lfEscapement, 900);
  EXPECT_EQ(lf.lfOrientation, 900);
  p_delete_handle(turned);
  p_set("orientation", vi(0));
}

TEST(Fonts, LongFaceNameIsCutTo31Characters) {
  const std::string face(40, 'F');
  int32_t font = p_create("font", vs(face), vi(20), vi(0), vi(0), vi(0), vi(0));
  ASSERT_NE(font, 0);
  EXPECT_EQ(std::string(font_record(font).lfFaceName), std::string(31, 'F'));
  p_delete_handle(font);
}

// The game's outline font, added from its file as the game does, is the font a device context
// really selects for the face "Vividly", at the height asked for.
TEST(Fonts, TheGamesOutlineFont) {
  std::string file = source_path("data/fonts/Vividly-Regular.otf");
  ASSERT_GT(AddFontResourceA(file.c_str()), 0);
  int32_t font = p_create("Font", vs("Vividly"), vi(48), vi(0), vi(0), vi(0), vi(0));
  ASSERT_NE(font, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, handle_from<HFONT>(font));
  char face[LF_FACESIZE] = {};
  GetTextFaceA(dc, LF_FACESIZE, face);
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  DeleteDC(dc);
  EXPECT_STREQ(face, "Vividly");
  EXPECT_NEAR(tm.tmHeight, 48, 1);  // the rasteriser rounds the cell
  p_delete_handle(font);
  RemoveFontResourceA(file.c_str());
}

int g_result = 1;

void test_program() {
  p_program_handshake();
  p_window_style(0x50);
  p_window_place(0, 0, 640, 480);
  g_result = RUN_ALL_TESTS();
  p_end_program(g_result);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return p_host_run(test_program);
}
