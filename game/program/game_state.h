// game_state: everything the game keeps between procedures: the five record types, the arrays
// of records and values, and the global state that the game program and the scene renderer
// share. Program thread only; nothing here is locked.
#pragma once
#include <cstdint>
#include <iterator>

#include "runtime.h"

// ---------------------------------------------------------------------------------------------
// Records. The runtime declares them from this text (struct count 5) and builds the objects;
// the game reads and writes their members through the packed views below, whose offsets
// follow from the text (the 3D command "draw" reads an oglsprite at exactly these offsets).
extern const char* const recordDeclarations;
constexpr int32_t recordCount = 5;
enum RecordIndex : int32_t {
  recordSprite = 0,       // oglsprite
  recordCard = 1,         // card
  recordPlayerDummy = 2,  // playerdummy: the first six members of player; no object is made
  recordPlayer = 3,       // player
  recordObject = 4,       // object
};

#pragma pack(push, 1)
struct Card {                // 112 bytes
  int32_t number;            // l23: 1..cardsInPlay, the card's pick name
  uint16_t motif;            // n24: texture slot of the face picture
  double x, y, z;            // d1D d1E d1F: table units; z is the lift
  double angleX, angleY, angleZ;              // d25 d26 d27: degrees; angleY 0 face down, 180 up
  double baseAngleX, baseAngleY, baseAngleZ;  // d28 d29 d2A: angles at the start of a movement
  double homeX, homeY;       // d2B d2C: the card's grid place
  uint16_t moveState;        // n2D: a movement:: state
  double moveProgress;       // d2E: 0..1
  uint16_t pickOrder;        // n2F: 0 not picked, 1 first, 2 second
  uint16_t taken;            // n30: 1 once its pair was won
  uint16_t owner;            // n31: player who won it (0 on the table)
  uint16_t spare;            // n32
};

struct Player {              // 54 bytes
  uint16_t number;           // n33
  double red, green, blue;   // d34 d35 d21: 0..1
  uint16_t pairs;            // n36: pairs won in this round
  uint16_t leader;           // n37: written by the frame renderer in every round frame
  double stackX, stackY;     // d38 d39: scene units
  double stackHeight;        // d3A: cards on the stack (+2 per pair)
};

struct SceneObject {         // 78 bytes; nothing writes these, so every member stays 0
  uint16_t number;           // n33
  uint16_t unused1, unused2; // n3B n3C
  double red, green, blue;   // d34 d35 d21
  double alpha;              // d17
  double x, y;               // d1D d1E: button centre
  int32_t texture;           // l3D: texture slot
  double width, height;      // d3E d3F
  int32_t name;              // l40: pick name
};

struct OglSprite {           // 277 bytes
  char shape[33];            // s1+32: "quad", "disk", ...
  double x, y, z;            // d2 d3 d4
  double speedX, fallSpeed, speedZ;  // d5 d6 d7
  double maxX, maxY, maxZ;   // d8 d9 dA
  double minX, minY, minZ;   // dB dC dD
  double angleX, angleY, angleZ;     // dE dF d10
  double spinX, spinY, spinZ;        // d11 d12 d13
  double red, green, blue, alpha;    // d14 d15 d16 d17
  int32_t lastTick;          // l18
  int32_t active;            // l19: -1 in play (one step per draw), 0 out of play
  int32_t boundsMode;        // l1A
  int32_t texture;           // l1B
  double textureRepeat;      // d1C
  double sizeX, sizeY;       // d1D d1E
  double param3, param4, param5;     // d1F d20 d21
  int32_t spare;             // l22
};
#pragma pack(pop)

static_assert(sizeof(Card) == 112 && sizeof(Player) == 54, "record layout");
static_assert(sizeof(SceneObject) == 78 && sizeof(OglSprite) == 277, "record layout");

