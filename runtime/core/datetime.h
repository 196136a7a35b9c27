// datetime: the current date and time as text: German long forms, the locale's short form,
// the mail-style (RFC 822) form with English abbreviations, and the time of day.
#pragma once
#include <cstdint>

#include "core/values.h"

// The current local date in the form of the mode:
//   0 the locale's short order and separator (24.12.2023 with order 1 and ".")
//   1 "24. Dezember 2023"        2 "Sonntag, der 24. Dezember 2023"      3 "20231224"
//   5 "Sun, 24 Dec 2023 9:5:7 +0100"
//   any other: the locale's separator and "Mdy", "dMy" or "yMd" (the order of mode 0)
p_string p_date_text(int32_t mode);
// The current local time: mode 0 "09:05", mode 1 seconds and milliseconds "07.5", else "".
p_string p_time_text(int32_t mode);

// ---------------------------------------------------------------------------------------------
// The same forms from given parts, so that any date can be formatted (and tested).
struct p_clock_parts {
  int year, month, day;   // month 1..12
  int weekday;            // 0 Sunday .. 6 Saturday
  int hour, minute, second, millisecond;
};
struct p_date_locale {
  int order;              // LOCALE_IDATE: 0 M-d-y, 1 d-M-y, 2 y-M-d
  const char* separator;  // LOCALE_SDATE
};
// zone_bias: minutes to add to local time for UTC (positive west of UTC), daylight included.
p_string p_format_date(int32_t mode, const p_clock_parts& t, const p_date_locale& locale,
                       int32_t zone_bias);
p_string p_format_time(int32_t mode, const p_clock_parts& t);

// Month (1..12) and weekday (0 Sunday..6) names: German long forms (code page 1252) and the
// English abbreviations of the mail-style form. "" outside the range.
const char* p_month_name(int month);
const char* p_weekday_name(int weekday);
const char* p_month_abbrev(int month);
const char* p_weekday_abbrev(int weekday);
