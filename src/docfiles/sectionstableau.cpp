// Sections that an acquisition program writes after the data of a table:
// uncertainties, text columns, the page's picture file, marks and the
// settings of the main graph. Each reader takes the index of the current
// line and, when the line is its section, moves it past the lines it used.
#include <charconv>
#include <cmath>

#include "docfiles/configfenetres.h"
#include "docfiles/echange.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "numeric/fichiertexte.h"
#include "numeric/litnombre.h"

namespace {

// Settings of the first graph of the graph window, or null when no such window is registered, so
// callers test the result before use.
TreglagesGraphe* grapheImport() {
  return fenetresDocument.grapheVariab ? &fenetresDocument.grapheVariab->Graphe(1) : nullptr;
}

bool estSection(const std::string& l) { return !l.empty() && l[0] == '&'; }

}  // namespace

// The title's count gives the lines that follow; without a count only the title is used up. With
// FONCT, line j is the uncertainty expression of quantity j, compiled at once; otherwise line j
// holds the numeric uncertainties of point j, one per experimental column.
bool TFormDDE::LitIncertitudes(int& i) {
  const std::string l(donnees[static_cast<std::size_t>(i)]);
  if (!estSection(l) || l.find("INCERT") == std::string::npos) return false;
  const int n = NbreSection(l).value_or(0);
  const bool fonctions = l.find("FONCT") != std::string::npos;
  ++i;
  Tpage* p = PageCouranteOuRien();
  for (int j = 0; j < n && i < static_cast<int>(donnees.size()); ++j, ++i) {
    const std::string d(donnees[static_cast<std::size_t>(i)]);
    if (fonctions) {
      // The loop header still advances i, so surplus lines are passed over and are not taken for
      // the next section.
      if (j >= NbreGrandeurs) continue;  // only the quantities that exist
      Tgrandeur* g = grandeurs[static_cast<std::size_t>(j)];
      g->IncertCalcA.expression = d;
      g->CompileIncertitude();
      continue;
    }
    if (!p || j >= p->nmes()) continue;  // only the points that exist
    std::size_t pos = 0;
    int c = 0;
    auto chiffre = [](char ch) {
      return (ch >= '0' && ch <= '9') || ch == '+' || ch == '-' || ch == '.' || ch == ',' ||
             ch == 'E' || ch == 'e';
    };
    // Each run of digits, signs, points, commas or E is one number, and anything else separates. A
    // comma belongs to the number: "0,1;0,2" gives 0,1 for column 0 and 0,2 for column 1. c also
    // advances past a column that cannot take the value, so the following numbers stay aligned
    // with their columns.
    while (pos < d.size() && c < NbreVariab && c < TailleCarteColonnes) {
      while (pos < d.size() && !chiffre(d[pos])) ++pos;
      const std::size_t debut = pos;
      while (pos < d.size() && chiffre(d[pos])) ++pos;
      // Only separators were left at the end of the line.
      if (pos == debut) break;
      const int q = DecodeVariab[static_cast<std::size_t>(c)];
      if (IndexGrandeurValide(q) && grandeurs[static_cast<std::size_t>(q)]->genreG == Variable)
        p->setIncertPoint(q, j, StrToReel(std::string_view(d).substr(debut, pos - debut)));
      ++c;
    }
  }
  return true;
}

// The section holds the column's name, then one text per point, so its count must be the page's
// points plus one: 4 for a page of 3 points. On any other count i is left alone and LitSection
// goes on to the next readers.
bool TFormDDE::LitVariabTexte(int& i) {
  const std::string l(donnees[static_cast<std::size_t>(i)]);
  Tpage* p = PageCouranteOuRien();
  if (!estSection(l) || l.find("VARIAB_TEXTE") == std::string::npos || !p) return false;
  const int n = NbreSection(l).value_or(0);
  if (n != p->nmes() + 1) return false;
  ++i;
  if (i >= static_cast<int>(donnees.size())) return true;
  const int q = IndexNom(std::string(donnees[static_cast<std::size_t>(i)]));
  // Index 0 is refused as well as an unknown name: only a later quantity of genre Variable can
  // become a text column.
  if (q > 0 && IndexGrandeurValide(q) && grandeurs[static_cast<std::size_t>(q)]->genreG == Variable) {
    grandeurs[static_cast<std::size_t>(q)]->fonct.genreC = g_texte;
    ConstruitListes();
    ++i;
    for (int j = 0; j < p->nmes() && i < static_cast<int>(donnees.size()); ++j, ++i)
      p->setTexteVar(q, j, std::string(donnees[static_cast<std::size_t>(i)]));
  } else {
    // i is on the name line here, so n lines cover the name and its texts; the bound keeps i
    // within the table when the section is cut short.
    i = std::min(i + n, static_cast<int>(donnees.size()));
  }
  return true;
}

