/*
 * Turns the rows typed in the new-document dialog into quantities, graph scales and a first page.
 * The calls go in a fixed order: Active presets the sort box, Verifie tests the rows without
 * touching the open document, OK empties the document and builds the quantities from the same
 * rows, and PremierePage adds a page once at least one variable exists. Verifie and OK report a
 * refusal through the same three fields, so the dialog can put the focus on the cell concerned.
 * The angle mode is a global that follows the units typed.
 */
#include "datawindow/documentclavier.h"

#include <algorithm>

#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/grandeur.h"
#include "document/lexeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/lignes.h"
#include "editing/moteur.h"
#include "editing/operationspages.h"
#include "graph/graphker.h"
#include "numeric/caracteres.h"
#include "numeric/etatdocument.h"
#include "numeric/fmath.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"

namespace {

// Turns the exception of GetFloat into a result; on false, the caller's initial value is still in
// x.
bool litBorne(const std::string& s, double& x) {
  try {
    x = GetFloat(s);
    return true;
  } catch (const EGetFloatError&) {
    return false;
  }
}

// The search is for a part of the text, so "rad/s" also selects radians. A unit with neither mark
// leaves the mode as it was, and "rad" wins when both are present.
void changeAngle(const std::string& unite) {
  if (unite.find("°") != std::string::npos) AngleEnDegre = true;
  if (unite.find("rad") != std::string::npos) AngleEnDegre = false;
}

}  // namespace

bool ToucheSymboleClavier(char32_t c) {
  // Codes 8, 9 and 13 are Backspace, Tab and Enter, let through so the grid can still be edited
  // and left.
  return isCarNom(c) || c == 8 || c == 9 || c == 13 || c == U'&' || c == U'(' || c == U'.';
}

TdocumentClavier::TdocumentClavier() {
  // A row starts with "0" as its minimum, which has no meaning for a parameter.
  for (TligneClavier& l : parametres) l.minimum.clear();
}

void TdocumentClavier::Active() {
  // The box holds the inverse of the option: DataTrie true gives TriCB false, which OK turns back
  // into DataTrieDoc true.
  TriCB = !DataTrie;
  commentaire.clear();
}

bool TdocumentClavier::Verifie() {
  std::vector<std::string> pris;
  const auto ligne = [&](TgrilleClavier grille, int r, const TligneClavier& l) {
    std::string symbole = l.symbole;
    SupprimeBlancs(symbole);
    if (symbole.empty()) return true;
    // The position is noted before the tests, so it means something only when Verifie returns
    // false.
    grilleRefusee = grille;
    ligneRefusee = r;
    colonneRefusee = 0;
    if (!NomCorrectDocumentNeuf(symbole)) {
      AfficheErreur(messageErreurCompile);
      return false;
    }
    // The list pris serves both grids, so a parameter cannot take the symbol of a variable either.
    if (std::find(pris.begin(), pris.end(), symbole) != pris.end()) {
      AfficheErreur(MessageNomExistant(symbole));
      return false;
    }
    pris.push_back(symbole);
    Tunite essai;
    essai.setNomUnite(l.unite);
    colonneRefusee = 1;
    return essai.Correct || Confirmation("Unité non reconnue vous confirmez ?", 67);
  };
  for (int r = 1; r <= 4; ++r)
    if (!ligne(TgrilleClavier::variables, r, variables[static_cast<std::size_t>(r - 1)])) return false;
  for (int r = 1; r <= 2; ++r)
    if (!ligne(TgrilleClavier::parametres, r, parametres[static_cast<std::size_t>(r - 1)])) return false;
  return true;
}

