// Menu actions (card count and players cycling, the sound and music toggles, the credits pages,
// the start card, replay), the sound procedures, and the settings read from and written to the
// registry with their validation.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "program/credits.h"
#include "program/game_state.h"
#include "program/main_loop.h"
#include "program/menu_actions.h"
#include "program/procedure.h"
#include "program/settings.h"
#include "program/sound.h"
#include "support/rule_harness.h"

namespace {

using Texts = std::vector<std::string>;

TEST(MenuActions, TheCardCountCyclesThroughTheOfferedCounts) {
  RuleHarness game;
  game.menu(1, 5, 16);
  game.settle();
  game.pointAt(2);
  game.step(20);  // the hover pick finds the card count
  // Records are cleared after the hover steps, so only the nine clicks' sounds are counted.
  game.clearRecords();
  const int32_t counts[] = {24, 30, 36, 4, 6, 8, 12, 16, 24};
  for (int32_t i = 0; i < 9; ++i) {
    game.click(2);
    // Each click moves the index on by one and wraps from 8 to 1, starting from index 5. For click
    // i the index is (5 + i) % 8 + 1: i = 0 gives 6 and 24 cards, i = 3 gives 1 and 4 cards, and i
    // = 8 lands on 6 again, which is why the count table ends by repeating its first entry.
    const int32_t index = (5 + i) % 8 + 1;
    EXPECT_EQ(numCardsIndex, index);
    EXPECT_EQ(numCards, counts[i]);
    // The count card's motif is 143 plus the index, so index 1 shows 144 and index 8 shows 151.
    EXPECT_EQ(cardAt(2).motif, 143 + index);
    game.step();  // the label is rebuilt for the unchanged hover name
    // The card-count label puts six spaces in front of the count.
    EXPECT_EQ(std::string(statusText.c_str()), "      " + std::to_string(counts[i]) + " Cards");
  }
  // Each of the nine clicks plays exactly one click sound and nothing else.
  EXPECT_EQ(game.sounds(), Texts(9, "click"));
}

TEST(MenuActions, ThePlayerCountCyclesOneToFour) {
  RuleHarness game;
  game.menu(3, 5);
  // Starting from 3 players, each click adds one and wraps from 4 to 1, so five clicks give 4, 1,
  // 2, 3, 4.
  const int32_t players[] = {4, 1, 2, 3, 4};
  for (int32_t expected : players) {
    game.click(3);
    EXPECT_EQ(numPlayer, expected);
    // The players card shows motif 139 plus the count, which is 140 to 143.
    EXPECT_EQ(cardAt(3).motif, 139 + expected);
    EXPECT_LE(prevHoverName, -102);  // a refresh of the label is due
    EXPECT_GE(prevHoverName, -200);
    game.step();
    // The label is only rebuilt one step after the click; the player label has seven leading
    // spaces.
    EXPECT_EQ(std::string(statusText.c_str()), "       " + std::to_string(expected) + " Player");
  }
}

// Switching off plays nothing and switching on plays one click, so whether the toggle's own click
// sounds depends on the new value of soundOn.
TEST(MenuActions, SoundToggleIsSilentWhenItSwitchesOffAndClicksWhenOn) {
  RuleHarness game;
  game.menu();
  game.settle();
  game.clearRecords();
  game.click(pick::sound);
  EXPECT_EQ(soundOn, 0);
  EXPECT_TRUE(game.sounds().empty());
  game.click(3);  // other clicks are silent while the sound is off
  EXPECT_TRUE(game.sounds().empty());
  game.click(pick::sound);
  EXPECT_EQ(soundOn, 1);
  EXPECT_EQ(game.sounds(), Texts{"click"});
}

// The toggle flips musicOn and plays a click. The volume starts from 250 and moves by 2 each
// iteration, down while the music is off and up while it is on. That gives 248 after the first
// click, 246 one iteration later, and 248 again after the second click.
TEST(MenuActions, MusicToggleFadesTheMusicOutAndIn) {
  RuleHarness game;
  game.menu();
  game.settle();
  game.clearRecords();
  game.click(pick::music);
  EXPECT_EQ(musicOn, 0);
  EXPECT_EQ(game.sounds(), Texts{"click"});
  EXPECT_EQ(musicVolume, 248);  // the same iteration starts the fade
  game.click(pick::music);
  EXPECT_EQ(musicOn, 1);
  EXPECT_EQ(musicVolume, 248);  // 246 after the iteration between the clicks, then up again
}

TEST(MenuActions, CreditsLinesMinimiseAndOpenTheirPages) {
  RuleHarness game;
  game.menu();
  game.settle();
  game.clearRecords();
  // Each of the five credits names opens one page, in click order, and plays one click. The page
  // for name 1028 comes from creditsPage rather than from a fixed text.
  for (int32_t name : {1028, 1024, 1025, 1027, 1026}) game.click(name);
  EXPECT_EQ(game.pages(), (Texts{creditsPage(1028), "https://en.wikipedia.org/wiki/Jingle_Bells",
                                 "https://creativecommons.org/publicdomain/zero/1.0/",
                                 "http://www.craigrozynski.com", "http://www.impallari.com"}));
  EXPECT_EQ(game.sounds(), Texts(5, "click"));
  EXPECT_EQ(menuMode, 1);  // the game keeps running
}

// Clicking card 1 and the settings button changes no setting and starts no movement; all either
// one does is play a click.
TEST(MenuActions, CardSetAndSettingsOnlyClick) {
  RuleHarness game;
  game.menu(2, 3, 8);
  game.settle();
  game.clearRecords();
  game.click(1);
  game.click(pick::settings);
  EXPECT_EQ(game.sounds(), Texts(2, "click"));
  EXPECT_EQ(numPlayer, 2);
  EXPECT_EQ(numCardsIndex, 3);
  EXPECT_EQ(numCards, 8);
  for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(cardAt(i).moveState, movement::atRest);
}

// While the menu cards are still turning face up, the start card gives only its click. Once they
// rest, it also plays uncover, records a 100 ms sleep first, turns all four cards face down and
// clears their pick order.
TEST(MenuActions, TheStartCardActsOnlyOnceTheMenuCardsRest) {
  RuleHarness game;
  game.menu(2, 3, 8);
  game.step(5);
  game.clearRecords();
  game.click(4);  // the menu cards are still turning face up
  EXPECT_EQ(game.sounds(), Texts{"click"});
  EXPECT_EQ(cardAt(4).moveState, movement::turningUp);
  game.settle();
  game.clearRecords();
  game.click(4);
  EXPECT_EQ(game.sounds(), (Texts{"click", "uncover"}));
  EXPECT_EQ(game.sleeps().front(), 100);
  for (int32_t i = 1; i <= 4; ++i) {
    EXPECT_EQ(cardAt(i).moveState, movement::turningDown);
    EXPECT_EQ(cardAt(i).pickOrder, 0);
  }
  EXPECT_EQ(menuMode, 1);
  // The round begins in the iteration that finds the first card face down.
  int iterations = 0;
  // The 100-iteration bound makes a round that never begins fail the count check instead of
  // hanging the test.
  while (menuMode == 1 && iterations < 100) {
    game.step();
    ++iterations;
  }
  EXPECT_EQ(iterations, 60);
  EXPECT_EQ(roundMode, 1);
  EXPECT_EQ(cardsInPlay, 8);
  EXPECT_EQ(numPlayer, 2);
  // A 200 ms sleep must appear among the recorded sleeps of the start; its position is not
  // checked.
  EXPECT_NE(std::find(game.sleeps().begin(), game.sleeps().end(), 200), game.sleeps().end());
  for (int32_t i = 1; i <= 8; ++i) EXPECT_EQ(cardAt(i).moveState, movement::atRest);
}

// A 6-card round for 3 players is played to its end. Replay then starts the next round within the
// click's own iteration, plays no sound and records only a 15 ms sleep.
TEST(MenuActions, ReplayStartsANewRoundAtOnceWithTheSameSettings) {
  RuleHarness game;
  game.menu(3, 2, 6);
  game.round(6, 3);
  // Each pass takes the lowest-numbered card not yet taken, then its partner. Every pick settles
  // before the next click, so no click is refused.
  while (takenCards < cardsInPlay) {
    int32_t a = 1;
    while (cardAt(a).taken != 0) ++a;
    game.click(a);
    game.settle();
    game.click(game.partnerOf(a));
    game.settle();
  }
  game.clearRecords();
  game.click(pick::replay);
  EXPECT_EQ(roundMode, 1);
  // takenCards is a double, hence the comparison with 0.0.
  EXPECT_EQ(takenCards, 0.0);
  EXPECT_EQ(cardsInPlay, 6);
  EXPECT_EQ(numPlayer, 3);
  EXPECT_TRUE(game.sounds().empty());
  EXPECT_EQ(game.sleeps(), std::vector<int32_t>{15});
}

// ---- Sound and music.

TEST(Sound, EffectsByExactNameAndClickForAnyOther) {
  // Only the four exact names pick their own effect. Another case, an empty name or a trailing
  // space all fall back to the click, handle 1.
  struct Case {
    const char* name;
    const char* played;
    int32_t handle;  // the harness loads click, uncover, cover, stack as 1..4
  } cases[] = {{"click", "click", 1}, {"uncover", "uncover", 2}, {"cover", "cover", 3},
               {"stack", "stack", 4}, {"Stack", "click", 1},     {"", "click", 1},
               {"stack ", "click", 1}};
  for (const Case& c : cases) {
    // A fresh harness for each name keeps only that one call in the records.
    RuleHarness game;
    gameCall(playSound, c.name);
    EXPECT_EQ(game.sounds(), Texts{c.played}) << "\"" << c.name << "\"";
    EXPECT_EQ(game.dllCalls(), Texts{"DSoundPlay " + std::to_string(c.handle) + " 0"}) << c.name;
  }
}

// When the stack effect fails to load, loading goes on through the global volume call and
// soundStack stays 0. Playing stack afterwards then makes no sound at all, not even the fallback
// click, while cover still plays.
TEST(Sound, AnEffectThatDidNotLoadPlaysNothing) {
  RuleHarness game;
  game.failSoundLoad("stack");
  gameCall(loadSounds);
  EXPECT_EQ(game.dllCalls(), (Texts{"DSoundInit", "DSoundLoad data\\sounds\\click.wav",
                                    "DSoundLoad data\\sounds\\uncover.wav",
                                    "DSoundLoad data\\sounds\\cover.wav",
                                    "DSoundLoad data\\sounds\\stack.wav", "DSoundSetGlobalVolume 0"}));
  EXPECT_EQ(soundStack, 0);
  EXPECT_NE(soundCover, 0);
  game.clearRecords();
  gameCall(playSound, "stack");
  gameCall(playSound, "cover");
  EXPECT_EQ(game.sounds(), Texts{"cover"});
}

// Whatever the current mode, including none, the old track is stopped and closed before the new
// one opens. The volume sent is 250 with music on and 0 with it off, and musicVolume matches it.
TEST(Music, ThePreviousTrackIsAlwaysStoppedAndClosedFirst) {
  // "stopped": a track that has just ended, which the main loop has not restarted yet.
  for (const char* mode : {"playing", "stopped", ""}) {
    for (int32_t on : {1, 0}) {
      RuleHarness game;
      game.setMusicMode(mode);
      musicOn = on;
      gameCall(playMusic, "winteryloop");
      const std::string volume = on == 1 ? "250" : "0";
      EXPECT_EQ(game.mci(), (Texts{"STOP MP3", "CLOSE MP3",
                                   "OPEN \"data\\music\\winteryloop.mp3\" TYPE MPEGVIDEO ALIAS MP3",
                                   "SETAUDIO MP3 VOLUME TO " + volume, "SET MP3 VIDEO OFF", "PLAY MP3"}))
          << mode;
      EXPECT_EQ(musicVolume, on == 1 ? 250 : 0);
    }
  }
}

// Going through the menu and then a round opens the menu track first and the round track second.
TEST(Music, MenuAndRoundHaveTheirOwnTracks) {
  RuleHarness game;
  game.menu();
  game.round(4, 1);
  Texts opened;
  // rfind at position 0 matches only commands that begin with "OPEN ".
  for (const std::string& command : game.mci())
    if (command.rfind("OPEN ", 0) == 0) opened.push_back(command);
  EXPECT_EQ(opened, (Texts{"OPEN \"data\\music\\jinglebells.mp3\" TYPE MPEGVIDEO ALIAS MP3",
                           "OPEN \"data\\music\\winteryloop.mp3\" TYPE MPEGVIDEO ALIAS MP3"}));
}

// ---- Settings in the registry (the test prefix's own current-user hive).

const char* const settingsKey = "SOFTWARE\\Ostrevan\\Zelmora";

// Deletes the key first so each case sees only its own values, then writes every pair as a string,
// counting the terminating zero in its size. The ASSERT returns from this void helper if the key
// cannot be created.
void storeSettings(const std::vector<std::pair<const char*, const char*>>& values) {
  RegDeleteKeyA(HKEY_CURRENT_USER, settingsKey);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, settingsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  for (const auto& [name, text] : values)
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(strlen(text) + 1));
  RegCloseKey(key);
}

