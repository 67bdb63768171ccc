#pragma once

namespace oravel::datePatterns {

// Date-time patterns in ICU notation. "hh" is the 12-hour clock (01-12) and
// the patterns deliberately carry no AM/PM marker.
inline constexpr char f[] = "yyyy MMM dd, hh:mm";            // comment dates
inline constexpr char fs[] = "yyyy MMM dd";                  // published/modified dates, licence line
inline constexpr char t[] = "hh:mm";                         // time of day beside a date
inline constexpr char strippedFormat[] = "yyyy-MM-dd HH:mm:ss";  // current time without fractions

}  // namespace oravel::datePatterns
