/*
 * Lays out text lines and tables on the pages of the chosen device. A report sets the device,
 * calls ImprDebut, prints with ImprLigne, ImprReserveLignes and ImprGrille, and ends with ImprFin;
 * without a device these print nothing. The caller keeps the vertical position y and passes it by
 * reference, while etatImpression holds the margins and limits the calls share. Lines advance
 * through ligneSuivante, which breaks the page when needed and gives the new position back in y.
 */
#include "numeric/impression.h"

#include <algorithm>
#include <vector>

#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/options.h"

TetatImpression etatImpression;

namespace {

TperipheriqueImpression* peripherique = nullptr;

TetatImpression& e = etatImpression;

// The helpers here use peripherique without testing it: the public functions return first when it
// is null.
void nouvellePage() {
  peripherique->nouvellePage();
  e.x = e.marge;
  e.y = e.marge;
}

void ligneSuivante(int& y) {
  e.x = e.marge;
  e.y = y + peripherique->hauteurLigne();
  // The top of the next line is tested, not its bottom: a line starting exactly at limiteBas still
  // prints, reaching into the bottom margin.
  if (e.y > e.limiteBas) nouvellePage();
  y = e.y;
}

void ecrit(const std::string& texte, int y) {
  peripherique->texte(e.x, y, texte);
  e.x += peripherique->largeurTexte(texte);
}

// For a page 2100 wide and 2970 high, a divisor of 21 gives a margin of 100, limiteDroite 2000 and
// limiteBas 2870; the width alone sets the margin.
void limites(int diviseur) {
  e.marge = e.largeur / diviseur;
  e.limiteDroite = e.largeur - e.marge;
  e.limiteBas = e.hauteur - e.marge;
}

void regle(int y) {
  if (GrilleImpression) peripherique->trait(e.marge, y - 1, e.limiteDroite, y - 1);
}

}  // namespace

void ChoisitPeripheriqueImpression(TperipheriqueImpression* p) { peripherique = p; }

bool LigneImprimee(int i, int lignes) {
  // With 200 rows k is 4, so rows 0, 1, 2, 6, 10 and so on to 198 are printed; below 64 rows k is
  // 1 and none is skipped.
  const int k = lignes / 64 + 1;
  return i < 3 || (i - 2) % k == 0;
}

bool ImprOuverte() { return peripherique && peripherique->travailOuvert(); }

void ImprDebut(bool paysage, int& y) {
  if (!peripherique) return;
  peripherique->debutTravail("Korvanel", paysage);
  if (!peripherique->travailOuvert()) return;
  e.largeur = peripherique->largeurPage();
  e.hauteur = peripherique->hauteurPage();
  limites(21);
  e.x = e.y = e.marge;
  peripherique->choisitPolice(NomFonte, TailleFonteImpr);
  y = e.y;
  ecrit(NomUtilisateur, y);
  ligneSuivante(y);
}

void ImprDebutPage(int& y) {
  if (!peripherique) return;
  e.largeur = peripherique->largeurZone();
  e.hauteur = peripherique->hauteurZone();
  limites(peripherique->paysage() ? 30 : 21);
  e.x = e.marge;
  if (y < e.marge) y = e.marge;
  e.y = y;
  if (y > e.limiteBas) {
    nouvellePage();
    y = e.y;
  }
  peripherique->choisitPolice(NomFonte, TailleFonteImpr);
}

void ImprLigne(const std::string& texte, int& y) {
  if (!peripherique) return;
  ecrit(texte, y);
  ligneSuivante(y);
}

void ImprReserveLignes(int n, int& y) {
  if (!peripherique) return;
  if (y + (n + 1) * peripherique->hauteurLigne() > peripherique->hauteurPage()) {
    peripherique->nouvellePage();
    y = 0;
    ImprDebutPage(y);
  } else {
    ImprDebutPage(y);
    ligneSuivante(y);
  }
}

