#include "numeric/impression.h"

#include <algorithm>

#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/options.h"

TetatImpression etatImpression;

namespace {

TperipheriqueImpression* peripherique = nullptr;

TetatImpression& e = etatImpression;

void nouvellePage() {
  peripherique->nouvellePage();
  e.x = e.marge;
  e.y = e.marge;
}

void ligneSuivante(int& y) {
  e.x = e.marge;
  e.y = y + peripherique->hauteurLigne();
  if (e.y > e.limiteBas) nouvellePage();
  y = e.y;
}

void ecrit(const std::string& texte, int y) {
  peripherique->texte(e.x, y, texte);
  e.x += peripherique->largeurTexte(texte);
}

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
  const int hLigne = peripherique->hauteurLigne();
  const int lignes = grille.RowCount();
  const bool transpose = Permute && lignes > grille.ColCount();
  // At least one column per block, two when transposed.
  const int parBloc = std::max(transpose ? 2 : 1, (e.largeur - 2 * e.marge) / largeurCol);
  if (transpose) {
    if (lignes > 64) {
      AfficheErreur(messageGrandTableau);
      return false;
    }
    regle(y);
    const int m = parBloc - 1;
    for (int debut = 2; debut < lignes; debut += m) {
      const int fin = std::min(lignes, debut + m);
      for (int c = 0; c < grille.ColCount(); ++c) {
        std::string titre = grille.Cells(c, 0);
        if (!grille.Cells(c, 1).empty()) titre += "(" + grille.Cells(c, 1) + ")";
        peripherique->texte(e.marge, y, titre);
        for (int r = debut; r < fin; ++r)
          peripherique->texte(e.marge + (r - debut + 1) * largeurCol, y, grille.Cells(c, r));
        ligneSuivante(y);
        regle(y);
      }
    }
  } else {
    regle(y);
    for (int c0 = 0; c0 < grille.ColCount(); c0 += parBloc) {
      const int n = std::min(parBloc, grille.ColCount() - c0);
      const int droite = e.marge + n * largeurCol;
      for (int r = 0; r < lignes; ++r) {
        if (!LigneImprimee(r, lignes)) continue;
        for (int j = 0; j < n; ++j) peripherique->texte(e.marge + j * largeurCol, y, grille.Cells(c0 + j, r));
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
    }
  }
  ligneSuivante(y);
  ligneSuivante(y);
  return true;
}

void ImprFin() {
  if (peripherique) peripherique->finTravail();
}