// ---------------------------------------------------------------------------------------------
// Arrays (bound + 1 elements each). Record arrays are long arrays whose elements hold the
// objects' 32-bit cells. All are registered with the runtime, which frees them at its stop.
extern p_array_static<long>* textures;        // [300] OpenGL texture name by slot
extern p_array_static<int>* keyNow;           // [200] key down in this iteration
extern p_array_static<int>* keyPrev;          // [200] key was up in the previous iteration
extern p_array_static<long>* cards;           // [200] card objects, 1..cardsInPlay used
extern p_array_static<long>* players;         // [4] player objects
extern p_array_static<long>* objects;         // [7] scene objects
extern p_array_static<long>* sprites;         // [spriteCount] oglsprite objects
extern p_array_static<double>* spriteColors;  // [5, 3] particle colours by row
extern p_array_static<int>* cardCounts;       // [10] offeredCardCounts in 1..9, entry 10 is 0
extern p_array_static<long>* cardBodyLists;   // [4, 200] card-body lists by back kind, motif
extern p_array_static<long>* objectLists;     // [10] the four mesh lists
extern p_array_static<long>* profileTicks;    // [20] profiling timer
extern p_array_static<p_string>* profileNames;  // [20]
extern p_array_static<p_string>* profileLabels; // [20] read only by the profiling display

// The record an element of a record array holds. An element without an object gives a spare
// zero record, so nothing outside the records is ever touched.
Card& cardAt(int32_t i);
Player& playerAt(int32_t i);
SceneObject& objectAt(int32_t i);
OglSprite& spriteAt(int32_t i);
// The address of a record's member bytes (what the 3D command "draw" takes).
char* recordBytes(p_array_static<long>* array, int32_t i);

// Creates the arrays above except `sprites` and `spriteColors`, in start-up order.
void createGameArrays();
// Creates `sprites` (bound `spriteCount`) and `spriteColors` with its five rows.
void createSpriteArrays();
// Fills every element of a record array with a new zero object of the record, replacing (and
// disposing of) the objects it held.
void fillRecords(p_array_static<long>* array, int32_t record);
// Disposes of the objects a record array holds; the elements become 0.
void disposeRecords(p_array_static<long>* array);

// ---------------------------------------------------------------------------------------------
// Mode and flow.
extern int32_t quitGame, menuMode, roundMode, settingsOpen;
extern int32_t redrawCode;   // a redraw:: reason asks for a frame; the frame renderer clears it
extern int32_t smoothMode, antiAlias, profiling, debugLine;
extern double debugX, debugY, debugScale;
extern int32_t loopCount, frameSkip;
extern int32_t windowActive;  // 1 while the main window is in front (main loop; read by keyHit)
extern double fps;

// Round state.
extern int32_t numCards, numCardsIndex, numPlayer;
extern int32_t cardsInPlay, motifCount;  // motifCount: the motifs a round deals (cardFaceCount)
extern double cardScale;
extern int32_t gridRows, gridColumns;
extern int32_t currentPlayer, firstPick, secondPick, comparePending, mismatchShown;
extern int32_t movingCards, moveHoldUntil;
extern double takenCards;
extern int32_t hoverName, clickName, spriteWaves;

// View (the camera of a round: Move(viewX, viewY, viewZoom), Rotate(viewTilt, viewSpin, viewTurn)).
extern double viewX, viewY, viewZoom, viewTilt, viewSpin, viewTurn;
extern double viewZoomTarget, viewTiltTarget, viewTurnTarget;

// Layout, fonts and resources.
extern double aspectRatio, referenceAspect;
extern double screenLeft, screenRight, screenTop, screenBottom;
extern double layoutLeft, layoutTop;
extern int32_t fontText, fontTitle;
extern double loadingProgress;
extern p_area_cell specularColor, emissionColor;  // 16-byte areas of four floats

// Sound, music, transitions, particles, texts.
extern int32_t soundOn, musicOn, musicVolume, musicVolumeMax;
extern int32_t soundClick, soundUncover, soundCover, soundStack;
extern int32_t transitionRunning;
extern double transitionProgress;
struct TransitionArgs {  // playTransition's arguments, named in transition::
  int32_t phase;   // opening or closing
  int32_t colour;  // black or menuGreen
  int32_t music;   // withMusic or withoutMusic
};
extern TransitionArgs transitionArgs;
extern int32_t spriteCount, spriteShape;
extern p_string statusText, versionText, startDir;

