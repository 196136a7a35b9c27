// frame_scenes: whole frames on the probe host (support/scene_probe.h). The game's own set-ups
// (setupMenu, newGame) put the state in place, the cards are then posed as the main loop leaves
// them at rest, and every texture slot that a frame reads holds a solid fixture colour that tells
// it apart. drawFrame() runs drawScene and gives the back buffer as it stood at "Show".
#pragma once
#include <cstdint>
#include <vector>

#include "support/scene_probe.h"

namespace scenes {

// The fixture colours (0..255, alpha 255 unless said).
namespace colour {
constexpr probe::Rgba face{255, 200, 150, 255};       // every card motif
constexpr probe::Rgba backBlue{40, 60, 200, 255}, backRed{200, 40, 40, 255};
constexpr probe::Rgba backGreen{40, 160, 40, 255}, backYellow{220, 200, 40, 255};
constexpr probe::Rgba edge{128, 128, 128, 255};
constexpr probe::Rgba pattern{60, 110, 60, 255};      // the table's pattern
constexpr probe::Rgba radial{255, 255, 255, 128};     // the table's light, half transparent
constexpr probe::Rgba decoShadow{90, 90, 90, 128};
constexpr probe::Rgba box{150, 100, 50, 255};
constexpr probe::Rgba close{0, 200, 200, 255};
constexpr probe::Rgba music{200, 200, 0, 255};
constexpr probe::Rgba sound{0, 200, 100, 255};
constexpr probe::Rgba settings{100, 100, 220, 255};
constexpr probe::Rgba replay{255, 128, 0, 255};
constexpr probe::Rgba white{255, 255, 255, 255};      // panel and crown pictures: the tint shows
// The ornament by its quadrants (bottom left, bottom right, top left, top right, upright).
constexpr probe::Rgba ornament[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
                                     {255, 255, 0, 255}};
// The one colour no fixture texture has: what the pick property paints the thing it checks in.
constexpr probe::Rgba marker{255, 0, 255, 255};
}  // namespace colour

// Once per program: the particle records, made and out of play (the probe host made the rest of
// the running game).
void prepareHost();
// Every slot a frame reads gets its fixture texture (the others stay 0); the four decoration
// objects are empty lists.
void useFixtureTextures();

// The menu once its cards have turned face up and come to rest.
void showMenu(int32_t players);
// A new round of n cards for that many players (newGame), every card at rest face down.
void dealRound(int32_t n, int32_t players);
// Every pair of the dealt round won, pair k (in dealing order) by owners[k % size]: the cards lie
// on their owners' stacks as their flight leaves them, the pair counts and `takenCards` follow.
void finishRound(const std::vector<int32_t>& owners);
// No particle in play and none left to start.
void stopParticles();

// drawScene(0) under a watch of the 3D layer: the back buffer as "Show" found it.
probe::Snapshot drawFrame();
// The pick pass at a window point: "StartTest", drawPickScene, "EndTest".
int32_t pickScene(const probe::WindowPoint& p);

// The window point of a point of the table (before the round's card offset) under the camera.
probe::WindowPoint tableToWindow(double x, double y);

// The camera of a round: zoom, tilt and turn (and the main loop's targets with them).
struct View {
  double zoom, tilt, turn;
};
void setView(const View& view);
// Moves a card lying flat (its x and y, table units; its height card.z kept) so that its centre
// lies under the overlay point (x, y) as the eye sees it, in the space where the current mode
// draws its cards (the menu lead-in, or a round's camera and card offset). False when that
// place does not lie beyond the near plane.
bool poseCardUnder(int32_t number, double x, double y);
// The highest overlay y that a card lying flat at its place reaches (its corners seen from the
// eye).
double cardTopOnOverlay(int32_t number);
// An unlit colour c blended at alpha a over the colour under it.
probe::Rgba blend(probe::Rgba c, double a, probe::Rgba under);
probe::Rgba unlit(probe::Rgba c);

}  // namespace scenes
