// scene_init: the rendering context and drawing state, the two outline fonts, the four meshes,
// every texture and the particles, loaded behind the loading screen; the screen and layout
// values that screen-anchored elements use.
#include "program/scene_init.h"

#include <GL/gl.h>

#include <string>

#include "program/game_state.h"
#include "program/mesh_obj_loader.h"
#include "program/particles.h"
#include "program/procedure.h"
#include "program/texture_loaders.h"
#include "scene/loading_screen.h"

namespace {

// The full path of each font file, held while the file is registered with the system.
p_string vividlyPath, anjhayPath;
// GDI32's AddFontResourceA and RemoveFontResourceA, looked up on their first use.
uintptr_t addFontResource = 0, removeFontResource = 0;

// Looks the GDI32 function up into its cell on the first call only, so the add and remove calls of
// both fonts share two lookups; when the lookup fails, nothing is called. The path's buffer
// address goes over as the one 32-bit argument.
void callGdi(uintptr_t* function, const char* name, const p_string& path) {
  if (*function == 0) *function = p_proc_address(p_string("gdi32.dll"), p_string(name));
  if (*function == 0) return;
  const int32_t argument = p_addr32(path.buffer);
  p_dll_callers.call_proc(*function, 1, &argument);
}

// A Windows font of the face at height 48, normal weight, upright, not underlined.
int32_t createFont(const char* face) { return p_create("Font", value(face), value(48), value(0), value(0), value(0), value(0)); }

// 256 flat outline glyph lists of the font; the first list's name.
int32_t outlineFont(int32_t font) { return gl("OutlineFont", font, 0.0).int_value; }

// A texture to load: the file name handed to the loader procedure, and the `textures` slot that
// takes the loader's integer result.
struct TextureLoad {
  const char* file;
  p_proc_fn loader;
  int32_t slot;
};

// The single loads, in load order; the numbered pictures follow in three loops.
const TextureLoad singleLoads[] = {
    {"back_blue.png", loadTexture, slot::backBlue},
    {"back_red.png", loadTexture, slot::backRed},
    {"back_green.png", loadTexture, slot::backGreen},
    {"back_yellow.png", loadTexture, slot::backYellow},
    {"edge.png", loadTexture, slot::edge},
    {"menu_close.png", loadPngTexture, slot::menuClose},
    {"menu_music.png", loadPngTexture, slot::menuMusic},
    {"menu_sound.png", loadPngTexture, slot::menuSound},
    {"menu_settings.png", loadPngTexture, slot::menuSettings},
    {"start.png", loadTexture, slot::start},
    {"1_player.png", loadTexture, slot::onePlayer},
    {"2_player.png", loadTexture, slot::onePlayer + 1},
    {"3_player.png", loadTexture, slot::onePlayer + 2},
    {"4_player.png", loadTexture, slot::onePlayer + 3},
    {"white.png", loadTexture, slot::white},
    {"radial2.png", loadPngTexture, slot::radial},
    {"player.png", loadPngTexture, slot::player},
    {"crown.png", loadPngTexture, slot::crown},
    {"pattern.jpg", loadTexture, slot::pattern},
    {"replay.png", loadPngTexture, slot::replay},
    {"top.png", loadTexture, slot::boxTop},
    {"side1.png", loadTexture, slot::boxSide1},
    {"side2.png", loadTexture, slot::boxSide2},
    {"shadow_rect.png", loadPngTexture, slot::shadowRect},
    {"shadow_semicircle.png", loadPngTexture, slot::shadowSemicircle},
    {"shadow_arc.png", loadPngTexture, slot::shadowArc},
    {"deco.png", loadPngTexture, slot::deco},
    {"shadow_fir.png", loadPngTexture, slot::shadowFir},
};

// Calls the loader with the file name as a text value and stores its integer result in that
// texture slot.
void loadInto(int32_t slotNumber, p_proc_fn loader, const std::string& file) {
  textures->at(slotNumber) = gameCall(loader, file.c_str()).int_value;
}

// Each font file is registered with the system before its face is created by name, and is removed
// only after its outline lists exist and the font handle is deleted. The path strings live at
// namespace level so their buffers outlive both calls.
void loadFonts() {
  vividlyPath = p_string("data\\fonts\\Vividly-Regular.otf");
  callGdi(&addFontResource, "AddFontResourceA", vividlyPath);
  int32_t font = createFont("Vividly");
  fontText = outlineFont(font);
  gameCall(drawLoading, 4, "loading Vividly-Regular.otf");
  p_delete_handle(font);
  callGdi(&removeFontResource, "RemoveFontResourceA", vividlyPath);

  anjhayPath = p_string("data\\fonts\\Anjhay.otf");
  callGdi(&addFontResource, "AddFontResourceA", anjhayPath);
  gameCall(drawLoading, 12, "loading Anjhay.otf");
  font = createFont("Anjhay");
  fontTitle = outlineFont(font);
  p_delete_handle(font);
  callGdi(&removeFontResource, "RemoveFontResourceA", anjhayPath);
}

// The mesh list numbers do not follow the file order: the fir goes to list 3 and the semicircle to
// list 2.
void loadMeshes() {
  static const struct {
    const char* file;
    int32_t list;
  } meshes[] = {{"arch.3arg", 1}, {"fir.3arg", 3}, {"semicircle.3arg", 2}, {"rect.3arg", 4}};
  for (const auto& m : meshes)
    objectLists->at(m.list) = gameCall(loadObject, m.file, "data\\objects\\", 1, 1, 0, 0, 0).int_value;
}

// Loads the single pictures first, then the raw card shadows, then the card-count pictures, then
// the card faces. Card-count picture i is named after offeredCardCounts[i-1]: if that entry is 8,
// the file is "num8.png" and it goes to slot cardCountBase + 1. Card face i comes from "i.png" and
// goes to slot i.
void loadTextures() {
  for (const TextureLoad& t : singleLoads) loadInto(t.slot, t.loader, t.file);
  for (int32_t i = 1; i <= cardShadowCount; ++i)
    loadInto(slot::cardShadowBase + i, loadRawTexture, "shadow" + std::to_string(i) + ".tex");
  for (int32_t i = 1; i <= menuCardCountEntries; ++i)
    loadInto(slot::cardCountBase + i, loadTexture, "num" + std::to_string(offeredCardCounts[i - 1]) + ".png");
  for (int32_t i = 1; i <= cardFaceCount; ++i) loadInto(i, loadPngTexture, std::to_string(i) + ".png");
}

}  // namespace