std::string storedValue(const char* name) {
  char text[64] = {};
  // One byte less than the buffer is offered, so the zeroed last byte always ends the text.
  DWORD size = sizeof text - 1;
  // Any failure, whether the value is missing or is not a string, yields the marker "(none)".
  if (RegGetValueA(HKEY_CURRENT_USER, settingsKey, name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
    return "(none)";
  return text;
}

// The expected fields are the values after reading and validation. A 0 for index, count or players
// means a fallback, which the later menu set-up fills in.
struct SettingsCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> stored;
  int32_t cardIndex, cards, players, sound, music;
};

TEST(Settings, ReadAndValidated) {
  // Index 2 belongs to 6 cards and index 3 to 8, as the count cycle shows. So 2 with 8, or 3 with
  // 64, resets index and count together, while players, sound and music keep their valid values. A
  // notFirst that does not read as 1 discards every stored value; "1.0" still reads as 1.
  const SettingsCase cases[] = {
      {"nothing stored", {}, 0, 0, 0, 1, 1},
      {"all stored",
       {{"notFirst", "1"}, {"numCardsIndex", "3"}, {"numCards", "8"}, {"numPlayer", "4"}, {"soundOn", "0"}, {"musicOn", "0"}},
       3, 8, 4, 0, 0},
      {"notFirst 0 ignores the rest",
       {{"notFirst", "0"}, {"numCardsIndex", "3"}, {"numCards", "8"}, {"numPlayer", "4"}, {"soundOn", "0"}},
       0, 0, 0, 1, 1},
      {"a missing value reads as 0", {{"notFirst", "1"}, {"numPlayer", "2"}}, 0, 0, 2, 0, 0},
      {"decimal texts with a fraction are cut",
       {{"notFirst", "1.0"}, {"numCardsIndex", "2.7"}, {"numCards", "6"}, {"numPlayer", "3.9"}, {"soundOn", "1"}, {"musicOn", "1"}},
       2, 6, 3, 1, 1},
      {"values the game cannot play with fall back",
       {{"notFirst", "1"}, {"numCardsIndex", "9"}, {"numCards", "64"}, {"numPlayer", "7"}, {"soundOn", "5"}, {"musicOn", "-1"}},
       0, 0, 0, 1, 1},
      {"an odd count and a count not offered fall back",
       {{"notFirst", "1"}, {"numCardsIndex", "0"}, {"numCards", "7"}, {"numPlayer", "0"}, {"soundOn", "1"}, {"musicOn", "0"}},
       0, 0, 0, 1, 0},
      {"an index and a count that disagree fall back together",
       {{"notFirst", "1"}, {"numCardsIndex", "3"}, {"numCards", "64"}, {"numPlayer", "2"}, {"soundOn", "1"}, {"musicOn", "1"}},
       0, 0, 2, 1, 1},
      {"two offered values that are not a pair fall back together",
       {{"notFirst", "1"}, {"numCardsIndex", "2"}, {"numCards", "8"}, {"numPlayer", "2"}, {"soundOn", "1"}, {"musicOn", "1"}},
       0, 0, 2, 1, 1},
      {"a negative count falls back",
       {{"notFirst", "1"}, {"numCardsIndex", "-3"}, {"numCards", "-16"}, {"numPlayer", "-1"}, {"soundOn", "0"}, {"musicOn", "1"}},
       0, 0, 0, 0, 1},
      {"numbers beyond 32 bits fall back instead of wrapping",
       {{"notFirst", "1"}, {"numCardsIndex", "4294967299"}, {"numCards", "4294967304"}, {"numPlayer", "-4294967294"},
        {"soundOn", "4294967296"}, {"musicOn", "99999999999999999999"}},
       0, 0, 0, 1, 1},
      {"numbers too large for a double fall back",
       {{"notFirst", "1"}, {"numCardsIndex", "1e999"}, {"numCards", "-1e999"}, {"numPlayer", "1e400"}, {"soundOn", "1e999"}, {"musicOn", "-1e999"}},
       0, 0, 0, 1, 1},
      {"a notFirst beyond 32 bits is not 1",
       {{"notFirst", "4294967297"}, {"numCardsIndex", "3"}, {"numCards", "8"}, {"numPlayer", "4"}, {"soundOn", "0"}, {"musicOn", "0"}},
       0, 0, 0, 1, 1},
      {"texts without a number read as 0",
       {{"notFirst", "1"}, {"numCardsIndex", "abc"}, {"numCards", "zw\xF6lf"}, {"numPlayer", ""}, {"soundOn", "on"}, {"musicOn", "yes"}},
       0, 0, 0, 0, 0},
  };
  // Each case gets a fresh harness and rewrites the key from scratch.
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.name);
    RuleHarness game;
    storeSettings(c.stored);
    readSettings();
    validateSettings();
    EXPECT_EQ(numCardsIndex, c.cardIndex);
    EXPECT_EQ(numCards, c.cards);
    EXPECT_EQ(numPlayer, c.players);
    EXPECT_EQ(soundOn, c.sound);
    EXPECT_EQ(musicOn, c.music);
    EXPECT_EQ(p_errorlevel(), 0);
    // What the game then shows and deals is playable.
    game.menu(numPlayer, numCardsIndex, numCards);
    EXPECT_GE(numPlayer, 1);
    EXPECT_LE(numPlayer, 4);
    EXPECT_GE(numCardsIndex, 1);
    EXPECT_LE(numCardsIndex, 8);
    EXPECT_LE(startCardCount(), 36);
    // The count table's entry at the index must equal the number of cards the start deals.
    EXPECT_EQ(cardCounts->at(numCardsIndex), startCardCount());  // the count card shows what is dealt
  }
  RegDeleteKeyA(HKEY_CURRENT_USER, settingsKey);
}

TEST(Settings, WrittenAsDecimalTexts) {
  RuleHarness game;
  // The key is removed before writing, so storedValue can only see what writeSettings stored,
  // including notFirst as "1".
  RegDeleteKeyA(HKEY_CURRENT_USER, settingsKey);
  numCards = 24;
  numCardsIndex = 6;
  numPlayer = 3;
  soundOn = 0;
  musicOn = 1;
  writeSettings();
  EXPECT_EQ(storedValue("notFirst"), "1");
  EXPECT_EQ(storedValue("numCards"), "24");
  EXPECT_EQ(storedValue("numCardsIndex"), "6");
  EXPECT_EQ(storedValue("numPlayer"), "3");
  EXPECT_EQ(storedValue("soundOn"), "0");
  EXPECT_EQ(storedValue("musicOn"), "1");
  // Reading the written strings back and validating them returns the same 24 cards and 3 players.
  readSettings();
  validateSettings();
  EXPECT_EQ(numCards, 24);
  EXPECT_EQ(numPlayer, 3);
  RegDeleteKeyA(HKEY_CURRENT_USER, settingsKey);
}

}  // namespace