// The card counts, in the order the menu's count card cycles through them: `cardCounts` holds
// them in entries 1..9 from the start (entry 10 is 0). The menu offers the first
// `menuCardCountEntries`, each with its picture "num<count>.png" in slot::cardCountBase + entry.
constexpr int32_t offeredCardCounts[] = {4, 6, 8, 12, 16, 24, 30, 36, 64};
constexpr int32_t offeredCardCountEntries = static_cast<int32_t>(std::size(offeredCardCounts));
constexpr int32_t menuCardCountEntries = 8;

// The numbered pictures of the cards: faces "1.png" .. in texture slots 1..cardFaceCount (the
// motifs a round deals from: `motifCount` starts at it), shadows "shadow1.tex" .. in
// slot::cardShadowBase + 1..cardShadowCount.
constexpr int32_t cardFaceCount = 20, cardShadowCount = 10;

// Texture slots that more than one module names.
namespace slot {
constexpr int32_t backBlue = 120, backRed = 134, backGreen = 135, backYellow = 152;
constexpr int32_t edge = 121;
constexpr int32_t menuClose = 133, menuMusic = 136, menuSound = 137, menuSettings = 138;
constexpr int32_t start = 139, onePlayer = 140, cardCountBase = 143;
constexpr int32_t white = 153, radial = 155, player = 157, crown = 158, pattern = 159;
constexpr int32_t replay = 169, boxTop = 171, boxSide1 = 172, boxSide2 = 173;
constexpr int32_t shadowRect = 175, shadowSemicircle = 176, shadowArc = 177, deco = 178,
                  shadowFir = 179;
constexpr int32_t cardShadowBase = 22;  // shadow n (1..cardShadowCount) in slot 22 + n
}  // namespace slot

static_assert(cardFaceCount <= slot::cardShadowBase, "a card face would overwrite a card shadow");
static_assert(menuCardCountEntries <= offeredCardCountEntries, "the menu offers a count not in the table");

// Pick names of what is not a card.
namespace pick {
constexpr int32_t iconBase = 512;  // an icon button drawn without a name: slot + 512
constexpr int32_t close = 645, music = 648, sound = 649, settings = 650, replay = 681;
constexpr int32_t creditsMusic = 1024, creditsLicence = 1025, creditsFont2 = 1026,
                  creditsFont1 = 1027, creditsTop = 1028;
constexpr int32_t nothing = -1;
}  // namespace pick

// The four menu cards by their card number, which is also their pick name in the menu.
namespace menuCard {
constexpr int32_t cardSet = 1, cardCount = 2, players = 3, start = 4;
constexpr int32_t count = 4;
}  // namespace menuCard

// A card's movement (`card.moveState`).
namespace movement {
constexpr uint16_t atRest = 0, turningUp = 1, flyingToStack = 2, turningDown = 3;
}  // namespace movement

// Why a frame is asked for: what each writer stores in `redrawCode` (none: no frame asked for).
namespace redraw {
constexpr int32_t none = 0;
constexpr int32_t menuSetUp = 2, transitionStep = 3, particlesFalling = 4, start = 5, input = 6,
                  hoverChange = 7, menuClick = 8, cardPicked = 11, cardMoving = 13, roundSetUp = 14,
                  zoom = 22, tilt = 23, turn = 24;
}  // namespace redraw

// The arguments of playTransition (kept in `transitionArgs`).
namespace transition {
// The phase: closing, the overlay fades in over the old scene before a change (the music fades
// out); opening, it fades out over the new scene after the change (the music fades in).
constexpr int32_t opening = 1, closing = 2;
// The overlay's colour.
constexpr int32_t black = 0, menuGreen = 2;
// Whether the music fades with the overlay.
constexpr int32_t withoutMusic = 0, withMusic = 1;
}  // namespace transition
