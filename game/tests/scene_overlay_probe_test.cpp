// The overlay pieces on the real host, read back before "Show": texts in every colour code
// (a box font with exact extents, and the game's two outline fonts), icon buttons seen and
// picked, hovered and not, link rectangles over a credits line, the loading screen at several
// progress values and a transition frame with the music command it sends. Every call must
// leave the matrix and attribute stacks as it found them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "program/game_state.h"
#include "program/procedure.h"
#include "scene/icon_buttons.h"
#include "scene/link_rects.h"
#include "scene/loading_screen.h"
#include "scene/menu_credits.h"
#include "scene/text_drawing.h"
#include "scene/transition_overlay.h"
#include "support/scene_probe.h"

namespace {

using probe::Rgba;
using probe::WindowPoint;

const Rgba white{255, 255, 255, 255}, black{0, 0, 0, 255};

// An unlit, untextured background over the whole overlay plane (depth test off), in the
// colour c; OpenGL state and the tracked material are left as they were.
void paintBackground(double r, double g, double b) {
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_CULL_FACE);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glColor4d(r, g, b, 1);
  glBegin(GL_QUADS);
  glVertex3d(-3, -2, -1.5);
  glVertex3d(3, -2, -1.5);
  glVertex3d(3, 2, -1.5);
  glVertex3d(-3, 2, -1.5);
  glEnd();
  glPopMatrix();
  glPopAttrib();
}

int channel(double v) { return static_cast<int>(std::lround(std::fmin(1.0, std::fmax(0.0, v)) * 255)); }

// c blended at alpha a over the background bg (both 0..255 colours).
Rgba over(Rgba c, double a, Rgba bg) {
  a = std::fmin(1.0, std::fmax(0.0, a));
  return {static_cast<int>(std::lround(c.r * a + bg.r * (1 - a))), static_cast<int>(std::lround(c.g * a + bg.g * (1 - a))),
          static_cast<int>(std::lround(c.b * a + bg.b * (1 - a))), 255};
}

// A glyph's colour: the start-up's light 0 and ambient on a glyph whose normal (0, 0, 1) is
// stretched by the text's scale 0.002 x size (nothing renormalises normals), so
// 0.2 + 1 / (0.002 x size) times the colour, each channel at most 1.
Rgba litGlyph(double r, double g, double b, double size) {
  const double k = 0.2 + 1 / (0.002 * size);
  return {channel(r * k), channel(g * k), channel(b * k), 255};
}

// The smallest window rectangle (y from the bottom) holding every pixel that is not the
// background; left > right when there is none.
probe::Bounds drawnBounds(const probe::Snapshot& frame, Rgba bg) {
  probe::Bounds b{1e9, -1e9, 1e9, -1e9};
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const unsigned char* px = &frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4];
      if (std::abs(px[0] - bg.r) + std::abs(px[1] - bg.g) + std::abs(px[2] - bg.b) <= 30) continue;
      b.left = std::fmin(b.left, x);
      b.right = std::fmax(b.right, x + 1);
      b.bottom = std::fmin(b.bottom, y);
      b.top = std::fmax(b.top, y + 1);
    }
  }
  return b;
}

// ---------------------------------------------------------------------------------------------
// Texts.

class TextProbe : public probe::SceneProbe {
 protected:
  void SetUp() override {
    SceneProbe::SetUp();
    probe::beginOverlayFrame();
  }
  static constexpr double size = 20;                  // one em = 0.04 overlay units
  static constexpr double em = 0.002 * size;
  static constexpr double x0 = -0.3, y0 = 0.1;
  // The middle of the k-th glyph box of a line printed at (x0, y0) with the box font.
  static WindowPoint glyph(int k) {
    const probe::BoxFont& f = probe::boxFont();
    return probe::overlayToWindow(x0 + (k * f.advance + f.boxWidth / 2) * em, y0 + f.boxHeight / 2 * em);
  }
};

