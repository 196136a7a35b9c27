// Tests of the date and time texts: every mode from given parts (German names as code page
// 1252 bytes, the mail-style zone), and the live forms against the system clock.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "core/datetime.h"

namespace {

// Copies exactly length bytes from the buffer, so the compared text needs no terminating NUL and
// stops at the reported length even if the buffer holds more.
std::string T(const p_string& s) { return std::string(s.buffer, static_cast<size_t>(s.length)); }

// Sunday 24 December 2023, 9:05:07.005.
const p_clock_parts kChristmasEve = {2023, 12, 24, 0, 9, 5, 7, 5};
// Tuesday 5 March 2024, 23:59:59.999.
const p_clock_parts kMarch = {2024, 3, 5, 2, 23, 59, 59, 999};

// Parts are given as year, month, day, weekday (0 is Sunday, 2 is Tuesday), hour, minute, second,
// millisecond. The locale pairs a date-order digit with a separator: order 0 gives month/day/year,
// 1 day.month.year, 2 year-month-day, and an unknown order such as 7 gives an empty mode 0 text.
// Modes 4 and 9 give the separator followed by the order letters, while -1 with order 5 gives the
// separator alone.
TEST(DateText, Modes) {
  const p_date_locale dotted = {1, "."};
  // The bias is in minutes with the opposite sign of the printed zone: -60 prints +0100, 300
  // prints -0500, and -330 (5 hours 30) prints +0530. Mode 5 does not zero-pad the time fields, as
  // 9:5:7 shows.
  struct { int mode; p_clock_parts t; p_date_locale locale; int bias; const char* text; } cases[] = {
      {0, kChristmasEve, {1, "."}, 0, "24.12.2023"},
      {0, kChristmasEve, {0, "/"}, 0, "12/24/2023"},
      {0, kChristmasEve, {2, "-"}, 0, "2023-12-24"},
      {0, kMarch, {1, "."}, 0, "05.03.2024"},
      {0, kMarch, {7, "."}, 0, ""},
      {1, kChristmasEve, dotted, 0, "24. Dezember 2023"},
      {1, kMarch, dotted, 0, "5. M\xE4rz 2024"},
      {2, kChristmasEve, dotted, 0, "Sonntag, der 24. Dezember 2023"},
      {2, kMarch, dotted, 0, "Dienstag, der 5. M\xE4rz 2024"},
      {3, kChristmasEve, dotted, 0, "20231224"},
      {3, kMarch, dotted, 0, "20240305"},
      {5, kChristmasEve, dotted, -60, "Sun, 24 Dec 2023 9:5:7 +0100"},
      {5, kMarch, dotted, 300, "Tue, 5 Mar 2024 23:59:59 -0500"},
      {5, kMarch, dotted, 0, "Tue, 5 Mar 2024 23:59:59 +0000"},
      {5, kMarch, dotted, -330, "Tue, 5 Mar 2024 23:59:59 +0530"},
      {4, kMarch, {1, "."}, 0, ".dMy"},
      {4, kMarch, {0, "/"}, 0, "/Mdy"},
      {9, kMarch, {2, "-"}, 0, "-yMd"},
      {-1, kMarch, {5, "."}, 0, "."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(T(p_format_date(c.mode, c.t, c.locale, c.bias)), c.text) << "mode " << c.mode;
}

// Full names are indexed from 1 for months and from 0 (Sunday) for weekdays. Abbreviations are
// English while full names are German. An index out of range, such as month 0 or weekday 7, gives
// an empty string rather than failing.
TEST(DateText, Names) {
  const char* months[] = {"Januar", "Februar", "M\xE4rz", "April", "Mai", "Juni", "Juli",
                          "August", "September", "Oktober", "November", "Dezember"};
  const char* days[] = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
  for (int m = 1; m <= 12; ++m) EXPECT_STREQ(p_month_name(m), months[m - 1]);
  for (int d = 0; d < 7; ++d) EXPECT_STREQ(p_weekday_name(d), days[d]);
  EXPECT_STREQ(p_month_abbrev(5), "May");
  EXPECT_STREQ(p_weekday_abbrev(4), "Thu");
  EXPECT_STREQ(p_month_name(0), "");
  EXPECT_STREQ(p_weekday_name(7), "");
}

// Mode 0 zero-pads hours and minutes. Mode 1 pads seconds to two digits but prints milliseconds
// unpadded, so 7 s 5 ms gives "07.5" and 59 s 999 ms gives "59.999". Any other mode gives an empty
// text.
TEST(TimeText, Modes) {
  EXPECT_EQ(T(p_format_time(0, kChristmasEve)), "09:05");
  EXPECT_EQ(T(p_format_time(1, kChristmasEve)), "07.5");
  EXPECT_EQ(T(p_format_time(0, kMarch)), "23:59");
  EXPECT_EQ(T(p_format_time(1, kMarch)), "59.999");
  EXPECT_EQ(T(p_format_time(2, kMarch)), "");
  EXPECT_EQ(T(p_format_time(-1, kMarch)), "");
}

// The clock is read before and after the live calls, and the test is skipped if the day changed
// between them. The parts built from that reading carry a zero time, which is enough because modes
// 2 and 3 print no time.
TEST(DateText, LiveFormsFollowTheClock) {
  SYSTEMTIME before, after;
  GetLocalTime(&before);
  const std::string compact = T(p_date_text(3));
  const std::string german = T(p_date_text(2));
  GetLocalTime(&after);
  if (before.wDay != after.wDay) GTEST_SKIP() << "midnight passed";
  const p_clock_parts t = {before.wYear, before.wMonth, before.wDay, before.wDayOfWeek, 0, 0, 0, 0};
  EXPECT_EQ(compact, T(p_format_date(3, t, {1, "."}, 0)));
  EXPECT_EQ(german, T(p_format_date(2, t, {1, "."}, 0)));
  char order[8] = {0}, sep[8] = {0};
  GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDATE, order, sizeof order);
  GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDATE, sep, sizeof sep);
  // The user's LOCALE_IDATE text starts with the order digit, so subtracting '0' gives the order
  // number that p_format_date expects, paired with the user's separator.
  EXPECT_EQ(T(p_date_text(0)), T(p_format_date(0, t, {order[0] - '0', sep}, 0)));
  const std::string mail = T(p_date_text(5));
  EXPECT_EQ(mail.substr(0, 3), p_weekday_abbrev(before.wDayOfWeek));
  // The mail form ends in a zone of the form sign plus four digits, so the sign sits five
  // characters from the end.
  EXPECT_TRUE(mail[mail.size() - 5] == '+' || mail[mail.size() - 5] == '-') << mail;
}

// The live hour-minute form is always five characters with the colon at index 2. The seconds form
// has two second digits, a dot, and at least one millisecond digit, so it has four or more
// characters.
TEST(TimeText, LiveFormsHaveTheirShape) {
  const std::string hm = T(p_time_text(0));
  ASSERT_EQ(hm.size(), 5u);
  EXPECT_EQ(hm[2], ':');
  const std::string sm = T(p_time_text(1));
  ASSERT_GE(sm.size(), 4u);
  EXPECT_EQ(sm[2], '.');
  EXPECT_EQ(T(p_time_text(3)), "");
}

}  // namespace
