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

// The page just merged into a document that has a time (TempsPourLHorloge):
// when no column of the table went under it (tempsDuTableau false), its clock columns (those of the
// document's date, time and date-time quantities that hold values on the
// page, the text one included) give it as at the opening, in seconds from
// the page's first row converted to its unit, and the text quantity its
// texts.
void TempsDeLHorlogeFusion(Tpage& p, bool tempsDuTableau);

// The document's time that a merged table's clock fills when no column
// goes under it: a t made by a clock; with a time of day in the clock
// (avecHeure) also a t in a unit of time or in none, else the first
// experimental variable in a unit of time ("temps (min)"). GrandeurInconnue
// when there is none.
int TempsPourLHorloge(bool avecHeure);

// The document's t was made by a clock, the merged table's column names
// (noms) hold none named t but the clock's text quantity: its t is filled
// by TempsDeLHorlogeFusion, no column is missing.
bool HorlogeDansColonnes(const std::vector<std::string>& noms);
