/*
 * Turns grid blocks into clipboard text and back, and works out the state of the edit menu.
 * Copying goes through TexteBloc. A paste goes through ColleDansGrille, which splits the text with
 * LignesTexte, cuts each line with CellulesCollees, limits the block with ZoneCollage, then hands
 * the cells one by one to the grid's colle function. The three other paste functions only supply
 * that function and the labels for their own grid. The decimal mark decides the format: with a
 * decimal comma, cells are copied between tabs, because a comma would be ambiguous.
 */
#include "shell/edition.h"

#include <algorithm>
#include <optional>

#include "computation/recalcul.h"
#include "datawindow/fenetrevaleurs.h"
#include "datawindow/grillesparam.h"
#include "datawindow/tableauvaleurs.h"
#include "docfiles/cellules.h"
#include "document/grandeur.h"
#include "document/pagecourante.h"
#include "document/tables.h"
#include "numeric/hooks.h"
#include "numeric/options.h"

namespace {

// The unsigned type keeps UTF-8 bytes of accented letters, which are above 0x7F, from passing for
// control characters. An empty text needs no quotes.
bool aQuoter(const std::string& s) {
  for (unsigned char c : s)
    if (c <= ' ' || c == ',' || c == '"' || c == 0x7F) return true;
  return false;
}

// Tabs and other control characters count as blanks, but a NUL does not. The cast keeps bytes of
// accented letters, negative where char is signed, from counting too.
bool estBlanc(char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; }

// s added to t, in double quotes (its own doubled) when quote says so.
void ajouteCellule(std::string& t, const std::string& s, bool quote) {
  if (!quote) {
    t += s;
    return;
  }
  t += '"';
  for (char c : s) {
    // Doubling lets the reader tell a quote in the text from the closing one: a"b is written
    // "a""b".
    if (c == '"') t += '"';
    t += c;
  }
  t += '"';
}

}  // namespace

std::string TexteVirgules(const std::vector<std::string>& cellules) {
  std::string t;
  for (std::size_t i = 0; i < cellules.size(); ++i) {
    if (i > 0) t += ',';
    ajouteCellule(t, cellules[i], aQuoter(cellules[i]));
  }
  return t;
}