bool TFormDDE::LitSectionFichier(int& i) {
  const std::string l(donnees[static_cast<std::size_t>(i)]);
  if (l.find("&1 FICHIER") == std::string::npos) return false;
  ++i;
  if (i < static_cast<int>(donnees.size())) {
    if (Tpage* p = PageCouranteOuRien()) p->setNomFichierBitMap(std::string(donnees[static_cast<std::size_t>(i)]));
    ++i;
  }
  // Every ordinate goes back to world 1, which undoes a split by units that an earlier NOMY
  // section may have made.
  if (TreglagesGraphe* g = grapheImport())
    for (int k = 1; k <= MaxOrdonnees; ++k) g->coordonnee[static_cast<std::size_t>(k)].iMondeC = 1;
  return true;
}

// Uses up two lines, the title and the value, even when there is no current page to receive the
// time.
bool TFormDDE::LitOrigineTemps(int& i) {
  if (donnees[static_cast<std::size_t>(i)].find("&1 ORIGINE TEMPS") == std::string::npos)
    return false;
  // The clip's time of t = 0, kept by a page made from a video.
  if (i + 1 < static_cast<int>(donnees.size()))
    if (Tpage* p = PageCouranteOuRien()) {
      const double t = StrToReel(std::string_view(donnees[static_cast<std::size_t>(i) + 1]));
      // An unreadable or infinite time must not reach the page, so it counts as 0.
      p->origineTemps = std::isfinite(t) ? t : 0.0;
    }
  i = std::min(i + 2, static_cast<int>(donnees.size()));
  return true;
}

// Each line is a position, a TAB, then the mark's text, which may itself contain TABs since only
// the first one splits. Lines without a TAB, or with fewer than two characters before it, are
// passed over but still counted.
bool TFormDDE::LitReperes(int& i) {
  const std::string l(donnees[static_cast<std::size_t>(i)]);
  if (!estSection(l) || l.find("REPERE") == std::string::npos) return false;
  const int n = NbreSection(l).value_or(0);
  ++i;
  Tpage* p = PageCouranteOuRien();
  for (int j = 0; j < n && i < static_cast<int>(donnees.size()); ++j, ++i) {
    const std::string d(donnees[static_cast<std::size_t>(i)]);
    const std::size_t tab = d.find('\t');
    if (tab == std::string::npos || tab < 2 || !p) continue;
    p->AjouteRepere(StrToReel(std::string_view(d).substr(0, tab)), d.substr(tab + 1));
  }
  return true;
}

