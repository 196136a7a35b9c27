// Font lists: "OutlineFont" and "BitmapFont" make 256 glyph lists from a font handle, and
// "Print" draws a text through them (each outline glyph moves the origin by its advance).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "gl3d/gl3d.h"
#include "support/gl_program_thread.h"

namespace {

class Fonts : public GlFixture {
 protected:
  Fonts() : GlFixture(160, 120) {}
  void SetUp() override {
    GlFixture::SetUp();
    font_ = CreateFontA(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_TT_PRECIS, 0, ANTIALIASED_QUALITY, 0,
                        "Tahoma");
    ASSERT_NE(font_, nullptr);
  }
  void TearDown() override {
    GlFixture::TearDown();
    DeleteObject(font_);
  }
  int32_t handle() const { return static_cast<int32_t>(reinterpret_cast<intptr_t>(font_)); }
  HFONT font_ = nullptr;
};

TEST_F(Fonts, OutlineFontMakesGlyphListsThatPrintAdvances) {
  const int32_t base = p_gl("OutlineFont", vi(handle()), vf(0)).int_value;
  ASSERT_GT(base, 0);
  EXPECT_TRUE(glIsList(static_cast<GLuint>(base + 'A')));
  EXPECT_TRUE(glIsList(static_cast<GLuint>(base + 255)));
  p_gl("Origin", vf(0), vf(0), vf(0));
  p_gl("Print", vi(base), vs("AAA"));
  GLdouble m[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, m);
  EXPECT_GT(m[12], 0.5);  // three advances of about one em-fraction each
  EXPECT_EQ(gl_test_last_error().code, 0);
}

TEST_F(Fonts, BitmapFontMakesGlyphLists) {
  const int32_t base = p_gl("BitmapFont", vi(handle())).int_value;
  ASSERT_GT(base, 0);
  EXPECT_TRUE(glIsList(static_cast<GLuint>(base + 'x')));
}

}  // namespace
