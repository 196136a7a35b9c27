// settings: the game's six registry values, read at start and written at the end.
#include "program/settings.h"

#include <cstdint>
#include <string>

#include "program/game_state.h"
#include "program/procedure.h"

namespace {

const p_string& root() {
  static const p_string text("HKEY_1");  // the current user's hive
  return text;
}
const p_string& key() {
  static const p_string text("SOFTWARE\\Ostrevan\\Zelmora");
  return text;
}

// What no setting accepts, so that validateSettings gives the setting its default.
constexpr int32_t unusableValue = INT32_MIN;

// The stored text's number as an integer. A number beyond the 32-bit range (or none that is
// finite: "1e999", "nan") is unusable: its 32-bit form would wrap into some unrelated value
// ("4294967304" into 8) and be taken for a setting the player never made.
int32_t readValue(const char* name) {
  const p_variant number = p_val(p_read_profile_string(root(), key(), p_string(name)));
  if (!(number.float_value >= -2147483648.0 && number.float_value <= 2147483647.0)) return unusableValue;
  return number.int_value;
}

void writeValue(const char* name, int32_t value) {
  p_write_profile_string(root(), key(), p_string(name), p_string(std::to_string(value).c_str()));
}

}  // namespace

void validateSettings() {
  if (numPlayer < 1 || numPlayer > 4) numPlayer = 0;
  // The count card shows the count of its index and a round deals numCards: the two are kept
  // only as a pair that agrees, else both fall back together (a menu showing 8 cards while the
  // round deals 16 would be a setting the player never made).
  if (numCardsIndex < 1 || numCardsIndex > menuCardCountEntries ||
      cardCounts->at(numCardsIndex) != numCards) {
    numCardsIndex = 0;
    numCards = 0;
  }
  if (soundOn != 0 && soundOn != 1) soundOn = 1;
  if (musicOn != 0 && musicOn != 1) musicOn = 1;
}

void readSettings() {
  p_set("ErrorLevel", value(-1));  // a value that cannot be read reads as ""
  if (readValue("notFirst") == 1) {
    numCardsIndex = readValue("numCardsIndex");
    numCards = readValue("numCards");
    numPlayer = readValue("numPlayer");
    soundOn = readValue("soundOn");
    musicOn = readValue("musicOn");
  }
  p_set("ErrorLevel", value(0));
}

void writeSettings() {
  writeValue("notFirst", 1);
  writeValue("numCards", numCards);
  writeValue("numCardsIndex", numCardsIndex);
  writeValue("numPlayer", numPlayer);
  writeValue("soundOn", soundOn);
  writeValue("musicOn", musicOn);
}