bool ImprGrille(const TgrilleTexte& grille, int& y) {
  if (!peripherique) return false;
  ImprDebutPage(y);
  ligneSuivante(y);
  const int largeurCol = std::max(1, peripherique->largeurTexte(std::string(static_cast<std::size_t>(precision + 6), 'A')));
  // A column is as wide as its widest text and a letter, never narrower
  // than the common width: no text runs into the next.
  const int ecart = std::max(1, peripherique->largeurTexte("A"));
  const auto largeur = [&](const std::string& t) { return t.empty() ? 0 : peripherique->largeurTexte(t) + ecart; };
  const int hLigne = peripherique->hauteurLigne();
  const int lignes = grille.RowCount();
  const bool transpose = Permute && lignes > grille.ColCount();
  const int place = e.largeur - 2 * e.marge;
  if (transpose) {
    if (lignes > 64) {
      AfficheErreur(messageGrandTableau);
      return false;
    }
    // The heading rows title each line: the name, then "(" + the unit + ")".
    const int titres = std::clamp(grille.lignesTitre, 0, 2);
    const auto titreDe = [&grille, titres](int c) {
      std::string titre = titres > 0 ? grille.Cells(c, 0) : std::string();
      if (titres > 1 && !grille.Cells(c, 1).empty()) titre += "(" + grille.Cells(c, 1) + ")";
      return titre;
    };
    int largeurTitres = titres > 0 ? largeurCol : 0, largeurValeurs = largeurCol;
    for (int c = 0; c < grille.ColCount(); ++c) {
      largeurTitres = std::max(largeurTitres, largeur(titreDe(c)));
      for (int r = titres; r < lignes; ++r) largeurValeurs = std::max(largeurValeurs, largeur(grille.Cells(c, r)));
    }
    // At least one value beside the titles in each block.
    const int m = std::max(1, (place - largeurTitres) / largeurValeurs);
    regle(y);
    // With place 1800, titles 300 and values 250 wide, m is 6: 20 rows of which 2 are headings
    // print as blocks from rows 2, 8 and 14.
    for (int debut = titres; debut < lignes; debut += m) {
      const int fin = std::min(lignes, debut + m);
      for (int c = 0; c < grille.ColCount(); ++c) {
        peripherique->texte(e.marge, y, titreDe(c));
        for (int r = debut; r < fin; ++r)
          peripherique->texte(e.marge + largeurTitres + (r - debut) * largeurValeurs, y, grille.Cells(c, r));
        ligneSuivante(y);
        regle(y);
      }
    }
  } else {
    std::vector<int> largeurs(static_cast<std::size_t>(std::max(grille.ColCount(), 0)), largeurCol);
    // Skipped rows are not measured, so a long text that won't be printed doesn't widen its
    // column.
    for (int c = 0; c < grille.ColCount(); ++c)
      for (int r = 0; r < lignes; ++r)
        if (LigneImprimee(r, lignes))
          largeurs[static_cast<std::size_t>(c)] = std::max(largeurs[static_cast<std::size_t>(c)], largeur(grille.Cells(c, r)));
    regle(y);
    for (int c0 = 0; c0 < grille.ColCount();) {
      // The columns that fit across the page, at least one.
      int n = 0, droite = e.marge;
      // The first column is taken whatever its width; if n stayed 0, c0 would not advance and the
      // outer loop would not end.
      while (c0 + n < grille.ColCount() &&
             (n == 0 || droite - e.marge + largeurs[static_cast<std::size_t>(c0 + n)] <= place)) {
        droite += largeurs[static_cast<std::size_t>(c0 + n)];
        ++n;
      }
      for (int r = 0; r < lignes; ++r) {
        if (!LigneImprimee(r, lignes)) continue;
        for (int j = 0, x = e.marge; j < n; x += largeurs[static_cast<std::size_t>(c0 + j)], ++j)
          peripherique->texte(x, y, grille.Cells(c0 + j, r));
        if (GrilleImpression) {
          if (r == 0) {
            peripherique->trait(e.marge, y, droite, y);
            peripherique->trait(droite, y, droite, y + hLigne);
          } else {
            peripherique->trait(droite - 3, y, droite, y + hLigne);
          }
        }
        ligneSuivante(y);
      }
      c0 += n;
    }
  }
  ligneSuivante(y);
  ligneSuivante(y);
  return true;
}

// The device stays chosen, so another ImprDebut can follow without setting it again.
void ImprFin() {
  if (peripherique) peripherique->finTravail();
}