// Each turn reads one cell, then skips blanks and at most one comma. Blanks alone therefore
// separate cells too, and a second comma in a row yields an empty cell: 1 2,,3 gives 1, 2, an
// empty cell and 3.
std::vector<std::string> CellulesVirgules(const std::string& ligne) {
  std::vector<std::string> cellules;
  std::size_t i = 0;
  const std::size_t n = ligne.size();
  auto sauteBlancs = [&] {
    while (i < n && estBlanc(ligne[i])) ++i;
  };
  sauteBlancs();
  // A line of blanks only gives one empty cell as well, so the result has at least one cell.
  if (i >= n) return {std::string()};
  while (i < n) {
    std::string cellule;
    if (ligne[i] == '"') {
      ++i;
      while (i < n) {
        if (ligne[i] == '"') {
          // Two quotes in a row stand for one in the text; a single one ends the quoted part.
          // Without a closing quote, the cell runs to the end of the line, commas and blanks
          // included.
          if (i + 1 < n && ligne[i + 1] == '"') {
            cellule += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        cellule += ligne[i++];
      }
      // Text glued after the closing quote belongs to the cell.
      while (i < n && ligne[i] != ',' && !estBlanc(ligne[i])) cellule += ligne[i++];
    } else {
      while (i < n && ligne[i] != ',' && !estBlanc(ligne[i])) cellule += ligne[i++];
    }
    cellules.push_back(std::move(cellule));
    sauteBlancs();
    if (i < n && ligne[i] == ',') {
      ++i;
      sauteBlancs();
      if (i >= n) cellules.emplace_back();  // "a," ends with an empty cell
    }
  }
  return cellules;
}

namespace {

// texte read as one number with a decimal comma, as every reader of tables
// reads a cell (its thousands grouped by blanks, an exponent allowed): the
// number without its blanks, or nothing.
std::optional<std::string> NombreVirgule(const std::string& texte) {
  // Only the kind of the cell matters here; the value read is dropped, and the result is built
  // from the text itself so that its digits stay as written. A point, a quote or a degree sign
  // rules the text out beforehand.
  double valeur;
  if (texte.find_first_of(".\"'") != std::string::npos || texte.find("\u00B0") != std::string::npos ||
      LitCelluleTableau(texte, valeur) != TgenreValeur::nombre)
    return std::nullopt;
  std::string r;
  for (std::size_t i = 0; i < texte.size();) {
    // A grouping blank may take several bytes, so the index advances by the length BlancGroupe
    // returns; zero means there is none at this place.
    if (const std::size_t b = BlancGroupe(texte, i)) i += b;
    else if (estBlanc(texte[i])) ++i;
    else r += texte[i++];
  }
  return r;
}

// The cells of a line with tabs: the text between two tabs, blanks around
// it dropped, a quoted cell unquoted.
std::vector<std::string> CellulesTabulees(const std::string& ligne) {
  std::vector<std::string> cellules;
  std::size_t debut = 0;
  while (true) {
    // The end of the line acts as a last tab. A line that ends with a tab therefore gives a final
    // empty cell: a, tab gives a and an empty cell.
    const std::size_t fin = std::min(ligne.find('\t', debut), ligne.size());
    std::size_t i = debut, n = fin;
    while (i < n && estBlanc(ligne[i])) ++i;
    while (n > i && estBlanc(ligne[n - 1])) --n;
    std::string cellule = ligne.substr(i, n - i);
    if (cellule.size() >= 2 && cellule.front() == '"' && cellule.back() == '"') {
      std::string t;
      for (std::size_t k = 1; k + 1 < cellule.size(); ++k) {
        t += cellule[k];
        // Skips the second quote of a doubled pair. The bound on k + 2 keeps the closing quote of
        // the cell from being taken for that second one.
        if (cellule[k] == '"' && k + 2 < cellule.size() && cellule[k + 1] == '"') ++k;
      }
      cellule = std::move(t);
    }
    cellules.push_back(std::move(cellule));
    if (fin >= ligne.size()) break;
    debut = fin + 1;
  }
  return cellules;
}

}  // namespace

std::vector<std::string> CellulesCollees(const std::string& ligne, char sep) {
  if (sep != ',') return CellulesVirgules(ligne);
  std::vector<std::string> cellules;
  // The order of the tests matters. Tabs come first, so that 1,2 and 3,4 with a tab between them
  // stay two cells; then the whole line is tried as one number, before commas are allowed to cut
  // it.
  if (ligne.find('\t') != std::string::npos)
    cellules = CellulesTabulees(ligne);
  else if (std::optional<std::string> nombre = NombreVirgule(ligne))
    return {*nombre};
  else
    cellules = CellulesVirgules(ligne);
  // Runs after the quotes are gone, so a quoted number is cleaned too: the line "12 000,5",3 gives
  // 12000,5 and 3.
  for (std::string& c : cellules)
    if (std::optional<std::string> nombre = NombreVirgule(c)) c = *nombre;
  return cellules;
}

std::vector<std::string> LignesTexte(const std::string& texte) {
  std::vector<std::string> lignes;
  std::string courante;
  // Tells a last line without a line end from the nothing that follows a final one: a, LF, b gives
  // two lines, a, LF gives one. Empty lines in between are kept, as each line end adds a line.
  bool enCours = false;
  for (std::size_t i = 0; i < texte.size(); ++i) {
    const char c = texte[i];
    if (c == '\r' || c == '\n') {
      lignes.push_back(std::move(courante));
      courante.clear();
      enCours = false;
      // CR LF is one line end; without this step the LF would add an empty line.
      if (c == '\r' && i + 1 < texte.size() && texte[i + 1] == '\n') ++i;
      continue;
    }
    courante += c;
    enCours = true;
  }
  if (enCours) lignes.push_back(std::move(courante));
  return lignes;
}

std::string TexteBloc(const std::function<std::string(int c, int r)>& cellule, int gauche, int haut,
                      int droite, int bas, char sep) {
  if (gauche < 0 || haut < 0 || droite < gauche || bas < haut) return {};
  std::string t;
  for (int r = haut; r <= bas; ++r) {
    std::vector<std::string> ligne;
    for (int c = gauche; c <= droite; ++c) ligne.push_back(cellule(c, r));
    if (sep == ',') {
      // Tabs between cells: "1,2" would read as one number. A cell is
      // quoted when it holds a quote or a control character.
      for (std::size_t i = 0; i < ligne.size(); ++i) {
        if (i > 0) t += '\t';
        const std::string& s = ligne[i];
        ajouteCellule(t, s, std::any_of(s.begin(), s.end(), [](char c) {
                        const auto u = static_cast<unsigned char>(c);
                        return c == '"' || u < ' ' || u == 0x7F;
                      }));
      }
    } else {
      t += TexteVirgules(ligne);
    }
    // The last line gets its line end too, which LignesTexte reads back without an extra line.
    t += "\r\n";
  }
  return t;
}

TzoneCollage ZoneCollage(int nLignes, int largeur, int c0, int r0, int colonnes, int lignes) {
  TzoneCollage z;
  if (nLignes < 1 || largeur < 1 || c0 < 0 || r0 < 0 || c0 >= colonnes || r0 >= lignes) return z;
  // Bounds are inclusive. Three lines of 2 cells pasted at column 1, row 2 of a grid of 5 columns
  // and 4 rows end at column min(2, 4) = 2 and row min(4, 3) = 3, so the third line is dropped.
  z.derniereColonne = std::min(c0 + largeur - 1, colonnes - 1);
  z.derniereLigne = std::min(r0 + nLignes - 1, lignes - 1);
  // Grid rows 0 and 1 are the titles and units; row 2 is point 0.
  const long long derniereLignePoint = 2LL + MaxPoints - 1;
  if (z.derniereLigne > derniereLignePoint) {
    z.derniereLigne = static_cast<int>(derniereLignePoint);
    // Set only for the cut at the point limit; a block cut by the grid's own last row leaves it
    // false.
    z.coupeeAuMaximum = true;
  }
  z.vide = z.derniereLigne < r0;
  return z;
}

namespace {

// "0, 1, 2" from the labels of the rows refused (at most eight, then "…").
std::string listeLignes(const std::vector<std::string>& lignes) {
  std::string t;
  for (std::size_t i = 0; i < lignes.size(); ++i) {
    // Reached only with a ninth label, so exactly eight are shown in full.
    if (i == 8) return t + ", \u2026";
    t += (i > 0 ? ", " : "") + lignes[i];
  }
  return t;
}

}  // namespace

TresultatCollage ColleDansGrille(const TgrilleCollage& g, const std::string& texte, int c0, int r0) {
  TresultatCollage res;
  const std::vector<std::string> lignes = LignesTexte(texte);
  if (lignes.empty() || !g.colle) return res;
  std::vector<std::vector<std::string>> cellules;
  cellules.reserve(lignes.size());
  for (const std::string& l : lignes) cellules.push_back(CellulesCollees(l, separateurDecimal));
  // The first line alone sets the width: cells of a later line beyond it are ignored. front() is
  // valid because lignes is not empty, and every line gives at least one cell.
  const int largeur = static_cast<int>(cellules.front().size());
  const TzoneCollage z = ZoneCollage(static_cast<int>(cellules.size()), largeur, c0, r0, g.colonnes, g.lignes);
  if (z.vide) return res;
  // The refusals with a reason, in the order met: the reason, then each
  // column refused for it with the labels of its rows.
  struct Tcolonne {
    int c;
    std::vector<std::string> lignes;
  };
  // Vectors searched in turn, rather than a sorted map, keep the reasons and columns in the order
  // in which the paste met them.
  std::vector<std::pair<std::string, std::vector<Tcolonne>>> raisons;
  int sansRaison = 0;
  for (int r = r0; r <= z.derniereLigne; ++r) {
    const std::vector<std::string>& ligne = cellules[static_cast<std::size_t>(r - r0)];
    for (int c = c0; c <= z.derniereColonne; ++c) {
      const auto k = static_cast<std::size_t>(c - c0);
      if (k >= ligne.size()) break;
      const TcelluleCollee cellule = g.colle(c, r, ligne[k]);
      if (cellule.stockee) {
        ++res.stockees;
        continue;
      }
      ++res.refusees;
      if (cellule.refus.empty()) {
        ++sansRaison;
        continue;
      }
      auto raison = std::find_if(raisons.begin(), raisons.end(), [&](const auto& x) { return x.first == cellule.refus; });
      // Continues with the iterator that insert returns, since growing the vector may invalidate
      // the one found before.
      if (raison == raisons.end()) raison = raisons.insert(raisons.end(), {cellule.refus, {}});
      auto colonne = std::find_if(raison->second.begin(), raison->second.end(), [c](const Tcolonne& x) { return x.c == c; });
      if (colonne == raison->second.end()) colonne = raison->second.insert(raison->second.end(), {c, {}});
      if (g.ligne) {
        std::string nom = g.ligne(r);
        if (!nom.empty()) colonne->lignes.push_back(std::move(nom));
      }
    }
  }
  auto ajoute = [&res](const std::string& t) { res.message += (res.message.empty() ? "" : "\n") + t; };
  for (const auto& [raison, colonnes] : raisons) {
    std::string noms;
    for (const Tcolonne& c : colonnes) {
      if (!noms.empty()) noms += ", ";
      noms += g.titre ? g.titre(c.c) : std::string();
      // The row word takes an s for several rows: labels 0 and 1 with motLigne "ligne" give "
      // (lignes 0, 1)". A grid without row labels gets no parenthesis.
      if (!c.lignes.empty())
        noms += " (" + g.motLigne + (c.lignes.size() > 1 ? "s " : " ") + listeLignes(c.lignes) + ")";
    }
    ajoute("Non coll\u00E9 dans " + noms + " : " + raison);
  }
  if (sansRaison > 0) ajoute(std::to_string(sansRaison) + messageCollageRefuse);
  if (z.coupeeAuMaximum) ajoute(messageCollageCoupe);
  return res;
}

TresultatCollage ColleDansTableau(TtableauVariab& tableau, const std::string& texte, int c0, int r0) {
  TgrilleCollage g;
  g.colonnes = tableau.colonnes;
  g.lignes = tableau.lignes;
  g.colle = [&tableau](int c, int r, const std::string& t) {
    TcelluleCollee cellule;
    // The table writes its reason, if it has one, straight into the refusal that ColleDansGrille
    // groups by.
    cellule.stockee = tableau.SetValeurVariab(c, r, t, &cellule.refus);
    return cellule;
  };
  g.titre = [&tableau](int c) { return tableau.TexteCelluleVariab(c, 0); };
  g.ligne = [&tableau](int r) { return tableau.TexteCelluleVariab(0, r); };
  const TresultatCollage res = ColleDansGrille(g, texte, c0, r0);
  // What is computed from the pasted values and uncertainties follows.
  if (Tpage* p = PageCouranteOuRien(); p && res.stockees > 0) RecalculP(*p);
  return res;
}

TresultatCollage ColleDansParametres(TvaleursCoeur& valeurs, const std::string& texte, int c0, int r0) {
  TgrillesParam& grilles = valeurs.grilles;
  TgrilleCollage g;
  g.colonnes = grilles.colonnes;
  g.lignes = grilles.lignes;
  g.colle = [&valeurs, &grilles](int c, int r, const std::string& t) {
    TcelluleCollee cellule;
    // Returns a refusal without a reason, so the cell is only counted in the message, not named.
    if (!grilles.ColonneEditable(c)) return cellule;
    // The text the cell shows already: nothing to change.
    cellule.stockee = t == grilles.TexteCelluleParam(c, r);
    if (cellule.stockee) return cellule;
    const TvalidationParam v = valeurs.ValideCelluleParam(c, r, t);
    cellule.stockee = v.stocke;
    if (!v.stocke) cellule.refus = v.message;
    return cellule;
  };
  g.titre = [&grilles](int c) { return grilles.TexteCelluleParam(c, 0); };
  g.ligne = [&grilles](int r) { return grilles.TexteCelluleParam(0, r); };
  g.motLigne = "page";
  return ColleDansGrille(g, texte, c0, r0);
}

TresultatCollage ColleDansParametresGlb(TvaleursCoeur& valeurs, const std::string& texte, int c0, int r0) {
  TgrillesParam& grilles = valeurs.grilles;
  TgrilleCollage g;
  g.colonnes = grilles.colonnesGlb;
  // The three rows exist only when there are columns; otherwise ZoneCollage finds nothing to
  // paste.
  g.lignes = grilles.colonnesGlb > 0 ? 3 : 0;
  g.colle = [&grilles](int c, int r, const std::string& t) {
    TcelluleCollee cellule;
    // An unchanged text counts as stored without validation, except an empty one, which still goes
    // to the validation.
    cellule.stockee = t == grilles.TexteCelluleParamGlb(c, r) && !t.empty();
    if (cellule.stockee) return cellule;
    const TvalidationParam v = grilles.ValideCelluleParamGlb(c, r, t);
    cellule.stockee = v.stocke;
    if (!v.stocke) cellule.refus = v.message;
    // A negative code means there is no update to announce. It is sent for each cell, even when
    // the cell was refused.
    if (v.codeMaj >= 0) NotifieMaj(v.codeMaj);
    return cellule;
  };
  g.titre = [&grilles](int c) { return grilles.TexteCelluleParamGlb(c, 0); };
  return ColleDansGrille(g, texte, c0, r0);
}

std::string LibelleAnnulation(const Tsauvegarde& s, const std::string& libelleAvant) {
  const std::string de = std::string(libelleAnnulerSuppression) + " de ";
  switch (s.undo) {
    case UsupprVariab:
    case UsupprConst:
      // With no saved quantity, the caption simply ends after "de ".
      return de + (s.GrandeurSauvee ? s.GrandeurSauvee->nom : std::string());
    case UsupprPage:
      return de + "Page";
    case uSupprPoint:
      return de + "points";
    case Ugrouper:
      return "&Annuler grouper";
    default:
      return libelleAvant;
  }
}

TetatMenuEdition EtatMenuEdition(TfocusEdition focus, bool pressePapierTexte, bool grapheActif,
                                 const std::string& libelleAvant) {
  TetatMenuEdition e;
  e.collerPage = e.reinitialisation = NbrePages > 0;
  // Also tests the top entry itself, because the next line dereferences it. With no snapshot the
  // item is hidden and keeps its earlier caption.
  e.annulerSuppressionVisible = !pileSauvegarde.empty() && pileSauvegarde.back();
  e.annulerSuppression = e.annulerSuppressionVisible ? LibelleAnnulation(*pileSauvegarde.back(), libelleAvant)
                                                     : libelleAvant;
  if (focus != TfocusEdition::aucun) {
    e.couper = e.copier = e.supprimer = true;
    e.coller = pressePapierTexte;
  } else {
    // Without a focused control, copying is the one clipboard command left, and it then concerns
    // the graph.
    e.copier = grapheActif;
  }
  return e;
}