// Takes any line of more than 3 characters that starts with '&', whatever its title: an unknown
// section is skipped with its n lines. The first title found wins, so the order of the tests
// matters: DIMLIGNE contains LIGNE and has to be tested before it.
bool TFormDDE::LitOptionsGraphe(int& i) {
  const std::string l(donnees[static_cast<std::size_t>(i)]);
  if (l.size() <= 3 || l[0] != '&') return false;
  const int n = NbreSection(l).value_or(0);
  const int taille = static_cast<int>(donnees.size());
  const int suite = std::min(i + n + 1, taille);
  TreglagesGraphe* g = grapheImport();
  // The graph is set up by the first page only; for later pages, or without a graph window, the
  // section is skipped whole.
  if (pageCourante > 1 || !g) {
    i = suite;
    return true;
  }
  auto ligne = [&](int k) {  // line k = 1..n of the section
    return std::string(donnees[static_cast<std::size_t>(i + k)]);
  };
  // ligne(k) does not check its index, so existe(k) has to be tested first when a section may be
  // cut short.
  auto existe = [&](int k) { return i + k < taille; };
  // Anything other than exactly "0" counts as set, an empty line included.
  auto nonNul = [&](int k) { return existe(k) && ligne(k) != "0"; };
  auto marque = [&] {
    if (fenetresDocument.grapheVariab) fenetresDocument.grapheVariab->setConfigCharge(true);
  };
  auto option = [&](ToptionGraphe o) {
    if (existe(1)) g->OptionGraphe.set(o, ligne(1) != "0");
  };
  auto slot = [&](int k) -> TCoordonnee& { return g->coordonnee[static_cast<std::size_t>(k)]; };
  // Title plus n values by default; sections with a single value set 2 instead, whatever count
  // their title gives.
  int consommees = n + 1;
  mondesImportes.modifie = true;
  if (l.find("NOMX") != std::string::npos) {
    for (int k = 1; k <= n && k <= MaxOrdonnees && existe(k); ++k) slot(k).nomX = ligne(k);
    // Ordinates without an abscissa of their own share the first one: a single name serves all the
    // curves.
    for (int k = n + 1; k <= MaxOrdonnees; ++k) slot(k).nomX = slot(1).nomX;
    // The scale returns to linear here, so a LOGX section takes effect only if it comes after
    // NOMX; LOGY and Decibel depend on NOMY in the same way.
    mondesImportes.monde[0].Graduation = gLin;
    marque();
  } else if (l.find("NOMY") != std::string::npos) {
    int m = 1;
    const Tgrandeur* precedente = nullptr;
    for (int k = 1; k <= n && k <= MaxOrdonnees && existe(k); ++k) {
      slot(k).nomY = ligne(k);
      const int q = IndexNom(ligne(k));
      if (IndexGrandeurValide(q)) {
        const Tgrandeur* gq = grandeurs[static_cast<std::size_t>(q)];
        // A new world starts when the unit differs from that of the last known quantity: units V,
        // V, A give worlds 1, 1, 2. Only neighbours are compared, so V, A, V gives 1, 2, 3 if
        // MaxMondes allows it. An unknown name stays in the current world.
        if (k > 1 && precedente && gq->nomUnite() != precedente->nomUnite() && m < MaxMondes) ++m;
        precedente = gq;
      }
      slot(k).iMondeC = m;
      mondesImportes.monde[static_cast<std::size_t>(m)].Graduation = gLin;
    }
    // Clears the names left from an earlier setup, so that only the curves listed here remain.
    for (int k = n + 1; k <= MaxOrdonnees; ++k) slot(k).nomY.clear();
    marque();
  } else if (l.find("LOGY") != std::string::npos) {
    for (int k = 1; k <= n && k <= MaxMondes; ++k)
      if (nonNul(k)) mondesImportes.monde[static_cast<std::size_t>(k)].Graduation = gLog;
  } else if (l.find("AnalLogique") != std::string::npos) {
    for (int k = 1; k <= n; ++k)
      if (nonNul(k)) g->OptionGraphe.set(OgAnalyseurLogique);
  } else if (l.find("DIMPOINT") != std::string::npos) {
    if (existe(1)) TaillePoint = EntierOuErreur<int>(ligne(1));
    consommees = 2;
  } else if (l.find("DIMLIGNE") != std::string::npos) {
    // The value is passed over without being used.
    consommees = 2;
  } else if (l.find("Grille") != std::string::npos) {
    option(OgQuadrillage);
    consommees = 2;
  } else if (l.find("ORTHO") != std::string::npos) {
    option(OgOrthonorme);
    consommees = 2;
  } else if (l.find("POLAIRE") != std::string::npos) {
    option(OgPolaire);
    consommees = 2;
  } else if (l.find("Couleur") != std::string::npos) {
    for (int k = 1; k <= n && k <= MaxOrdonnees && existe(k); ++k)
      couleurCourbe[static_cast<std::size_t>(k)] = EntierOuErreur<int>(ligne(k));
  } else if (l.find("MOTIF") != std::string::npos) {
    for (int k = 1; k <= n && k <= MaxOrdonnees && existe(k); ++k)
      motifCourbe[static_cast<std::size_t>(k)] = EntierOuErreur<int>(ligne(k));
  } else if (l.find("LIGNE") != std::string::npos) {
    for (int k = 1; k <= n && k <= MaxOrdonnees && existe(k); ++k) {
      // 1 draws points, 2 a line, 3 both; another value leaves Trace as it was, but the line style
      // still becomes LiDroite.
      const int v = EntierOuErreur<int>(ligne(k));
      if (v == 1) slot(k).Trace = TsetTrace(1u << trPoint);
      else if (v == 2) slot(k).Trace = TsetTrace(1u << trLigne);
      else if (v == 3) slot(k).Trace = TsetTrace((1u << trLigne) | (1u << trPoint));
      slot(k).Ligne = LiDroite;
    }
  } else if (l.find("LOGX") != std::string::npos) {
    if (nonNul(1)) mondesImportes.monde[0].Graduation = gLog;
  } else if (l.find("Decibel") != std::string::npos) {
    for (int k = 1; k <= n && k <= MaxOrdonnees; ++k)
      if (nonNul(k)) mondesImportes.monde[static_cast<std::size_t>(k)].Graduation = gdB;
  } else if (l.find("ANALOG") != std::string::npos) {
    option(OgAnalyseurLogique);
  } else if (l.find("ZEROX") != std::string::npos) {
    if (existe(1)) mondesImportes.monde[0].zeroInclus = nonNul(1);
  } else if (l.find("ZEROY") != std::string::npos) {
    int m = 1;
    for (int k = 1; k <= n && existe(k); ++k) {
      mondesImportes.monde[static_cast<std::size_t>(m)].zeroInclus = nonNul(k);
      if (m <= MaxOrdonnees) ++m;
    }
  }
  i = std::min(i + consommees, taille);
  return true;
}

// The readers are tried in turn until one accepts the line; each one that refuses leaves i
// unchanged. LitOptionsGraphe has to stay last, because it would swallow the other sections as
// unknown titles. False means that the line at i is no section, or that i is out of range.
bool TFormDDE::LitSection(int& i) {
  if (i < 0 || i >= static_cast<int>(donnees.size())) return false;
  return LitIncertitudes(i) || LitVariabTexte(i) || LitSectionFichier(i) || LitOrigineTemps(i) ||
         LitReperes(i) || LitOptionsGraphe(i);
}
