// Labels of date and duration axes: a date-time value (days since
// 30 December 1899, fractions for the time of day) written in one of the
// formats the graduation chooses: "dd/mmm" (day and French short month name),
// dd"j" (day followed by j), dd"j "hh and dd"j" hh (day, j and the hour),
// "hh:mm" and "mm:ss". Quoted text is copied; "mm" after "hh" or before "ss"
// is the minute, elsewhere the month.
#pragma once
#include <string>
#include <string_view>

// Short French month names, 1..12 ("janv.", "févr.", ...).
std::string_view NomMoisCourt(int mois);
std::string FormateDateAxe(std::string_view format, double jours);