TEST_F(TextProbe, EveryColourCodeDrawsItsColourAndAlphaOverWhatIsThere) {
  const Rgba grey{128, 128, 128, 255};
  const struct {
    int32_t code;
    double r, g, b, a;
  } cases[] = {
      {0, 0, 0, 0, 1}, {1, 1, 1, 1, 1}, {2, 0, 0.38, 1, 1}, {3, 0, 0, 0, 0.03}, {4, 0, 0, 0, 0.2}, {5, 1, 1, 1, 0.2},
      {6, 1, 0, 0, 1},  // outside the table: the colour current at the call (set below)
      {-1, 1, 0, 0, 1},
  };
  for (const auto& c : cases) {
    probe::beginOverlayFrame();
    paintBackground(0.5, 0.5, 0.5);
    gl("Color", 1.0, 0.0, 0.0, 1.0);
    probe::callKeepingStacks(printText, "AB", x0, y0, c.code, probe::boxFont().base, size);
    SCOPED_TRACE(testing::Message() << "colour code " << c.code);
    const Rgba want = over(litGlyph(c.r, c.g, c.b, size), c.a, grey);
    probe::expectColour(glyph(0), want);
    probe::expectColour(glyph(1), want);
    probe::expectColour(glyph(2), grey);  // after the line
    if (textColour(c.code) == nullptr) {
      // No colour of its own: the caller's stays current. (After a colour of its own, Mesa's
      // nested glPopAttrib leaves that one current instead of the caller's: a matter of the 3D
      // layer's "Pop", not of the text.)
      GLfloat current[4];
      glGetFloatv(GL_CURRENT_COLOR, current);
      EXPECT_EQ(current[0], 1.0f);
      EXPECT_EQ(current[1], 0.0f);
      EXPECT_EQ(current[3], 1.0f);
    }
  }
}

