// game_state: the game's records, arrays and globals with their start values.
#include "program/game_state.h"

#include "program/procedure.h"

const char* const recordDeclarations =
    "oglsprite;s1+32,d2,d3,d4,d5,d6,d7,d8,d9,dA,dB,dC,dD,dE,dF,d10,d11,d12,d13,d14,d15,d16,d17,"
    "l18,l19,l1A,l1B,d1C,d1D,d1E,d1F,d20,d21,l22;"
    "card;l23,n24,d1D,d1E,d1F,d25,d26,d27,d28,d29,d2A,d2B,d2C,n2D,d2E,n2F,n30,n31,n32;"
    "playerdummy;n33,d34,d35,d21,n36,n37;"
    "player;n33,d34,d35,d21,n36,n37,d38,d39,d3A;"
    "object;n33,n3B,n3C,d34,d35,d21,d17,d1D,d1E,l3D,d3E,d3F,l40;";

p_array_static<long>* textures = nullptr;
p_array_static<int>* keyNow = nullptr;
p_array_static<int>* keyPrev = nullptr;
p_array_static<long>* cards = nullptr;
p_array_static<long>* players = nullptr;
p_array_static<long>* objects = nullptr;
p_array_static<long>* sprites = nullptr;
p_array_static<double>* spriteColors = nullptr;
p_array_static<int>* cardCounts = nullptr;
p_array_static<long>* cardBodyLists = nullptr;
p_array_static<long>* objectLists = nullptr;
p_array_static<long>* profileTicks = nullptr;
p_array_static<p_string>* profileNames = nullptr;
p_array_static<p_string>* profileLabels = nullptr;

int32_t quitGame = 0, menuMode = 0, roundMode = 0, settingsOpen = 0;
int32_t redrawCode = redraw::start;
int32_t smoothMode = 1, antiAlias = 0, profiling = 0, debugLine = 0;
double debugX = 0.0, debugY = 0.0, debugScale = 1.0;
int32_t loopCount = 0, frameSkip = 1;
int32_t windowActive = 0;
double fps = 0.0;

int32_t numCards = 0, numCardsIndex = 0, numPlayer = 0;
int32_t cardsInPlay = 0, motifCount = 20;
double cardScale = 0.0;
int32_t gridRows = 0, gridColumns = 0;
int32_t currentPlayer = 0, firstPick = 0, secondPick = 0, comparePending = 0, mismatchShown = 0;
int32_t movingCards = 0, moveHoldUntil = 0;
double takenCards = 0.0;
int32_t hoverName = 0, clickName = 0, spriteWaves = 0;

double viewX = 0.0, viewY = 0.0, viewZoom = 0.0, viewTilt = 0.0, viewSpin = 0.0, viewTurn = 0.0;
double viewZoomTarget = 0.0, viewTiltTarget = 0.0, viewTurnTarget = 0.0;

double aspectRatio = 0.0, referenceAspect = 0.0;
double screenLeft = 0.0, screenRight = 0.0, screenTop = 0.0, screenBottom = 0.0;
double layoutLeft = 0.0, layoutTop = 0.0;
int32_t fontText = 0, fontTitle = 0;
double loadingProgress = 0.0;
p_area_cell specularColor = 0, emissionColor = 0;

int32_t soundOn = 1, musicOn = 1, musicVolume = 0, musicVolumeMax = 250;
int32_t soundClick = 0, soundUncover = 0, soundCover = 0, soundStack = 0;
int32_t transitionRunning = 0;
double transitionProgress = 0.0;
TransitionArgs transitionArgs = {};  // no transition has run
int32_t spriteCount = 150, spriteShape = 1;
p_string statusText, versionText("0.9.1"), startDir;

namespace {

template <class Record>
Record& recordAt(p_array_static<long>* array, int32_t i) {
  static Record spare;
  char* bytes = recordBytes(array, i);
  if (bytes == nullptr) {
    spare = Record{};
    return spare;
  }
  return *reinterpret_cast<Record*>(bytes);
}

}  // namespace

char* recordBytes(p_array_static<long>* array, int32_t i) {
  if (array == nullptr) return nullptr;
  p_object_base* object = p_object_at(static_cast<int32_t>(array->at(i)));
  return object != nullptr ? object->data() : nullptr;
}

Card& cardAt(int32_t i) { return recordAt<Card>(cards, i); }
Player& playerAt(int32_t i) { return recordAt<Player>(players, i); }
SceneObject& objectAt(int32_t i) { return recordAt<SceneObject>(objects, i); }
OglSprite& spriteAt(int32_t i) { return recordAt<OglSprite>(sprites, i); }

void createGameArrays() {
  textures = p_new_long_array_1d(0, 300);
  keyPrev = p_new_int_array_1d(0, 200);
  keyNow = p_new_int_array_1d(0, 200);
  objects = p_new_long_array_1d(0, 7);
  players = p_new_long_array_1d(0, 4);
  cards = p_new_long_array_1d(0, 200);
  cardCounts = p_new_int_array_1d(0, 10);
  profileTicks = p_new_long_array_1d(0, 20);
  profileNames = p_new_string_array_1d(p_string(), 20);
  profileLabels = p_new_string_array_1d(p_string(), 20);
  cardBodyLists = p_new_long_array_2d(0, 4, 200);
  objectLists = p_new_long_array_1d(0, 10);
}

void createSpriteArrays() {
  static const double rows[5][3] = {
      {0.9, 0.9, 0.9}, {0.7, 0.0, 0.0}, {0.9, 0.9, 0.9}, {0.7, 0.0, 0.0}, {0.0, 0.5, 0.1}};
  sprites = p_new_long_array_1d(0, spriteCount);
  spriteColors = p_new_double_array_2d(0.0, 5, 3);
  for (int32_t row = 1; row <= 5; ++row)
    for (int32_t column = 1; column <= 3; ++column)
      spriteColors->at(row, column) = rows[row - 1][column - 1];
}

void fillRecords(p_array_static<long>* array, int32_t record) {
  disposeRecords(array);
  p_fill_objects(array, record);
}

void disposeRecords(p_array_static<long>* array) { p_area_array_dispose(array); }

GlCallCache glCallCache;
