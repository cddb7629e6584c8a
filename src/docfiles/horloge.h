// The clock of a table (a date column, a time-of-day column, a date with
// time) as the time of its rows: t, in seconds from the first row.
#pragma once
#include <string>
#include <vector>

class Tpage;

// Meaning of a t made from a clock: a merged table's clock fills it too,
// after a save as well.
inline constexpr const char* significationTempsHorloge = "dur\u00E9e depuis la premi\u00E8re ligne";

// A table just read as a new document whose columns hold a time of day (a
// time column, alone or beside a date column, or a date with time): the
// date (or date-time, or time) column becomes t in "s" (to the
// millisecond), counting from the first row of its page (a time alone passes midnight when it goes back),
// and a text quantity under the column's name keeps the date ("dd mmm
// yyyy"), the date with time or the time. Nothing when the document
// already has another t, or no time of day. True when t was made.
bool TempsDeLHorloge();

// The page just merged into a document whose t was made so: when the page
// holds no t of its own, its clock columns (those of the document's date,
// time and date-time quantities, the text one included) give t as at the
// opening, and the text quantity its texts.
void TempsDeLHorlogeFusion(Tpage& p);

// The document's t was made by a clock, the merged table's column names
// (noms) hold none named t but the clock's text quantity: its t is filled
// by TempsDeLHorlogeFusion, no column is missing.
bool HorlogeDansColonnes(const std::vector<std::string>& noms);
