#include "shell/edition.h"

#include <algorithm>

#include "datawindow/tableauvaleurs.h"
#include "document/grandeur.h"
#include "document/tables.h"

namespace {

bool aQuoter(const std::string& s) {
  for (unsigned char c : s)
    if (c <= ' ' || c == ',' || c == '"' || c == 0x7F) return true;
  return false;
}

bool estBlanc(char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::string TexteVirgules(const std::vector<std::string>& cellules) {
  std::string t;
  for (std::size_t i = 0; i < cellules.size(); ++i) {
    if (i > 0) t += ',';
    const std::string& s = cellules[i];
    if (!aQuoter(s)) {
      t += s;
      continue;
    }
    t += '"';
    for (char c : s) {
      if (c == '"') t += '"';
      t += c;
    }
    t += '"';
  }
  return t;
}

std::vector<std::string> CellulesVirgules(const std::string& ligne) {
  std::vector<std::string> cellules;
  std::size_t i = 0;
  const std::size_t n = ligne.size();
  auto sauteBlancs = [&] {
    while (i < n && estBlanc(ligne[i])) ++i;
  };
  sauteBlancs();
  if (i >= n) return {std::string()};
  while (i < n) {
    std::string cellule;
    if (ligne[i] == '"') {
      ++i;
      while (i < n) {
        if (ligne[i] == '"') {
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

std::vector<std::string> LignesTexte(const std::string& texte) {
  std::vector<std::string> lignes;
  std::string courante;
  bool enCours = false;
  for (std::size_t i = 0; i < texte.size(); ++i) {
    const char c = texte[i];
    if (c == '\r' || c == '\n') {
      lignes.push_back(std::move(courante));
      courante.clear();
      enCours = false;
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
                      int droite, int bas) {
  if (gauche < 0 || haut < 0 || droite < gauche || bas < haut) return {};
  std::string t;
  for (int r = haut; r <= bas; ++r) {
    std::vector<std::string> ligne;
    for (int c = gauche; c <= droite; ++c) ligne.push_back(cellule(c, r));
    t += TexteVirgules(ligne);
    t += "\r\n";
  }
  return t;
}

TzoneCollage ZoneCollage(int nLignes, int largeur, int c0, int r0, int colonnes, int lignes) {
  TzoneCollage z;
  if (nLignes < 1 || largeur < 1 || c0 < 0 || r0 < 0 || c0 >= colonnes || r0 >= lignes) return z;
  z.derniereColonne = std::min(c0 + largeur - 1, colonnes - 1);
  z.derniereLigne = std::min(r0 + nLignes - 1, lignes - 1);
  // Grid rows 0 and 1 are the titles and units; row 2 is point 0.
  const long long derniereLignePoint = 2LL + MaxPoints - 1;
  if (z.derniereLigne > derniereLignePoint) {
    z.derniereLigne = static_cast<int>(derniereLignePoint);
    z.coupeeAuMaximum = true;
  }
  z.vide = z.derniereLigne < r0;
  return z;
}

TresultatCollage ColleDansTableau(TtableauVariab& tableau, const std::string& texte, int c0, int r0) {
  TresultatCollage res;
  const std::vector<std::string> lignes = LignesTexte(texte);
  if (lignes.empty()) return res;
  std::vector<std::vector<std::string>> cellules;
  cellules.reserve(lignes.size());
  for (const std::string& l : lignes) cellules.push_back(CellulesVirgules(l));
  const int largeur = static_cast<int>(cellules.front().size());
  const TzoneCollage z =
      ZoneCollage(static_cast<int>(cellules.size()), largeur, c0, r0, tableau.colonnes, tableau.lignes);
  if (z.vide) return res;
  for (int r = r0; r <= z.derniereLigne; ++r) {
    const std::vector<std::string>& ligne = cellules[static_cast<std::size_t>(r - r0)];
    for (int c = c0; c <= z.derniereColonne; ++c) {
      const auto k = static_cast<std::size_t>(c - c0);
      if (k >= ligne.size()) break;
      if (tableau.SetValeurVariab(c, r, ligne[k]))
        ++res.stockees;
      else
        ++res.refusees;
    }
  }
  if (res.refusees > 0) res.message = std::to_string(res.refusees) + messageCollageRefuse;
  if (z.coupeeAuMaximum) res.message += (res.message.empty() ? "" : "\n") + std::string(messageCollageCoupe);
  return res;
}

std::string LibelleAnnulation(const Tsauvegarde& s, const std::string& libelleAvant) {
  const std::string de = std::string(libelleAnnulerSuppression) + " de ";
  switch (s.undo) {
    case UsupprVariab:
    case UsupprConst:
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
  e.annulerSuppressionVisible = !pileSauvegarde.empty() && pileSauvegarde.back();
  e.annulerSuppression = e.annulerSuppressionVisible ? LibelleAnnulation(*pileSauvegarde.back(), libelleAvant)
                                                     : libelleAvant;
  if (focus != TfocusEdition::aucun) {
    e.couper = e.copier = e.supprimer = true;
    e.coller = pressePapierTexte;
  } else {
    e.copier = grapheActif;
  }
  return e;
}
