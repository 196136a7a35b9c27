// game_state: the game's records, arrays and globals.
#include "program/game_state.h"

#include "program/procedure.h"

// The card, player, object and oglsprite member lists must stay in step with the packed structs of
// the same names in game_state.h. The static_asserts there check only total sizes, not member
// order.
const char* const recordDeclarations =
    "oglsprite;s1+32,d2,d3,d4,d5,d6,d7,d8,d9,dA,dB,dC,dD,dE,dF,d10,d11,d12,d13,d14,d15,d16,d17,"
    "l18,l19,l1A,l1B,d1C,d1D,d1E,d1F,d20,d21,l22;"
    "card;l23,n24,d1D,d1E,d1F,d25,d26,d27,d28,d29,d2A,d2B,d2C,n2D,d2E,n2F,n30,n31,n32;"
    "playerdummy;n33,d34,d35,d21,n36,n37;"
    "player;n33,d34,d35,d21,n36,n37,d38,d39,d3A;"
    "object;n33,n3B,n3C,d34,d35,d21,d17,d1D,d1E,l3D,d3E,d3F,l40;";

// These stay null until createGameArrays or createSpriteArrays runs; recordBytes checks for a null
// array before it reads one.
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

// The globals below are zero until the start-up gives them their start values: setStartValues
// those that hold for the whole run and the settings' defaults, resetPlayState the loop's and
// the round's state (program/game_main.h).
int32_t quitGame, menuMode, roundMode, settingsOpen;
int32_t redrawCode;
int32_t smoothMode, antiAlias, profiling, debugLine;
double debugX, debugY, debugScale;
int32_t loopCount, frameSkip;
int32_t windowActive;
double fps;

int32_t numCards, numCardsIndex, numPlayer;
int32_t cardsInPlay, motifCount;
double cardScale;
int32_t gridRows, gridColumns;
int32_t currentPlayer, firstPick, secondPick, comparePending, mismatchShown;
int32_t movingCards, moveHoldUntil;
double takenCards;
int32_t hoverName, clickName, spriteWaves;

double viewX, viewY, viewZoom, viewTilt, viewSpin, viewTurn;
double viewZoomTarget, viewTiltTarget, viewTurnTarget;

double aspectRatio, referenceAspect;
double screenLeft, screenRight, screenTop, screenBottom;
double layoutLeft, layoutTop;
int32_t fontText, fontTitle;
double loadingProgress;
p_area_cell specularColor, emissionColor;

int32_t soundOn, musicOn, musicVolume, musicVolumeMax;
int32_t soundClick, soundUncover, soundCover, soundStack;
int32_t transitionRunning;
double transitionProgress;
TransitionArgs transitionArgs;
int32_t spriteCount, spriteShape;
p_string statusText, versionText, startDir;

namespace {

template <class Record>
Record& recordAt(p_array_static<long>* array, int32_t i) {
  // There is one spare per Record type. It is zeroed again on every miss, so anything written to
  // it is lost at the next missing element.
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
  // The element holds the object's 32-bit cell as a long, and it is narrowed back to look up the
  // object.
  p_object_base* object = p_object_at(static_cast<int32_t>(array->at(i)));
  return object != nullptr ? object->data() : nullptr;
}

Card& cardAt(int32_t i) { return recordAt<Card>(cards, i); }
Player& playerAt(int32_t i) { return recordAt<Player>(players, i); }
SceneObject& objectAt(int32_t i) { return recordAt<SceneObject>(objects, i); }
OglSprite& spriteAt(int32_t i) { return recordAt<OglSprite>(sprites, i); }

void createGameArrays() {
  // Each bound is the highest index, so 0..300 gives 301 elements. keyPrev and keyNow run 0..200,
  // the same range that resetPlayState clears.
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
  // This array has 4 rows by back kind and 200 columns by motif.
  cardBodyLists = p_new_long_array_2d(0, 4, 200);
  objectLists = p_new_long_array_1d(0, 10);
}

// spriteCount must be set first; createParticleArrays sets it to 150 before it calls this.
void createSpriteArrays() {
  static const double rows[5][3] = {
      {0.9, 0.9, 0.9}, {0.7, 0.0, 0.0}, {0.9, 0.9, 0.9}, {0.7, 0.0, 0.0}, {0.0, 0.5, 0.1}};
  sprites = p_new_long_array_1d(0, spriteCount);
  spriteColors = p_new_double_array_2d(0.0, 5, 3);
  // The loops run from 1, so row 0 and column 0 keep the fill value 0.0.
  for (int32_t row = 1; row <= 5; ++row)
    for (int32_t column = 1; column <= 3; ++column)
      spriteColors->at(row, column) = rows[row - 1][column - 1];
}

void fillRecords(p_array_static<long>* array, int32_t record) {
  // The old objects are disposed of first, so filling the array doesn't leave them behind.
  disposeRecords(array);
  p_fill_objects(array, record);
}

void disposeRecords(p_array_static<long>* array) { p_area_array_dispose(array); }

GlCallCache glCallCache;