// Worked cases with referenceAspect 16/9 ≈ 1.778: at aspect 2.0, screenLeft is -1.0 and layoutLeft
// is -1.0 + 0.111 = -0.889, with layoutTop 0.5. At aspect 4/3, layoutLeft is -0.667 and layoutTop
// is 0.5 / 1.333 = 0.375.
void setScreenLayout() {
  screenLeft = -0.5 * aspectRatio;
  screenRight = 0.5 * aspectRatio;
  screenTop = 0.5;
  screenBottom = -0.5;
  if (aspectRatio > 1.7) {
    layoutLeft = screenLeft + (aspectRatio - referenceAspect) * 0.5;
    layoutTop = screenTop;
  } else {
    layoutLeft = screenLeft;
    layoutTop = 0.5 / (referenceAspect / aspectRatio);
  }
}

void initDrawingState() {
  // The window handle is passed to "Init" as a 32-bit integer value.
  const int32_t window = static_cast<int32_t>(reinterpret_cast<intptr_t>(p_main_window_handle()));
  gl("Init", window, 0, 0, 0, 1);
  gl("PosMode", 1);
  glCall(glCallCache.glEnable, GL_CULL_FACE);
  // The smoothing hint and the alpha blend function are set only with antiAlias 1, while
  // "BlendMode" is switched on in either case.
  if (antiAlias == 1) {
    glCall(glCallCache.glHint, GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glCall(glCallCache.glBlendFunc, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  gl("BlendMode", 1);
}

// Order matters here: the aspect ratio is needed by setScreenLayout and by the card scale, and the
// context must exist before the first drawLoading. The particles are made last.
p_variant* initScene(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  HWND window = p_main_window_handle();
  aspectRatio = static_cast<double>(p_client_width(window)) / static_cast<double>(p_client_height(window));
  referenceAspect = 16.0 / 9.0;
  initDrawingState();
  gameCall(drawLoading, 0, "");
  loadFonts();
  // The fonts' last progress report was 12; the meshes and textures continue from 15.
  loadingProgress = 15;
  loadMeshes();
  loadTextures();
  gameCall(drawLoading, 100, "done");
  p_set_decimals(4);
  setScreenLayout();
  gameCall(createSprites);
  return procedureResult(result, 0);
}
