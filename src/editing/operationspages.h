// Operations on the list of pages (add, delete, group, sort) that keep
// pages, NbrePages and pageCourante consistent, and the undo command that
// pops the top snapshot of pileSauvegarde and restores it.
//
// Undo snapshots find their pages by identity (Tpage::Identifiant): a page
// renumbered, moved or grown by a grouping since the deletion gets its own
// data back (never more rows than were saved); a page that no longer exists
// gets nothing.
#pragma once
#include <functional>
#include <string>

#include "document/tables.h"
#include "numeric/entrees.h"

// ---- Pages ---------------------------------------------------------------------

// False at 32 pages. Reuses the last page when it has no point (cleared as a
// new page: comment, constants, marks, linked file), else appends a new one.
// pageCourante := NbrePages.
bool AjoutePage();
// Like AjoutePage but always creates a page.
bool NouvellePage();
// Page p (2..NbrePages) takes the experimental constants of page p - 1:
// every one, or only those it has no value for (vides), as a page that an
// acquisition or a table added and that gave them none.
void ConstantesPagePrecedente(int p, bool vides);
// Deletes page index (1..NbrePages). The only page is cleared instead. With
// sauve an undo snapshot keeps the page. The current page stays the same
// page when another page is deleted (1 when the current one goes and it was
// the last).
void SupprimePage(int index, bool sauve);
// Appends the active pages to the first active page (new group at 1048576
// points); values, uncertainties and text rows move, the constants of the
// absorbed pages are lost. Undone by rereading nomFichierAvantGroupement.
void GroupePages();
// Turns pages 2..NbrePages into columns x2, x3... of page 1.
void GroupePagesColonnes();
// Stable insertion sort of the pages by a per-page constant / model
// parameter (NaN values do not move).
void TriPagesConst(int i);
void TriPagesParam(int i);

// ---- Undo ------------------------------------------------------------------------

// The reread of a document file, relitDocumentAvantGroupement:
// numeric/entrees.h.

// The main window's undo command: pops the top snapshot, restores it, sends
// WM_Maj (MajGrandeur after a quantity, MajAjoutPage after a page or a
// grouping, MajEfface after rows) and frees it. False when the stack is
// empty or nothing could be restored. Undoing a grouping keeps the rest of
// the stack across the reread.
bool AnnuleDerniereOperation();

// Resets the module state (the reread hook).
void RazOperationsPages();
