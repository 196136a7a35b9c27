// datetime: date and time texts from GetLocalTime, the user locale's short date order and
// separator, and the time-zone bias (for the mail-style form).
#include "core/datetime.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

const char* const kMonths[12] = {"Januar", "Februar", "M\xE4rz",    "April",   "Mai",      "Juni",
                                 "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
const char* const kWeekdays[7] = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                  "Donnerstag", "Freitag", "Samstag"};
// English abbreviations for the mail-style form of mode 5.
const char* const kMonthAbbrev[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kWeekdayAbbrev[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

p_clock_parts now_parts() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return p_clock_parts{st.wYear, st.wMonth,  st.wDay,    st.wDayOfWeek,
                       st.wHour, st.wMinute, st.wSecond, st.wMilliseconds};
}

// The user locale's short-date order and separator (the separator kept in buf).
p_date_locale user_locale(char* buf, int size) {
  // The order comes as text and is read with atoi. The separator stays in the caller's buffer,
  // which must outlive the returned locale because separator points into it.
  char order[8] = {0};
  GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDATE, order, sizeof order);
  // The buffer is emptied first, so a failed query leaves "".
  buf[0] = 0;
  GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDATE, buf, size);
  return p_date_locale{std::atoi(order), buf};
}

// Minutes to add to local time for UTC: the bias plus the daylight or standard bias.
int32_t zone_bias() {
  TIME_ZONE_INFORMATION tz;
  const DWORD id = GetTimeZoneInformation(&tz);
  // An unreadable zone counts as UTC.
  if (id == TIME_ZONE_ID_INVALID) return 0;
  // For a zone with Bias -60 and StandardBias 0 this gives -60 in standard time; with DaylightBias
  // -60 it gives -120 in daylight time.
  return tz.Bias + (id == TIME_ZONE_ID_DAYLIGHT ? tz.DaylightBias : tz.StandardBias);
}

}  // namespace

const char* p_month_name(int month) { return month >= 1 && month <= 12 ? kMonths[month - 1] : ""; }
const char* p_weekday_name(int weekday) { return weekday >= 0 && weekday <= 6 ? kWeekdays[weekday] : ""; }
const char* p_month_abbrev(int month) { return month >= 1 && month <= 12 ? kMonthAbbrev[month - 1] : ""; }
const char* p_weekday_abbrev(int weekday) {
  return weekday >= 0 && weekday <= 6 ? kWeekdayAbbrev[weekday] : "";
}

p_string p_format_date(int32_t mode, const p_clock_parts& t, const p_date_locale& locale,
                       int32_t bias) {
  char buf[160];
  // A null separator counts as "".
  const char* sep = locale.separator ? locale.separator : "";
  switch (mode) {
    case 0:
      switch (locale.order) {
        case 0: std::snprintf(buf, sizeof buf, "%02d%s%02d%s%d", t.month, sep, t.day, sep, t.year); break;
        // With order 1 and "." the date of 24 December 2023 gives "24.12.2023".
        case 1: std::snprintf(buf, sizeof buf, "%02d%s%02d%s%d", t.day, sep, t.month, sep, t.year); break;
        case 2: std::snprintf(buf, sizeof buf, "%d%s%02d%s%02d", t.year, sep, t.month, sep, t.day); break;
        // An order outside 0..2 gives an empty text.
        default: buf[0] = 0; break;
      }
      break;
    case 1:
      std::snprintf(buf, sizeof buf, "%d. %s %d", t.day, p_month_name(t.month), t.year);
      break;
    case 2:
      std::snprintf(buf, sizeof buf, "%s, der %d. %s %d", p_weekday_name(t.weekday), t.day,
                    p_month_name(t.month), t.year);
      break;
    case 3:
      std::snprintf(buf, sizeof buf, "%d%02d%02d", t.year, t.month, t.day);
      break;
    case 5: {
      // West of UTC the bias is positive and the zone negative.
      const char sign = bias > 0 ? '-' : '+';
      // A bias of -60 gives '+' and 60 minutes, so "+0100". The time fields have no padding:
      // "9:5:7".
      const int magnitude = bias < 0 ? -bias : bias;
      std::snprintf(buf, sizeof buf, "%s, %d %s %d %d:%d:%d %c%02d%02d", p_weekday_abbrev(t.weekday),
                    t.day, p_month_abbrev(t.month), t.year, t.hour, t.minute, t.second, sign,
                    magnitude / 60, magnitude % 60);
      break;
    }
    default: {
      // With order 1 and "." this gives ".dMy".
      const char* order = locale.order == 0 ? "Mdy" : locale.order == 1 ? "dMy" : locale.order == 2 ? "yMd" : "";
      std::snprintf(buf, sizeof buf, "%s%s", sep, order);
      break;
    }
  }
  return p_string(buf);
}

p_string p_format_time(int32_t mode, const p_clock_parts& t) {
  char buf[32];
  switch (mode) {
    case 0: std::snprintf(buf, sizeof buf, "%02d:%02d", t.hour, t.minute); break;
    // Milliseconds have no padding: 7 s 5 ms gives "07.5".
    case 1: std::snprintf(buf, sizeof buf, "%02d.%d", t.second, t.millisecond); break;
    default: buf[0] = 0; break;
  }
  return p_string(buf);
}

p_string p_date_text(int32_t mode) {
  char sep[16];
  const p_date_locale locale = user_locale(sep, sizeof sep);
  // The time zone is queried only for mode 5, the one form that prints it.
  return p_format_date(mode, now_parts(), locale, mode == 5 ? zone_bias() : 0);
}

p_string p_time_text(int32_t mode) { return p_format_time(mode, now_parts()); }
