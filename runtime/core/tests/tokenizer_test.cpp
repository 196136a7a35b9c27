// p_strtok: one saved position for the whole runtime, runs of delimiters skipped, and a nested
// scan that saves and restores the outer one's position.
#include "core/tokenizer.h"

#include <gtest/gtest.h>

namespace {

TEST(Tokenizer, KeepsOnePositionAndSkipsEmptyTokens) {
  char text[] = ",,ab,,c,";
  EXPECT_STREQ(p_strtok(text, ","), "ab");
  EXPECT_STREQ(p_strtok(nullptr, ","), "c");
  EXPECT_EQ(p_strtok(nullptr, ","), nullptr);
  EXPECT_EQ(p_strtok(nullptr, ","), nullptr);
  char other[] = "x;y";
  EXPECT_STREQ(p_strtok(other, ";,"), "x");
  EXPECT_STREQ(p_strtok(nullptr, ";,"), "y");
}

TEST(Tokenizer, ANestedScanRestoresTheOuterPosition) {
  char outer[] = "a,b";
  char inner[] = "x y";
  EXPECT_STREQ(p_strtok(outer, ","), "a");
  char* saved = p_strtok_position();
  EXPECT_STREQ(p_strtok(inner, " "), "x");
  p_strtok_restore(saved);
  EXPECT_STREQ(p_strtok(nullptr, ","), "b");
  EXPECT_EQ(p_strtok(nullptr, ","), nullptr);
}

}  // namespace