bool TdocumentClavier::OK(TgrapheKor* g) {
  // Under a computation the open document stays as it is: nothing typed
  // is added to it.
  if (!DocumentLibre()) return false;
  RazDocument();
  grapheMinMax = true;
  DataTrieDoc = !TriCB;
  nomFichierDocument.clear();
  FixeModeAcquisition(0);
  int W = 0;
  std::array<int, 5> mondeLigne{};
  auto refuse = [this](TgrilleClavier grille, int r, int c) {
    RazDocument();
    grilleRefusee = grille;
    ligneRefusee = r;
    colonneRefusee = c;
    return false;
  };
  const auto ligne = [&](TgrilleClavier grille, int r, const TligneClavier& l) {
    std::string symbole = l.symbole;
    SupprimeBlancs(symbole);
    if (symbole.empty()) return true;
    if (!NomCorrect(symbole, GrandeurInconnue)) {
      // Copied first, because refuse empties the document before the message is shown.
      const std::string m = messageErreurCompile;
      refuse(grille, r, 0);
      AfficheErreur(m);
      return false;
    }
    // The unit was confirmed by Verifie.
    changeAngle(l.unite);
    TcodeGrandeur q;
    if (grille == TgrilleClavier::variables) {
      // A row takes the next free world W unless an earlier row, from row 2 on, has the same unit.
      // With units s, V, A, V the rows get worlds 0, 1, 2, 1. Row 1 is never compared, so the
      // abscissa keeps a world of its own.
      int w = W;
      if (r >= 2)
        for (int k = 2; k < r; ++k)
          if (variables[static_cast<std::size_t>(k - 1)].unite == l.unite &&
              !variables[static_cast<std::size_t>(k - 1)].symbole.empty())
            w = mondeLigne[static_cast<std::size_t>(k)];
      mondeLigne[static_cast<std::size_t>(r)] = w;
      double mini = 0, maxi = 0;
      const bool bornes = litBorne(l.minimum, mini) && litBorne(l.maximum, maxi);
      if (!bornes && r <= 2) grapheMinMax = false;
      if (g && w < NbreMondes) {
        Tmonde& m = g->monde[static_cast<std::size_t>(w)];
        m.Graduation = gLin;
        if (bornes) m.SetMinMaxDefaut(mini, maxi);
      }
      if (g) {
        // Row 1 is the abscissa of all four curves; row r is the ordinate of curve r-1, so row 3
        // fills coordonnee[2].
        if (r == 1) {
          for (int s = 1; s <= 4; ++s) g->coordonnee[static_cast<std::size_t>(s)].nomX = symbole;
        } else if (r - 1 <= MaxOrdonnees) {
          TCoordonnee& c = g->coordonnee[static_cast<std::size_t>(r - 1)];
          c.nomY = symbole;
          c.iMondeC = w;
        }
      }
      if (w == W) ++W;
      q = AjouteExperimentale(symbole, Variable);
      // An index of MaxGrandeurs or more means no quantity was made, and must be caught before
      // grandeurs is indexed.
      if (q >= MaxGrandeurs) return refuse(grille, r, 0);
      grandeurs[q]->fonct.expression = l.signification;
      if (g && w < NbreMondes) g->monde[static_cast<std::size_t>(w)].Axe = grandeurs[q];
    } else {
      q = AjouteExperimentale(symbole, Constante);
      if (q >= MaxGrandeurs) return refuse(grille, r, 0);
      grandeurs[q]->fonct.expression = l.signification;
    }
    grandeurs[q]->setNomUnite(l.unite);
    if (l.unite == "°") AngleEnDegre = true;
    if (l.unite == "rad") AngleEnDegre = false;
    return true;
  };
  for (int r = 1; r <= 4; ++r)
    if (!ligne(TgrilleClavier::variables, r, variables[static_cast<std::size_t>(r - 1)])) return false;
  for (int r = 1; r <= 2; ++r)
    if (!ligne(TgrilleClavier::parametres, r, parametres[static_cast<std::size_t>(r - 1)])) return false;
  if (TinterfaceValeurs* v = fenetresDocument.valeurs) {
    std::vector<std::string> memo = v->Memo();
    for (const std::string& l : commentaire)
      if (!l.empty()) memo.push_back("'" + l);
    v->setMemo(memo);
  }
  return true;
}

bool TdocumentClavier::PremierePage() {
  if (NbreVariab < 1) return false;
  // The sort chosen in the dialog stays the document's.
  DataTrieDoc = !TriCB;
  if (!AjoutePage()) return false;
  for (const std::string& l : commentaire)
    if (!l.empty()) {
      pages[1]->CommentaireP = l;
      break;
    }
  FixeModifFichier(true);
  pages[pageCourante]->AffecteVariableP(false);
  pages[pageCourante]->AffecteConstParam(false);
  return true;
}
