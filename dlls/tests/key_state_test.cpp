// key_state_test: what the game's steps read of mouser.dll's entries for orders of downs, ups
// and steps as the hooks report them, without the hooks: zero-length and held presses, presses
// that wait their turn, a button's up that never came, a key's repeat, and input made while
// another program's window is in front.
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>

#include "key_state.h"

namespace zelmora_mouser {
namespace {

// A case is a sequence of events, "S" a step of the game, "X+" key X down while the game's window
// (or the bare desktop) is in front, "X!" down while another program's window is, "X-" up; keys
// L, R (left and right button), E (Return), A. `read`: entry `key` as the game reads it after each
// step, in order.
struct order_case {
  const char* name;
  const char* events;
  char key;
  const char* read;
};

const order_case order_cases[] = {
    {"a zero-length press is read down, then up", "L+ L- S S S", 'L', "100"},
    {"a held press is down until the step after its up", "L+ S S L- S S", 'L', "1100"},
    {"an up right after the step that showed the press shows a step later", "L+ S L- S", 'L', "10"},
    {"two presses before a step are shown one after the other", "L+ L- L+ L- S S S S", 'L', "1010"},
    {"a press while the first still shows waits for its up", "L+ S L- L+ L- S S S", 'L', "1010"},
    {"a button's up that never came: the next press is a press of its own", "L+ S S L+ L- S S S", 'L', "11010"},
    {"... also while the first press still waits", "L+ L+ L- S S S S", 'L', "1010"},
    {"... and for the right button", "R+ S R+ R- S S S", 'R', "1010"},
    {"a held key repeats its down: one press", "E+ S E+ E+ S E- S S", 'E', "1100"},
    {"a press while another program is in front shows nothing", "E! E- S S", 'E', "00"},
    {"a key held across a press that is not for the game stays down until its up", "A+ S E! S E- A- S S", 'A',
     "1100"},
    {"a press still waiting is dropped by a press that is not for the game", "A+ A- E! S S", 'A', "00"},
    {"... even while it is held", "A+ E! S A- S", 'A', "00"},
    {"after a dropped press, the next press of the game shows", "A+ E! E- A- S A+ A- S S", 'A', "010"},
};

int key_of(char name) {
  switch (name) {
    case 'L': return VK_LBUTTON;
    case 'R': return VK_RBUTTON;
    case 'E': return VK_RETURN;
    default: return 'A';
  }
}

// The entries read after each step of the case's events.
std::string play(const order_case& c) {
  key_state state;
  if (!state.create()) return "no memory";
  std::string read;
  std::istringstream events(c.events);
  std::string event;
  while (events >> event) {
    if (event == "S") {
      state.step(nullptr);
      read += state.cells()->keys[key_of(c.key)] > 0 ? '1' : '0';
    } else if (event[1] == '-') {
      state.release(key_of(event[0]));
    } else {
      state.press(key_of(event[0]), event[1] == '+');
    }
  }
  state.destroy();
  return read;
}

TEST(KeyState, EachOrderOfDownsUpsAndStepsReadsAsTheGameShouldSeeIt) {
  for (const order_case& c : order_cases) {
    EXPECT_EQ(play(c), c.read) << c.name << ": " << c.events;
  }
}

}  // namespace
}  // namespace zelmora_mouser