TEST_F(TextProbe, TildesAreLeftOutAndTheLettersCloseUp) {
  const struct {
    const char* text;
    int glyphs;
  } cases[] = {{"A~B", 2}, {"~A~~B~", 2}, {"~~~", 0}, {"", 0}, {"A B", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    probe::beginOverlayFrame();
    // Feedback may give a glyph box as more than one polygon: count in units of one glyph.
    const size_t perGlyph = probe::feedback([] { gameCall(printText, "A", x0, y0, 1, probe::boxFont().base, size); }).size();
    ASSERT_GT(perGlyph, 0u);
    const auto polygons = probe::feedback([&] { gameCall(printText, c.text, x0, y0, 1, probe::boxFont().base, size); });
    const int boxes = c.glyphs - (std::string(c.text) == "A B" ? 1 : 0);  // a blank has no box
    EXPECT_EQ(polygons.size(), static_cast<size_t>(boxes) * perGlyph);
    if (boxes > 0) {
      // The last box ends where the glyphs' advances put it.
      const probe::Bounds b = probe::boundsOf(polygons);
      const WindowPoint left = probe::overlayToWindow(x0, y0);
      const WindowPoint right = probe::overlayToWindow(x0 + ((c.glyphs - 1) + 0.6) * em, y0 + 0.8 * em);
      EXPECT_NEAR(b.left, left.x, 0.05);
      EXPECT_NEAR(b.right, right.x, 0.05);
      EXPECT_NEAR(b.bottom, probe::windowHeight() - left.y, 0.05);
      EXPECT_NEAR(b.top, probe::windowHeight() - right.y, 0.05);
    }
    probe::expectNoErrors();
  }
}

TEST_F(TextProbe, SizeZeroShowsNothing) {
  paintBackground(0.5, 0.5, 0.5);
  probe::callKeepingStacks(printText, "AB", x0, y0, 1, probe::boxFont().base, 0.0);
  probe::expectColour(glyph(0), {128, 128, 128, 255});
  probe::expectColour(probe::overlayToWindow(x0, y0), {128, 128, 128, 255});
}

TEST_F(TextProbe, TheTextLiesOverNearerThingsAndTheStateIsAsBefore) {
  // A nearer quad with the depth test on: the text is drawn over it all the same.
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  gl("Push");
  glCall(glCallCache.glDisable, GL_LIGHTING);
  gl("Texture", 0, 1);
  gl("Color", 0.0, 0.0, 1.0, 1.0);
  gl("Move", 0.0, 0.0, -0.3);
  gl("Quad", 2.0, 2.0);
  glCall(glCallCache.glEnable, GL_LIGHTING);
  gl("Pop");
  probe::callKeepingStacks(printText, "AB", x0, y0, 1, probe::boxFont().base, size);
  probe::expectColour(glyph(0), white);
  probe::expectColour(glyph(2), {0, 0, 255, 255});
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(TextProbe, TheGamesOutlineFontsDrawTheirGlyphsFromTheBasePointOnAndSkipTildes) {
  const struct {
    const char* file;
    const char* face;
    double size;
  } fonts[] = {{"Vividly-Regular.otf", "Vividly", 40}, {"Anjhay.otf", "Anjhay", 88}};
  for (const auto& f : fonts) {
    SCOPED_TRACE(f.face);
    const int32_t base = probe::outlineFontFromData(f.file, f.face);
    ASSERT_GT(base, 0);
    auto drawn = [&](const char* text) {
      probe::beginOverlayFrame();
      probe::callKeepingStacks(printText, text, x0, y0, 1, base, f.size);
      return probe::readBackBuffer();
    };
    const probe::Snapshot plain = drawn("Lade..."), tilded = drawn("~La~de...~");
    EXPECT_TRUE(plain.rgba == tilded.rgba);  // the same picture, tildes left out
    const probe::Bounds a = drawnBounds(plain, black);
    ASSERT_LT(a.left, a.right);
    // The line starts at its base point and runs right, about an em high above the base line.
    const WindowPoint start = probe::overlayToWindow(x0, y0);
    const double baseLine = probe::windowHeight() - start.y;
    const double emPixels = 0.002 * f.size / (2 * probe::overlayHalfHeight) * probe::windowHeight();
    EXPECT_NEAR(a.left, start.x, 0.2 * emPixels);
    EXPECT_GT(a.right - a.left, emPixels);  // seven glyphs (the script face runs narrow)
    EXPECT_GT(a.top - baseLine, 0.3 * emPixels);
    EXPECT_LT(a.top - baseLine, 1.5 * emPixels);
    EXPECT_GT(a.bottom - baseLine, -0.5 * emPixels);
    // White glyphs: the brightest pixel is white.
    int brightest = 0;
    for (size_t i = 0; i < plain.rgba.size(); i += 4) brightest = std::max(brightest, static_cast<int>(plain.rgba[i + 1]));
    EXPECT_EQ(brightest, 255);
  }
}

// ---------------------------------------------------------------------------------------------
// Icon buttons.

class IconProbe : public probe::SceneProbe {
 protected:
  void SetUp() override {
    SceneProbe::SetUp();
    probe::setSlot(slot::menuMusic, probe::solidTexture(orange));
    probe::setSlot(slot::player, probe::solidTexture(orange));
    probe::beginOverlayFrame();
  }
  static constexpr Rgba orange{255, 128, 0, 255};
  static constexpr double x = 0.1, y = 0.05, w = 0.2, h = 0.08;

  static void visibleButton(int32_t slotNumber, double alpha, int32_t shadow, double width = w) {
    probe::callKeepingStacks(drawIconButton, slotNumber, x, y, width, h, 1.0, 1.0, 1.0, alpha, 1, shadow, 0);
  }
  static WindowPoint at(double dx, double dy) { return probe::overlayToWindow(x + dx, y + dy); }
};

TEST_F(IconProbe, AVisibleButtonShowsItsPictureUnlitOverItsShadow) {
  const Rgba shadowed = over(black, 0.1, white);
  const struct {
    double alpha;
    int32_t shadow, hover;
    Rgba centre, rightOfEdge, beyondGrowth;
  } cases[] = {
      {1.0, 1, 0, orange, shadowed, white},
      {1.0, 0, 0, orange, white, white},
      {1.0, 1, pick::music, orange, orange, orange},     // hovered: 1.2 times wider
      {1.0, 1, pick::sound, orange, shadowed, white},    // another button hovered
      {0.2, 1, 0, over(orange, 0.2, over(black, 0.02, white)), over(black, 0.02, white), white},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << " shadow " << c.shadow << " hover " << c.hover);
    probe::beginOverlayFrame();
    paintBackground(1, 1, 1);
    hoverName = c.hover;
    glEnable(GL_DEPTH_TEST);
    visibleButton(slot::menuMusic, c.alpha, c.shadow);
    probe::expectColour(at(0, 0), c.centre);
    probe::expectColour(at(w / 2 + 0.0035, 0), c.rightOfEdge);   // inside the shadow, 0.007 right
    probe::expectColour(at(w / 2 + 0.0085, 0), c.beyondGrowth);  // beyond the shadow, inside 1.2 w
    probe::expectColour(at(0, h / 2 + 0.003), c.hover == pick::music ? orange : white);  // the shadow lies below
    probe::expectColour(at(-w / 2 - 0.0035, 0), c.hover == pick::music ? orange : white);
    probe::expectColour(at(w * 0.6 + 0.009, 0), white);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  }
}

TEST_F(IconProbe, ASlotWithoutTextureIsAPlainQuadInItsColour) {
  paintBackground(1, 1, 1);
  probe::callKeepingStacks(drawIconButton, 200, x, y, w, h, 0.0, 0.0, 1.0, 1.0, 1, 0, 0);
  probe::expectColour(at(0, 0), {0, 0, 255, 255});
}

TEST_F(IconProbe, APickQuadCarriesSlotPlus512AndGrowsWhileHovered) {
  const struct {
    int32_t slot, name, hover;
    double width, height;
    double px, py;
    int32_t picked;
  } cases[] = {
      {slot::menuMusic, 0, 0, w, h, 0, 0, pick::music},
      {slot::menuMusic, 0, 0, w, h, w / 2 - 0.003, h / 2 - 0.003, pick::music},  // inside a corner
      {slot::menuMusic, 0, 0, w, h, w / 2 + 0.003, 0, -1},                      // beside it
      {slot::menuMusic, 0, pick::music, w, h, w / 2 + 0.003, 0, pick::music},    // hovered: 1.2 w
      {slot::menuMusic, 0, pick::music, w, h, 0, h * 0.6 - 0.003, pick::music},  // and 1.2 h
      {slot::menuMusic, 0, pick::music, w, h, w * 0.6 + 0.003, 0, -1},
      {slot::menuClose, 0, 0, w, h, 0, 0, pick::close},
      {slot::replay, 0, 0, w, h, 0, 0, pick::replay},
      {slot::player, 669, 669, w, h, 0, 0, 669},              // a name of its own
      {slot::player, 669, 669, w, h, w / 2 + 0.003, 0, -1},   // never grows
      {slot::menuMusic, 0, 0, 0.0, h, 0, 0, -1},              // a zero-size shape never hits
      {slot::menuMusic, 0, 0, w, 0.0, 0, 0, -1},
      {slot::menuMusic, 0, pick::music, 0.0, 0.0, 0, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot << " name " << c.name << " hover " << c.hover << " size "
                                    << c.width << " x " << c.height << " at " << c.px << ", " << c.py);
    hoverName = c.hover;
    const int32_t got = probe::pickOverlay(x + c.px, y + c.py, [&] {
      const probe::GlStacks before = probe::glStacks();
      gameCall(drawIconButton, c.slot, x, y, c.width, c.height, 1.0, 1.0, 1.0, 1.0, 0, 0, c.name);
      probe::expectStacksKept(before, probe::glStacks(), true);
    });
    EXPECT_EQ(got, c.picked);
    probe::expectNoErrors();
  }
}

TEST_F(IconProbe, NothingAfterAButtonIsPickedUnderItsNameAndAVisibleButtonSetsNoName) {
  auto afterButton = [] {
    gameCall(drawIconButton, slot::menuMusic, x, y, w, h, 1.0, 1.0, 1.0, 1.0, 0, 0, 0);
    gl("Move", -0.3, 0.0, -1.0);
    gl("Quad", 0.1, 0.1);
  };
  EXPECT_EQ(probe::pickOverlay(-0.3, 0, afterButton), 0);
  EXPECT_EQ(probe::pickOverlay(x, y, [] {
              gameCall(drawIconButton, slot::menuMusic, x, y, w, h, 1.0, 1.0, 1.0, 1.0, 1, 1, 0);
            }),
            0);
  probe::expectNoErrors();
}

// ---------------------------------------------------------------------------------------------
// Link rectangles.

class LinkProbe : public probe::SceneProbe {
 protected:
  void SetUp() override {
    SceneProbe::SetUp();
    probe::beginOverlayFrame();
  }
  static constexpr double size = creditsTextSize;
  static double lineX() { return -0.45 * aspectRatio; }
  static int32_t pickLine(const char* text, double x, double y, int32_t name, double px, double py, int32_t font = 0) {
    return probe::pickOverlay(px, py, [&] {
      const probe::GlStacks before = probe::glStacks();
      gameCall(drawLinkPick, text, x, y, name, font, size);
      probe::expectStacksKept(before, probe::glStacks(), true);
    });
  }
};

TEST_F(LinkProbe, TheRectangleCoversTheEstimatedLineAndNothingBeyond) {
  for (const CreditsLine& line : creditsLines) {
    SCOPED_TRACE(line.text);
    const int32_t length = static_cast<int32_t>(std::string(line.text).size());
    const LinkRect r = linkRect(length, lineX(), line.y, size, referenceAspect);
    const double halfW = r.width * r.scale / 2, halfH = r.height * r.scale / 2;
    const double m = 0.003;  // about two pixels
    const struct {
      double px, py;
      bool hits;
    } points[] = {
        {r.centreX, r.centreY, true},
        {r.centreX - halfW + m, r.centreY, true},  {r.centreX - halfW - m, r.centreY, false},
        {r.centreX + halfW - m, r.centreY, true},  {r.centreX + halfW + m, r.centreY, false},
        {r.centreX, r.centreY + halfH - m, true},  {r.centreX, r.centreY + halfH + m, false},
        {r.centreX, r.centreY - halfH + m, true},  {r.centreX, r.centreY - halfH - m, false},
    };
    for (const auto& p : points) {
      EXPECT_EQ(pickLine(line.text, lineX(), line.y, line.name, p.px, p.py), p.hits ? line.name : -1)
          << "at " << p.px << ", " << p.py;
    }
    // The font makes no difference.
    EXPECT_EQ(pickLine(line.text, lineX(), line.y, line.name, r.centreX, r.centreY, 77), line.name);
  }
  probe::expectNoErrors();
}

TEST_F(LinkProbe, TheRectangleLiesOverThePrintedLine) {
  const int32_t font = probe::outlineFontFromData("Vividly-Regular.otf", "Vividly");
  ASSERT_GT(font, 0);
  for (const CreditsLine& line : creditsLines) {
    SCOPED_TRACE(line.text);
    probe::beginOverlayFrame();
    probe::callKeepingStacks(printText, line.text, lineX(), line.y, 1, font, size);
    const probe::Bounds text = drawnBounds(probe::readBackBuffer(), black);
    ASSERT_LT(text.left, text.right);
    // The printed line's middle, and points a fifth of the way in from either end of it.
    const double midY = (text.bottom + text.top) / 2;
    const double xs[] = {(text.left + text.right) / 2, text.left + (text.right - text.left) * 0.2,
                         text.right - (text.right - text.left) * 0.2};
    for (double wx : xs) {
      const WindowPoint p{wx, probe::windowHeight() - midY};
      const int32_t got = probe::pickAt(p, [&] {
        gl("Origin", 0, 0, -0.2);
        gameCall(drawLinkPick, line.text, lineX(), line.y, line.name, font, size);
      });
      EXPECT_EQ(got, line.name) << "window x " << wx << " y " << midY << " text " << text.left << ".." << text.right
                                << " x " << text.bottom << ".." << text.top;
    }
  }
  probe::expectNoErrors();
}

TEST_F(LinkProbe, AnEmptyLineNeverHitsAndANarrowerWindowKeepsTheRectangle) {
  const double x = lineX(), y = -0.35;
  EXPECT_EQ(pickLine("", x, y, 1024, x, y + 0.008), -1);
  const std::string text(60, 'x');
  const LinkRect wide = linkRect(60, x, y, size, 16.0 / 9.0);
  const double halfWidth = wide.width * wide.scale / 2;
  // The printed line does not narrow with the window, and neither does its rectangle: the same
  // line measured for a 4:3 and a 5:4 window reaches as far to either side.
  for (double aspect : {16.0 / 9.0, 4.0 / 3.0, 5.0 / 4.0}) {
    SCOPED_TRACE(aspect);
    aspectRatio = aspect;
    for (double side : {-1.0, 1.0}) {
      EXPECT_EQ(pickLine(text.c_str(), x, y, 1024, wide.centreX + side * (halfWidth - 0.003), wide.centreY), 1024);
      EXPECT_EQ(pickLine(text.c_str(), x, y, 1024, wide.centreX + side * (halfWidth + 0.003), wide.centreY), -1);
    }
  }
  probe::expectNoErrors();
}

// ---------------------------------------------------------------------------------------------
// The loading screen.

class LoadingProbe : public probe::SceneProbe {};

TEST_F(LoadingProbe, TheBarFillsFromTheLeftAndTheTextsNameTheProgress) {
  const Rgba background = probe::litQuad(0.12, 0.32, 0.25), frameWhite = probe::litQuad(1, 1, 1),
             fillRed = probe::litQuad(0.7, 0.1, 0.1);
  const std::string blanks29(29, ' ');
  const struct {
    double progress;
    const char* caption;
    bool font;
    double fillEnd;  // x where the fill ends
    std::vector<std::string> texts;
  } cases[] = {
      {0, "", false, -0.2, {}},
      {4, "loading Vividly-Regular.otf", true, -0.184,
       {"Lade...", "  4", std::string(21, ' ') + "loading Vividly-Regular.otf"}},
      {16.5, "back_blue.png", true, -0.134, {"Lade...", " 16", std::string(30, ' ') + "back-blue.png"}},
      {19.5, "edge.png", true, -0.122, {"Lade...", " 20", std::string(34, ' ') + "edge.png"}},
      {50, "shadow_rect.png", true, 0.0, {"Lade...", " 50", blanks29 + "shadow-rect.png"}},
      {114, "20.png", true, 0.2, {"Lade...", "100", std::string(35, ' ') + "20.png"}},
      {100, "done", true, 0.2, {"Lade...", "100", std::string(37, ' ') + "done"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "progress " << c.progress << " caption " << c.caption);
    probe::resetGameState();
    fontText = c.font ? probe::boxFont().base : 0;
    p_set_decimals(6);
    probe::LayerWatch watch;
    probe::callChecked(drawLoading, c.progress, c.caption);
    ASSERT_EQ(watch.shown().size(), 1u);
    const probe::Snapshot& frame = watch.shown()[0];
    auto at = [](double x, double y) { return probe::overlayToWindow(x, y); };
    // Background over the whole view.
    probe::expectColour(frame, at(screenLeft + 0.01, 0.49), background);
    probe::expectColour(frame, at(screenRight - 0.01, -0.49), background);
    // The white frame 0.003 around the inside, the inside green.
    probe::expectColour(frame, at(0, 0.0235), frameWhite);
    probe::expectColour(frame, at(0, -0.0235), frameWhite);
    probe::expectColour(frame, at(-0.2015, 0), frameWhite);
    probe::expectColour(frame, at(0.2015, 0), frameWhite);
    probe::expectColour(frame, at(0, 0.03), background);
    probe::expectColour(frame, at(0.205, 0), background);
    // The fill from the inside's left edge to 0.004 x progress (at most 100).
    // (Checked above the percentage line, which reaches up to 0.0084.)
    if (c.fillEnd > -0.2) {
      probe::expectColour(frame, at(-0.199, 0.018), fillRed);
      probe::expectColour(frame, at(c.fillEnd - 0.002, 0.018), fillRed);
    }
    if (c.fillEnd < 0.2) probe::expectColour(frame, at(c.fillEnd + 0.002, 0.018), background);
    // The texts, and "Lade..." white above the bar.
    EXPECT_EQ(watch.printed(), c.texts);
    if (c.font) {
      const probe::BoxFont& f = probe::boxFont();
      const double em = 0.002 * 14;
      probe::expectColour(frame, at(-0.045 + f.boxWidth / 2 * em, 0.045 + f.boxHeight / 2 * em), white);
    }
    EXPECT_EQ(p_get_decimals(), 0);
    // The origin is the base space's.
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EXPECT_NEAR(m[14], -0.2, 1e-6);
    EXPECT_NEAR(m[12], 0.0, 1e-6);
  }
}

// ---------------------------------------------------------------------------------------------
// Transition frames.

std::vector<std::string> mciCommands;
uint32_t recordMci(const char* command, char*, uint32_t) {
  mciCommands.emplace_back(command);
  return 0;
}

class TransitionProbe : public probe::SceneProbe {
 protected:
  void SetUp() override {
    SceneProbe::SetUp();
    mciCommands.clear();
    p_set_mci_sender(recordMci);
  }
  void TearDown() override { p_set_mci_sender(nullptr); }
};

// The progress of a transition's first and last frame, summed as playTransition sums it.
double firstStep() { return 0.01 + 0.05; }
double lastStep() {
  double progress = 0.01;
  while (progress < 1) progress += 0.05;
  return progress;
}

TEST_F(TransitionProbe, TheOverlayFadesOverTheFrameAndTheMusicWithIt) {
  const Rgba green = probe::litQuad(0.12, 0.32, 0.25), dark = probe::litQuad(0, 0, 0);
  const struct {
    int32_t phase, colour, music, musicOn;
    double progress;
    Rgba overlay;
    double alpha;
    const char* command;  // null: none sent
  } cases[] = {
      {2, 2, 1, 1, firstStep(), green, 0.06, "setaudio MP3 Volume to 235"},
      {1, 2, 1, 1, firstStep(), green, 0.94, "setaudio MP3 Volume to 15"},
      {2, 0, 1, 1, lastStep(), dark, 1.0, "setaudio MP3 Volume to 0"},  // ends silent
      {1, 0, 1, 1, lastStep(), dark, 0.0, "setaudio MP3 Volume to 253"},
      {1, 0, 0, 1, firstStep(), dark, 0.94, nullptr},  // the music left alone
      {2, 2, 1, 0, 0.51, green, 0.51, nullptr},        // music off
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "phase " << c.phase << " colour " << c.colour << " music " << c.music
                                    << " on " << c.musicOn << " progress " << c.progress);
    mciCommands.clear();
    probe::beginOverlayFrame();
    paintBackground(1, 1, 1);
    glDisable(GL_DEPTH_TEST);  // as between the frame's blocks
    transitionRunning = 1;
    transitionArgs = {c.phase, c.colour, c.music};
    transitionProgress = c.progress;
    musicOn = c.musicOn;
    p_set_decimals(4);
    probe::callKeepingStacks(drawTransition);
    const Rgba want = over(c.overlay, c.alpha, white);
    const double inset = 0.01;
    for (const WindowPoint& p : {probe::overlayToWindow(0, 0), probe::overlayToWindow(screenLeft + inset, screenTop - inset),
                                 probe::overlayToWindow(screenRight - inset, screenBottom + inset)}) {
      probe::expectColour(p, want);
    }
    if (c.command == nullptr) {
      EXPECT_TRUE(mciCommands.empty());
    } else {
      EXPECT_EQ(mciCommands, std::vector<std::string>{c.command});
    }
    EXPECT_EQ(p_get_decimals(), 2);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  }
}

}  // namespace

int main(int argc, char** argv) { return probe::runOnHost(argc, argv, 1280, 720); }
