// Annotations of a graph: drawing, TikZ lines, %-codes, handles and storage.
#include "graph/annotations.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "docfiles/ecritkw3.h"
#include "docfiles/litkw3.h"
#include "docfiles/xmldoc.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "document/texteparam.h"
#include "document/textemodele.h"
#include "graph/curseurs.h"
#include "graph/latexgraphe.h"
#include "graph/stylesgraphe.h"
#include "numeric/caracteres.h"
#include "numeric/formatnombre.h"
#include "numeric/litnombre.h"
#include "numeric/modules.h"
#include "numeric/utf8.h"
#include "numeric/xmlnoeud.h"

// Editing dialogs that LitOption calls, one for texts and one for lines. While one is empty,
// LitOption answers false for that kind of drawing.
std::function<bool(Tdessin&, TgrapheKor&)> dialogueTexte, dialogueLigne;

namespace {

void razAnnotations() {
  dialogueTexte = nullptr;
  dialogueLigne = nullptr;
}
// The comma expression registers the reset during static initialisation; the constant exists just
// to trigger that call.
const bool razEnregistreAnnotations = (EnregistreRaz(razAnnotations), true);

int arrondiPixel(double x) { return static_cast<int>(std::nearbyint(x)); }

// Position of "%" + lettre + the digits of k not followed by another digit.
std::size_t trouveCode(const std::string& maj, char lettre, int k) {
  // The text must already be in upper case. With k = 1, "%P12" is skipped because a digit follows
  // "%P1", and the search goes on; with k = 0 no number is expected and the first "%X" is taken
  // whatever follows it.
  const std::string code = std::string("%") + lettre + (k > 0 ? std::to_string(k) : std::string());
  std::size_t p = maj.find(code);
  while (p != std::string::npos && k > 0 && p + code.size() < maj.size() &&
         maj[p + code.size()] >= '0' && maj[p + code.size()] <= '9')
    p = maj.find(code, p + 1);
  return p;
}

// Writes the model as an equation. With the names U and t and the expression "a*t+b", the result
// is "U(t)=a·t + b". A null model gives an empty text, and a slot that is out of range or empty
// gives an empty name.
std::string texteModele(const Tmodele* m) {
  if (!m) return {};
  if (ModeleNumeriqueAnnotation) return expressionNumerique(*m);
  auto nom = [](int i) {
    return i >= 0 && i < NbreSlots && grandeurs[static_cast<std::size_t>(i)]
               ? grandeurs[static_cast<std::size_t>(i)]->nom
               : std::string();
  };
  std::string r = nom(m->indexY) + "(" + nom(m->indexX) + ")=";
  for (char c : m->expression) {
    if (c == '*') r += "·";
    else if (c == '+') r += " + ";
    else r += c;
  }
  return r;
}

// Null when the index is out of range or the world has no axis; callers then format the bare value
// without name or unit.
Tgrandeur* axe(const TgrapheKor& g, int m) {
  return m >= 0 && m <= MaxMondes ? g.monde[static_cast<std::size_t>(m)].Axe : nullptr;
}

// Arrow head at A on segment A-B, size S.
void flecheAnnotation(TgrapheKor& g, int ax, int ay, int bx, int by, int S) {
  g.Segment(ax, ay, bx, by);
  const int dx = bx - ax, dy = by - ay;
  const int l = arrondiPixel(std::sqrt(double(dx) * dx + double(dy) * dy));
  // A segment shorter than three head lengths keeps its plain line, since the head would cover it.
  // The test on zero protects the divisions below.
  if (l < 3 * S || l == 0) return;
  // From A = (0,0) to B = (30,0) with S = 5: u = (5,0), the base of the head is centred on (5,0),
  // v = (2,0), and the triangle is (0,0), (5,2), (5,-2). Swapping the components of v turns it by
  // a right angle.
  const int ux = arrondiPixel(double(S) * dx / l), uy = arrondiPixel(double(S) * dy / l);
  const int px = ax + ux, py = ay + uy;
  const int vx = arrondiPixel(ux / 3.0), vy = arrondiPixel(uy / 3.0);
  TriangleGr(g, {ax, ay}, {px - vy, py + vx}, {px + vy, py - vx});
}

}  // namespace

Tdessin::Tdessin(TgrapheKor* gr) : Fgraphe(gr), couleurFond(couleurFondReticule) {
  pen.couleur = clBlue;
}

void Tdessin::monde1(int xi, int yi, double& x, double& y) const {
  const TgrapheKor& g = *Fgraphe;
  // A title is placed by fractions of the whole window, so it keeps its place when the scales
  // change. The ordinate is divided by Top - Bottom, which is negative in pixels: halfway down a
  // window of height 200 gives y = -0.5. pointsPixels applies the exact inverse.
  if (isTitre) {
    const TRect& L = g.LimiteFenetre;
    x = double(xi - L.Left) / (L.Right - L.Left);
    y = double(yi - L.Top) / (L.Top - L.Bottom);
  } else {
    g.MondeRT(xi, yi, iMonde, x, y);
  }
}

// Recomputes the pixel points from the stored coordinates. For a title with Top = 0, Bottom = 200
// and y1 = -0.5 it gives 0 + (-200) × (-0.5) = 100, undoing monde1.
void Tdessin::pointsPixels() {
  const TgrapheKor& g = *Fgraphe;
  if (isTitre) {
    const TRect& L = g.LimiteFenetre;
    x1i = L.Left + arrondiPixel((L.Right - L.Left) * x1);
    y1i = L.Top + arrondiPixel((L.Top - L.Bottom) * y1);
    x2i = L.Left + arrondiPixel((L.Right - L.Left) * x2);
    y2i = L.Top + arrondiPixel((L.Top - L.Bottom) * y2);
  } else {
    g.WindowRT(x1, y1, iMonde, x1i, y1i);
    g.WindowRT(x2, y2, iMonde, x2i, y2i);
  }
}

// ---- %-codes -----------------------------------------------------------------------------------------

void Tdessin::SetPourCent(int& i, std::vector<std::string>& ATexte) {
  // Works on one line of the caller's copy of the text: each known code gives way to its value,
  // then a leftover code is erased. The codes are handled in sequence on the same string, so a
  // page comment inserted for %S may itself bring a %P1 that is replaced afterwards.
  if (i < 0 || i >= static_cast<int>(ATexte.size())) return;
  std::string s = ATexte[static_cast<std::size_t>(i)];
  const TgrapheKor& g = *Fgraphe;
  // Replaces the first occurrence only. The position is found in an upper-case copy and applied to
  // s, so majusculeAscii must leave byte positions unchanged. The value is computed after the code
  // is found, which spares the formatting of every absent parameter.
  auto remplace = [&](char lettre, int k, const std::function<std::string()>& valeur) {
    const std::size_t p = trouveCode(majusculeAscii(s), lettre, k);
    if (p == std::string::npos) return;
    const std::size_t longueur = 2 + (k > 0 ? std::to_string(k).size() : 0);
    s.replace(p, longueur, valeur());
  };
  remplace('X', 0, [&] {
    Tgrandeur* a = axe(g, 0);
    return a ? a->formatNomEtUnite(x1, false) : FormatValeur(x1);
  });
  // The ordinate is named after the axis of the drawing's own world, whereas %X takes the axis of
  // world 0.
  remplace('Y', 0, [&] {
    Tgrandeur* a = axe(g, iMonde);
    return a ? a->formatNomEtUnite(y1, false) : FormatValeur(y1);
  });
  // NumeroPage is the page that Draw settled on, which may differ from the current one. Without
  // such a page, %S becomes empty and the page's parameters and constants are not replaced.
  const Tpage* p = PageNumero(NumeroPage);
  remplace('S', 0, [&] { return p ? p->CommentaireP : std::string(); });
  // The parameters graph draws page 0, the page of pages: its parameters
  // are the global ones.
  if (g.grapheParam)
    for (int k = 1; k <= std::min(NbreParametres[ParamGlb], MaxParametres); ++k)
      remplace('P', k, [&] { return ParamGlbEtPrec(static_cast<TCodeParam>(k), true); });
  else if (p)
    for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
      remplace('P', k, [&] { return p->ParamEtPrec(k, true); });
  for (int k = 1; k <= std::min(NbreModele, MaxModeles); ++k)
    remplace('M', k, [&] { return texteModele(modeles[static_cast<std::size_t>(k)]); });
  // Global models are numbered after five places kept for the page's models: the first global one
  // answers to %M6, the second to %M7.
  for (int k = 1; k <= std::min(NbreModeleGlb, MaxModeles); ++k)
    remplace('M', k + 5, [&] { return texteModele(modelesGlb[static_cast<std::size_t>(k)]); });
  if (p)
    for (int k = 1; k <= NbreConstExp; ++k) {
      // Codes count from 1 and the index table from 0, so %C1 reads indexConstExp[0]. That entry
      // is the slot used both for the name and unit and for the page's value; an unusable slot is
      // skipped and its code is left for the clean-up below.
      const int index = indexConstExp[static_cast<std::size_t>(k - 1)];
      if (index < 0 || index >= NbreSlots || !grandeurs[static_cast<std::size_t>(index)]) continue;
      remplace('C', k, [&] {
        return grandeurs[static_cast<std::size_t>(index)]->formatNomEtUnite(
            p->ValeurConst[static_cast<std::size_t>(index)], false);
      });
    }
  // A code left unreplaced (no such model, parameter or constant) is
  // removed with its number.
  const std::size_t q = s.find('%');
  // Looks at the first remaining '%' of the line. One followed by a letter other than C, M or P
  // stays as ordinary text, and so does one that ends the line.
  if (q != std::string::npos && q + 1 < s.size()) {
    const char c = majusculeAscii(s.substr(q + 1, 1))[0];
    if (c == 'C' || c == 'M' || c == 'P') {
      // For "a %M12 b", q is 2 and fin starts on the '1' at 4; it passes that digit, then the '2',
      // and stops at 6, so that "%M12" is erased.
      std::size_t fin = q + 2;
      if (fin < s.size()) ++fin;
      while (fin < s.size() && s[fin] >= '0' && s[fin] <= '9' && s[fin - 1] >= '0' && s[fin - 1] <= '9') ++fin;
      s.erase(q, fin - q);
    }
  }
  ATexte[static_cast<std::size_t>(i)] = s;
}

// ---- Drawing -------------------------------------------------------------------------------------------

void Tdessin::Draw() {
  if (!Fgraphe) return;
  TgrapheKor& g = *Fgraphe;
  NumeroPage = pageCourante;
  TCouleur couleur = pen.couleur;
  // NumPage = 0 means every page. Above 0, a line is tied to its page: it is hidden when the page
  // does not exist, or is neither current nor, with superposed pages, active. A text without
  // identification is hidden when its page is inactive and not current, while an identified text
  // skips that test and keeps its pen's colour.
  if (NumPage > 0) {
    if (isTexte) {
      if (NumPage <= NbrePages) {
        NumeroPage = NumPage;
        const Tpage* p = PageNumero(NumPage);
        if (Identification == identNone) {
          if (p && !p->Active && NumPage != pageCourante) return;
          couleur = GetCouleurPage(NumPage);
        }
      }
    } else {
      if (NumPage > NbrePages) return;
      const Tpage* p = PageNumero(NumPage);
      if (g.superposePage) {
        if (!p || !(p->Active || NumPage == pageCourante)) return;
        // With superposed pages the line takes its page's colour, which tells it apart from the
        // same line on another page.
        couleur = GetCouleurPage(NumPage);
      } else if (NumPage != pageCourante) {
        return;
      }
      NumeroPage = NumPage;
    }
  }
  const bool selectionne = g.DessinCourant == this;
  // A coordinate bound to a constant or a parameter takes its current value at each drawing. When
  // the name no longer designates one, it is cleared for good: the last value remains and
  // drawLigne then treats the drawing as an ordinary segment.
  auto valeurNom = [](std::string& nom, double& v) {
    if (nom.empty()) return;
    const TcodeGrandeur k = IndexNom(nom);
    const Tgrandeur* q = k != GrandeurInconnue ? grandeurs[static_cast<std::size_t>(k)] : nullptr;
    if (q && (q->genreG == Constante || q->genreG == ConstanteGlb || q->genreG == ParamGlb ||
              q->genreG == ParamNormal))
      v = q->valeurCourante;
    else nom.clear();
  };
  valeurNom(nomX, x1);
  valeurNom(nomY, y1);
  int largeur = std::max(pen.largeur / std::max(g.penWidth, 1), 1);
  // The selected line is shown by a changed width: a pen of width 1 is drawn with 2, and a pen of
  // width 5 with 1. A selected text gets a red frame in drawTexte instead.
  if (selectionne && !isTexte) largeur = pen.largeur < 3 ? 2 : 1;
  g.CreatePen(pen.style, largeur, couleur);
  if (Identification == identCoord) {
    for (auto& c : g.courbes) {
      if (!c->varY || IndexNom(c->varY->nom) != NumCoord) continue;
      // A label attached to a curve follows its data. When the curve has shrunk or changed and the
      // point falls outside it, the middle point is taken: for a range of 10 to 20, point 15. The
      // size of both value arrays is checked as well before reading.
      if (NumPoint < c->DebutC || NumPoint > c->finC) NumPoint = (c->DebutC + c->finC) / 2;
      if (NumPoint >= 0 && static_cast<std::size_t>(NumPoint) < std::min(c->valX.size(), c->valY.size())) {
        x1 = c->valX[static_cast<std::size_t>(NumPoint)];
        y1 = c->valY[static_cast<std::size_t>(NumPoint)];
      }
      iMonde = c->iMondeC;
      break;
    }
    // Curve labels share one appearance, so the common settings overwrite the drawing's own fields
    // at each drawing. The pattern is capped at the last value of the enumeration.
    MotifTexte = static_cast<TmotifTexte>(std::min<int>(motifIdent, mtDoubleFleche));
    hauteur = hauteurIdent;
    avecCadre = cadreIdent;
    isOpaque = opaqueIdent;
    couleurFond = couleurIdent;
  }
  // Has to come after the bound values and the curve's point have been put in x1, y1 and iMonde,
  // because the pixel points used for drawing, and later for grabbing with the mouse, derive from
  // them.
  pointsPixels();
  g.SetTextAlign(Alignement);
  if (isTexte) drawTexte();
  else drawLigne();
  // The alignment and the brush are put back to their defaults so that what is drawn next on the
  // graph does not inherit them.
  g.SetTextAlign(0);
  g.CreateSolidBrush(clWindow);
}

void Tdessin::drawTexte() {
  TgrapheKor& g = *Fgraphe;
  const TRect& L = g.LimiteFenetre;
  // A movable text that has left the window is brought back a fifth of the way in from the edge it
  // crossed: with Left = 0 and Right = 500, an x of 600 becomes 400. Just the pixels change; the
  // stored x2 and y2 are kept, so the text returns to its place if the scale allows it.
  if (Deplacable) {
    if (x2i > L.Right) x2i = (4 * L.Right + L.Left) / 5;
    if (x2i < L.Left) x2i = (4 * L.Left + L.Right) / 5;
    if (y2i > L.Bottom) y2i = (4 * L.Bottom + L.Top) / 5;
    if (y2i < L.Top) y2i = (4 * L.Top + L.Bottom) / 5;
  }
  // The codes are replaced in a copy, so Texte keeps them and the next drawing shows fresh values.
  // Lines that become empty are dropped, and the following ones move up.
  std::vector<std::string> lignes = Texte;
  for (int i = 0; i < static_cast<int>(lignes.size()); ++i) SetPourCent(i, lignes);
  std::erase_if(lignes, [](const std::string& s) { return s.empty(); });
  TsurfaceDessin* c = g.canvas;
  // Font height: hauteur per cent of the graph's mean size (restored at the end).
  int ancienneHauteur = 0;
  if (c) {
    // For a graph of 600 by 400 the mean size is 500, and a hauteur of 4 gives a font of 20
    // pixels. The text thus keeps its proportion on screen and on paper.
    const int taille = ((L.Right - L.Left) + (L.Bottom - L.Top)) / 2;
    ancienneHauteur = c->setHauteurFonte(std::max(1, arrondiPixel(taille * hauteur / 100.0)));
  }
  // The destructor gives the font height back on every way out, including the early return before
  // the patterns. Without it, later texts of the graph would keep this label's size.
  struct Restaure {
    TsurfaceDessin* c;
    int h;
    ~Restaure() {
      if (c && h > 0) c->setHauteurFonte(h);
    }
  } restaure{c, ancienneHauteur};
  // In a monochrome printout the coloured background is dropped.
  const bool opaque = isOpaque && !(ImpressionEnCours && ImpressionMonochrome);
  const int n = static_cast<int>(lignes.size());
  // Without a canvas, a fixed estimate of 14 pixels per line and 7 per byte stands in, so the
  // frame can still be computed.
  const int h = c ? c->TailleTexte("A").y : 14;
  cadre = TRect{x2i, y2i, x2i, y2i};
  // Raises a block of several lines by half its extent, to centre it on the anchor, while keeping
  // the anchor one line below the top: with 3 lines of 20 pixels, 100 becomes 80.
  if (centre && !vertical && n > 1) y2i = std::max(y2i - h * (n - 1) / 2, L.Top + h);
  if (centre && !vertical && !Deplacable && n > 0) {
    // A label the program placed (a line's name) keeps clear of those drawn
    // before it and of the axes' names and graduations, at any size of the
    // graph.
    int largeurMax = 0, hauteurLigne = h;
    for (const std::string& s : lignes) {
      const TPoint t = c ? c->TailleTexte(s) : TPoint{7 * static_cast<int>(s.size()), 14};
      largeurMax = std::max(largeurMax, t.x);
      hauteurLigne = t.y;
    }
    const int D = hauteurLigne / 2;
    // Wholly inside the graph: a line near an edge shifts its label inward.
    const int demi = largeurMax / 2 + 3;
    // The test guarantees that the lower bound stays below the upper one, as std::clamp requires.
    // A label 100 pixels wide has demi = 53, so an x of 20 in a window starting at 0 becomes 53.
    if (L.Right - L.Left > 2 * demi) x2i = std::clamp(x2i, L.Left + demi, L.Right - demi);
    // These distances repeat the frame that the drawing loop builds, and both must change
    // together. With one line of 20 pixels, D = 10: the frame runs from 13 above y2i to 16 below
    // it.
    const int dessus = D + 3, dessous = 2 * D * n + 6 - D;  // from y2i to the frame's edges
    const auto prevu = [&](int x, int y) { return TRect{x - demi, y - dessus, x + demi, y + dessous}; };
    // Collects what is already in place: the axis texts, then the fixed labels that come before
    // this one in Dessins. The loop stops at this drawing because later labels will avoid it in
    // their turn; considering them here would make both move. Movable texts are left out, as the
    // user places them.
    std::vector<TRect> obstacles = g.TextesAxes;
    for (const auto& autre : g.Dessins) {
      if (autre.get() == this) break;
      if (!autre->isTexte || autre->Deplacable) continue;
      obstacles.push_back(autre->cadre);
    }
    std::erase_if(obstacles, [](const TRect& a) { return a.vide(); });
    // The comparisons are strict, so frames that just touch do not overlap. The candidate places
    // below rely on this, since they put the label edge to edge with an obstacle.
    const auto chevauche = [](const TRect& p, const TRect& a) {
      return p.Left < a.Right && a.Left < p.Right && p.Top < a.Bottom && a.Top < p.Bottom;
    };
    const auto libre = [&](const TRect& p) {
      return std::none_of(obstacles.begin(), obstacles.end(), [&](const TRect& a) { return chevauche(p, a); });
    };
    if (!libre(prevu(x2i, y2i))) {
      // The nearest free place inside the graph, its edges on the
      // obstacles' edges: below or above them on its own line first, a
      // sideways shift counting twice a move up or down (the label stays
      // by its line). None: below those it meets, as far as it must.
      std::vector<int> xs{x2i}, ys{y2i};
      // Each obstacle offers four places, its four sides, and abscissas and ordinates are then
      // combined freely. For instance a.Right + demi puts the left edge of the label exactly on
      // the right edge of the obstacle.
      for (const TRect& a : obstacles) {
        xs.push_back(a.Right + demi);
        xs.push_back(a.Left - demi);
        ys.push_back(a.Bottom + dessus);
        ys.push_back(a.Top - dessous);
      }
      ys.push_back(L.Top + dessus);
      ys.push_back(L.Bottom - dessous);
      long long meilleur = -1;
      int bx = x2i, by = y2i;
      for (const int x : xs)
        for (const int y : ys) {
          const TRect p = prevu(x, y);
          if (p.Left < L.Left || p.Right > L.Right || p.Top < L.Top || p.Bottom > L.Bottom || !libre(p)) continue;
          // Moving 10 pixels sideways costs 20, so a move of 15 down is preferred. On a tie the
          // first place tried wins, and the label's own abscissa is tried first.
          const long long cout = 2LL * std::abs(x - x2i) + std::abs(y - y2i);
          if (meilleur < 0 || cout < meilleur) {
            meilleur = cout;
            bx = x;
            by = y;
          }
        }
      if (meilleur >= 0) {
        x2i = bx;
        y2i = by;
      } else {
        // Each pass slides the label below one obstacle that it meets. As it moves downward only,
        // an obstacle once passed is not met again, so one pass per obstacle plus a last check is
        // enough to finish.
        for (std::size_t essai = 0; essai <= obstacles.size(); ++essai) {
          const TRect p = prevu(x2i, y2i);
          bool deplace = false;
          for (const TRect& a : obstacles)
            if (chevauche(p, a)) {
              y2i += a.Bottom - p.Top;
              deplace = true;
              break;
            }
          if (!deplace) break;
        }
      }
    }
  }
  cadre.Top = cadre.Bottom = y2i;
  for (int i = 0; i < n; ++i) {
    std::string s = lignes[static_cast<std::size_t>(i)];
    // Pads an animated label to the longest text shown so far, counted in characters and not in
    // bytes, so that its frame does not shrink and jump as the values change.
    if (Identification == identAnimation) {
      const int longueur = static_cast<int>(utf8::longueur(s));
      if (longueur < longAnim) s = FormatLargeur(s, longAnim);
      else longAnim = longueur;
    }
    const TPoint t = c ? c->TailleTexte(s) : TPoint{7 * static_cast<int>(s.size()), 14};
    const int w = t.x, hl = t.y, C = w / 2, D = hl / 2;
    int xt, yt;
    if (centre && !vertical) {
      xt = x2i - C;
      yt = y2i + (2 * i - 1) * D;
      cadre.Left = std::min(cadre.Left, xt - 3);
      cadre.Right = std::max(cadre.Right, x2i + C + 3);
      if (i == 0) cadre.Top = yt - 3;
      if (i == n - 1) cadre.Bottom = yt + 2 * D + 6;
    } else if (centre) {
      // Lines of a vertical text stand side by side, 2 × D apart. The line height therefore widens
      // the frame, while the text width C sets how far it extends above and below the anchor.
      xt = x2i + 2 * D * i - D;
      yt = y2i + C;
      if (i == 0) cadre.Left = xt - 3;
      if (i == n - 1) cadre.Right = xt + 2 * D + 3;
      cadre.Top = std::min(cadre.Top, y2i - C - 3);
      cadre.Bottom = std::max(cadre.Bottom, y2i + C + 3);
    } else {
      // Written downward from y2i; the frame spans every line.
      xt = x2i;
      yt = y2i + hl * i;
      cadre.Right = std::max(cadre.Right, x2i + w);
      cadre.Bottom = std::max(cadre.Bottom, yt + hl);
    }
    if (c) {
      if (opaque) {
        g.CreateSolidBrush(couleurFond);
        c->setTexteOpaque(true);
      } else {
        c->setTexteOpaque(false);
      }
      c->EcritTexte(xt, yt, s);
      if (souligne) g.Segment(xt, yt + hl, xt + w, yt + hl);
      // Opacity is switched off after each line, so that texts drawn elsewhere on the same canvas
      // are not given a background.
      c->setTexteOpaque(false);
    }
  }
  const bool selectionne = g.DessinCourant == this;
  auto rect = [&] {
    g.Segment(cadre.Left, cadre.Top, cadre.Right, cadre.Top);
    g.Segment(cadre.Right, cadre.Top, cadre.Right, cadre.Bottom);
    g.Segment(cadre.Right, cadre.Bottom, cadre.Left, cadre.Bottom);
    g.Segment(cadre.Left, cadre.Bottom, cadre.Left, cadre.Top);
  };
  // The pen is kept because the red frame replaces it, and the leader line and the patterns below
  // must be drawn in the label's own colour.
  const TPlume plume = g.plume;
  if (selectionne) {
    g.CreatePenFin(psSolid, clRed);
    rect();
    g.CreatePen(plume.style, plume.largeur, plume.couleur);
  } else if (avecCadre && !isOpaque) {
    rect();
  }
  // The leader line joins the anchor to the middle of the side of the frame that faces it. Above
  // and below are tested before left and right; an anchor within the frame gets no line.
  if (avecLigneRappel) {
    const int mx = (cadre.Left + cadre.Right) / 2;
    if (y1i > cadre.Bottom) g.Segment(x1i, y1i, mx, cadre.Bottom);
    else if (y1i < cadre.Top) g.Segment(x1i, y1i, mx, cadre.Top);
    else if (x1i < cadre.Left) g.Segment(x1i, y1i, cadre.Left, (cadre.Top + cadre.Bottom) / 2);
    else if (x1i > cadre.Right) g.Segment(x1i, y1i, cadre.Right, (cadre.Top + cadre.Bottom) / 2);
  }
  // An anchor covered by its own text, or with a negative pixel coordinate, gets no pattern.
  const bool dedans = cadre.Top < y1i && y1i < cadre.Bottom && cadre.Left < x1i && x1i < cadre.Right;
  if (dedans || x1i < 0 || y1i < 0) return;
  const int H = std::max(g.HautCarac, 1), S = std::max(h / 2, 1);
  const TRect& LC = g.LimiteCourbe;
  switch (MotifTexte) {
    case mtCroix:
      g.Segment(x1i - H, y1i, x1i + H, y1i);
      g.Segment(x1i, y1i - H, x1i, y1i + H);
      break;
    case mtFleche: flecheAnnotation(g, x1i, y1i, x2i, y2i, S); break;
    case mtVert:
      g.Segment(x1i, LC.Top, x1i, LC.Bottom);
      // Keeps the pixel extent of the line just drawn: ordinates for a vertical line here,
      // abscissas for a horizontal one below.
      LigneMin = LC.Top;
      LigneMax = LC.Bottom;
      break;
    case mtHoriz:
      g.Segment(LC.Left + H, y1i, LC.Right - H, y1i);
      LigneMin = LC.Left + H;
      LigneMax = LC.Right - H;
      break;
    case mtLigneRappel:
      g.Segment(x1i, y1i, x1i, LC.Bottom);
      g.Segment(x1i, y1i, LC.Left, y1i);
      break;
    case mtDoubleFleche:
      flecheAnnotation(g, x1i, y1i, x2i, y2i, S);
      flecheAnnotation(g, x2i, y2i, x1i, y1i, S);
      break;
    default: break;
  }
}

void Tdessin::drawLigne() {
  TgrapheKor& g = *Fgraphe;
  const TRect& LC = g.LimiteCourbe;
  // A line bound to a named value depends on one coordinate: nomX draws a vertical at x1i and nomY
  // a horizontal at y1i, and the second point is not used. The other lines need both ends with
  // non-negative pixels.
  if (!nomX.empty()) {
    if (x1i >= 0) g.Segment(x1i, LC.Bottom, x1i, (9 * LC.Top + LC.Bottom) / 10);
  } else if (!nomY.empty()) {
    if (y1i >= 0) g.Segment(LC.Left, y1i, (9 * LC.Left + LC.Right) / 10, y1i);
  } else if (x1i >= 0 && y1i >= 0 && x2i >= 0 && y2i >= 0) {
    g.Segment(x1i, y1i, x2i, y2i);
    if (MotifTexte == mtDoubleFleche) {
      const int dx = x2i - x1i, dy = y2i - y1i;
      // The heads measure 8 % of the segment. For dx = 300 and dy = 0, ex = 24 and ey = 0, so the
      // first head has its base 24 pixels from the end and spreads 8 pixels to each side.
      const int ex = 8 * dx / 100, ey = 8 * dy / 100;
      TriangleGr(g, {x1i, y1i}, {x1i + ex - ey / 3, y1i + ey + ex / 3}, {x1i + ex + ey / 3, y1i + ey - ex / 3});
      TriangleGr(g, {x2i, y2i}, {x2i - ex + ey / 3, y2i - ey - ex / 3}, {x2i - ex - ey / 3, y2i - ey + ex / 3});
    }
  }
  if (TexteLigne == tlNone) return;
  // The label is created the first time it is needed and is then reused, so a position chosen by
  // the user is kept. Creating it makes Dessins grow during a drawing, which any code walking that
  // list while it draws has to allow for.
  if (!sousDessin) {
    Tdessin* l = AjouteDessin(g);
    l->isTexte = true;
    l->avecLigneRappel = true;
    l->proprietaire = this;
    l->Identification = identDroite;
    l->iMonde = iMonde;
    // Shifts the label off the line by a tenth of its mean coordinates, the direction depending on
    // where the middle lies in pixels: a middle at x = 3 on the left of the graph puts the label
    // at 3.3.
    const double fx = x1i + x2i <= 320 ? 1.1 : 0.9, fy = y1i + y2i <= 240 ? 1.1 : 0.9;
    l->x2 = fx * (x1 + x2) / 2;
    l->y2 = fy * (y1 + y2) / 2;
    sousDessin = l;
  }
  sousDessin->Texte.clear();
  // The middle is taken in pixels and converted afterwards, so the leader line starts on the drawn
  // segment even when a scale is not linear. The text is rebuilt at each drawing because the line
  // may have moved.
  g.MondeRT((x1i + x2i) / 2, (y1i + y2i) / 2, iMonde, sousDessin->x1, sousDessin->y1);
  sousDessin->pen.couleur = pen.couleur;
  const std::string t = TexteDeLigne();
  if (!t.empty()) sousDessin->Texte.push_back(t);
}

std::string Tdessin::TexteDeLigne() const {
  TgrapheKor& g = *Fgraphe;
  const Tmonde& w0 = g.monde[0];
  const Tmonde& w1 = g.monde[1];
  double dy = y2 - y1;
  // Measures the vertical difference in the terms of the scale: from 10 to 1000 it is 2 on a
  // logarithmic axis and 40 in decibels.
  switch (w1.Graduation) {
    case gLog: dy = std::log10(y2 / y1); break;
    case gInv: dy = 1 / y2 - 1 / y1; break;
    case gdB: dy = 20 * std::log10(y2 / y1); break;
    default: break;
  }
  // The parameter tells a displayed difference from the divisor of a slope. For a slope on an
  // abscissa in bits or decibels the divisor is 1, so the slope is the vertical difference itself.
  auto dxPour = [&](bool ecart) {
    switch (w0.Graduation) {
      case gLin: return x2 - x1;
      case gLog: return std::log10(x2 / x1);
      case gInv: return 1 / x2 - 1 / x1;
      case gBits: return ecart ? x2 - x1 : 1.0;
      case gdB: return ecart ? 0.0 : 1.0;
    }
    return 1.0;
  };
  Tgrandeur* a0 = w0.Axe;
  Tgrandeur* a1 = w1.Axe;
  switch (TexteLigne) {
    case tlPente:
      // Two ends in the same pixel column have no meaningful slope; the empty text leaves the line
      // without a label. SetUnitePente has to run before the formatting, which uses the unit held
      // by the graph.
      if (x2i == x1i) return {};
      SetUnitePente(g, 1);
      return g.UnitePente.FormatNomPente(dy / dxPour(false));
    case tlEquation:
      if (std::abs(x2i - x1i) > 1 && std::abs(y2i - y1i) > 1) {
        // Uses the raw coordinates, not the differences adapted to the scale. Through (1,3) and
        // (3,7), a = 2 and b = 7 - 2 × 3 = 1, and the text gives b first, then a times the
        // abscissa.
        const double a = (y2 - y1) / (x2 - x1), b = y2 - a * x2;
        return (a1 ? a1->nom : std::string()) + "=" + FormatValeur(b) + "+" + FormatValeur(a) + "*" +
               (a0 ? a0->nom : std::string());
      }
      // A line horizontal to within a pixel is described by its mean ordinate, and a vertical one
      // by its mean abscissa; this also avoids dividing by a vanishing x2 - x1.
      if (std::abs(x2i - x1i) > 1) return a1 ? a1->formatNomEtUnite((y1 + y2) / 2, false) : FormatValeur((y1 + y2) / 2);
      return a0 ? a0->formatNomEtUnite((x1 + x2) / 2, false) : FormatValeur((x1 + x2) / 2);
    case tlEcartY:
      if (y2i == y1i) return {};
      return "δ" + (a1 ? a1->formatNomEtUnite(dy, true) : FormatValeur(dy));
    case tlEcartX: {
      if (x2i == x1i) return {};
      const double dx = dxPour(true);
      return "δ" + (a0 ? a0->formatNomEtUnite(dx, true) : FormatValeur(dx));
    }
    default: return {};
  }
}

// ---- TikZ ------------------------------------------------------------------------------------------------

void Tdessin::DrawLatex(std::vector<std::string>& latexStr) {
  TgrapheKor& g = *Fgraphe;
  const double ex = g.monde[0].Fexposant, ey = g.monde[1].Fexposant;
  const int nx = ChiffresAxeLatex(g.monde[0], ex), ny = ChiffresAxeLatex(g.monde[1], ey);
  // Coordinates are divided by the factor of their axis and written with that axis's number of
  // digits, so that they agree with graduations expressed in the same factor.
  auto X = [&](double v) { return FloatToStrLatex(v / ex, nx); };
  auto Y = [&](double v) { return FloatToStrLatex(v / ey, ny); };
  const std::string couleur = CouleurLatex(pen.couleur);
  if (isTexte) {
    std::vector<std::string> lignes = Texte;
    for (int i = 0; i < static_cast<int>(lignes.size()); ++i) SetPourCent(i, lignes);
    std::erase_if(lignes, [](const std::string& s) { return s.empty(); });
    // TikZ receives one node per line, spaced by a twentieth of the ordinate range: for a scale
    // from 0 to 20, s = 1 and the lines fall 0.5, 1.5 and 2.5 below y1.
    const double s = (g.monde[1].maxi - g.monde[1].mini) / 20;
    for (std::size_t i = 0; i < lignes.size(); ++i)
      latexStr.push_back("\\draw[" + couleur + "] (axis cs:" + X(x1) + "," + Y(y1 - double(i) * s - s / 2) +
                         ") node {" + StrToLatexTexte(lignes[i]) + "} ;");
    return;
  }
  std::string style;
  switch (pen.style) {
    case psDash: style = ",dashed"; break;
    case psDot: style = ",dotted"; break;
    case psDashDot: style = ",dash dot"; break;
    case psDashDotDot: style = ",dash dot dot"; break;
    default: break;
  }
  const std::string fleches = MotifTexte == mtFleche ? ",->" : MotifTexte == mtDoubleFleche ? ",<->" : "";
  latexStr.push_back("\\draw[" + couleur + style + fleches + ",thick](axis cs:" + X(x1) + "," + Y(y1) +
                     ") -- (axis cs:" + X(x2) + "," + Y(y2) + ");");
  const std::string label = TexteDeLigne();
  if (label.empty()) return;
  const double xm = (x1 + x2) / 2, ym = (y1 + y2) / 2;
  // The label is turned towards the centre: a line whose middle lies in the right half gets it on
  // its left, which keeps the text from running out of the graph.
  const std::string place = xm > (g.monde[0].mini + g.monde[0].maxi) / 2 ? "[left]" : "[right]";
  latexStr.push_back("\\draw[" + couleur + "] (axis cs:" + X(xm) + "," + Y(ym) + ") node" + place + " {" +
                     StrToLatexTexte(label) + "} ;");
}

std::vector<std::string> LignesTikzAnnotation(Tdessin& d) {
  std::vector<std::string> l;
  d.DrawLatex(l);
  return l;
}

// ---- Moving and grabbing -----------------------------------------------------------------------------

void Tdessin::SetUnPointInt(int x, int y) {
  // Both points start at the same place, converted in world 1; a later call to AffectePosition
  // pulls them apart.
  Fgraphe->MondeXY(x, y, 1, x1, y1);
  x2 = x1;
  y2 = y1;
}

void Tdessin::AffectePosition(int x, int y, TselectDessin PosDessin, bool shift) {
  TgrapheKor& g = *Fgraphe;
  // A line that is almost a point is first stretched by 2 pixels in each direction: with both ends
  // at (50,50), the second goes to (52,52). Its ends can then be told apart.
  if (!isTexte && std::abs(x2i - x1i) + std::abs(y2i - y1i) < 3) {
    x2i = x1i + 2;
    y2i = y1i + 2;
    monde1(x2i, y2i, x2, y2);
  }
  // Dragging the anchor of a curve label picks the curve's point nearest to the mouse. The
  // coordinates set below are provisional, since the next Draw reads them again from NumPoint.
  if (Identification == identCoord && (PosDessin == sdPoint1 || PosDessin == sdHoriz || PosDessin == sdVert)) {
    for (std::size_t k = 0; k < g.courbes.size(); ++k) {
      const TCourbe& c = *g.courbes[k];
      if (!c.varY || IndexNom(c.varY->nom) != NumCoord) continue;
      const int i = PointProche(g, x, y, static_cast<int>(k), true, false);
      if (i > 0) NumPoint = i;
      break;
    }
  }
  switch (PosDessin) {
    case sdPoint1:
    case sdHoriz:
    case sdVert:
      x1i = x;
      y1i = y;
      monde1(x1i, y1i, x1, y1);
      break;
    case sdCadre:
      x2i = x;
      y2i = y;
      monde1(x2i, y2i, x2, y2);
      break;
    case sdPoint2:
      // With Shift the line becomes horizontal or vertical, whichever is closer to the movement:
      // 40 across and 10 down from the first point gives a horizontal.
      if (shift) {
        if (std::abs(y - y1i) < std::abs(x - x1i)) y = y1i;
        else x = x1i;
      }
      x2i = x;
      y2i = y;
      monde1(x2i, y2i, x2, y2);
      break;
    case sdCentre: {
      // Moves both ends by the same number of pixels and converts each afterwards, which preserves
      // the drawn shape even on a logarithmic scale.
      const int dx = x - (x1i + x2i) / 2, dy = y - (y1i + y2i) / 2;
      x1i += dx;
      y1i += dy;
      x2i += dx;
      y2i += dy;
      monde1(x1i, y1i, x1, y1);
      monde1(x2i, y2i, x2, y2);
      break;
    }
    default: break;
  }
}

bool Tdessin::LitOption(TgrapheKor* grapheC) {
  Fgraphe = grapheC;
  const auto& dialogue = isTexte ? dialogueTexte : dialogueLigne;
  // False when there is no dialog, no graph, or the dialog itself answers false. The drawing is
  // attached to the given graph before that, whatever the outcome.
  return dialogue && grapheC && dialogue(*this, *grapheC);
}

void SetDessinCourant(TgrapheKor& g, int x, int y) {
  g.posDessinCourant = sdNone;
  g.DessinCourant = nullptr;
  // Takes the first movable drawing under the mouse in the order of the list, and leaves no
  // selection when none fits. It relies on the pixels and the frame left by the last Draw.
  for (auto& p : g.Dessins) {
    Tdessin& d = *p;
    if (!d.Deplacable) continue;
    TselectDessin s = sdNone;
    if (d.isTexte) {
      const TRect& c = d.cadre;
      // The product is negative or zero between the two edges, in whichever order they come.
      // Outside the frame, the pattern decides: 5 pixels from a full line, or 16 in summed
      // distance from the anchor.
      if (double(x - c.Left) * (x - c.Right) <= 0 && double(y - c.Top) * (y - c.Bottom) <= 0) s = sdCadre;
      else if (d.MotifTexte == mtVert) {
        if (std::abs(x - d.x1i) < 5) s = sdVert;
      } else if (d.MotifTexte == mtHoriz) {
        if (std::abs(y - d.y1i) < 5) s = sdHoriz;
      } else if (std::abs(x - d.x1i) + std::abs(y - d.y1i) < 16) {
        s = sdPoint1;
      }
    } else {
      int l = arrondiPixel(std::sqrt(double(d.y1i - d.y2i) * (d.y1i - d.y2i) + double(d.x2i - d.x1i) * (d.x2i - d.x1i)));
      if (l <= 0) l = 1;
      // Divided by l, this is the distance to the line through both ends. For the segment
      // (0,0)-(100,0) and a click at (50,10), num = 1000 and the distance is 10, within the limit
      // of 16. The 64-bit products avoid an overflow.
      const long long num = std::llabs(static_cast<long long>(d.y1i - d.y2i) * x +
                                       static_cast<long long>(d.x2i - d.x1i) * y +
                                       static_cast<long long>(d.y2i) * d.x1i - static_cast<long long>(d.y1i) * d.x2i);
      if (num / l < 16) {
        // The nearest of the two ends and the middle wins, provided it lies within a third of the
        // length. In the same example the limit is 33 and the middle is at 10, so the whole line
        // is grabbed; a click well beyond an end grabs nothing.
        int meilleure = l / 3;
        auto essai = [&](int px, int py, TselectDessin h) {
          const int dd = std::abs(x - px) + std::abs(y - py);
          if (dd < meilleure) {
            meilleure = dd;
            s = h;
          }
        };
        essai(d.x1i, d.y1i, sdPoint1);
        essai(d.x2i, d.y2i, sdPoint2);
        essai((d.x1i + d.x2i) / 2, (d.y1i + d.y2i) / 2, sdCentre);
      }
    }
    if (s != sdNone) {
      g.posDessinCourant = s;
      g.DessinCourant = &d;
      return;
    }
  }
}

// Reuses the existing model title or adds one, then resets its appearance and position. The text
// is returned empty: the caller has to put a first line containing "%M" in it, or EstTitreModele
// will not recognise it and the next call will add another title.
Tdessin* TitreModeleGraphe(TgrapheKor& g) {
  Tdessin* titre = nullptr;
  for (auto& d : g.Dessins)
    if (d && EstTitreModele(*d)) {
      titre = d.get();
      break;
    }
  if (!titre) titre = AjouteDessin(g);
  titre->Texte.clear();
  titre->isTexte = true;
  titre->avecCadre = true;
  titre->avecLigneRappel = false;
  titre->hauteur = 4;
  titre->vertical = false;
  titre->pen.couleur = couleurModele(1);
  titre->Identification = identNone;
  titre->paramModeleBrut = true;
  const Tmonde& w0 = g.monde[0];
  const Tmonde& w1 = g.monde[1];
  titre->x1 = titre->x2 = (w0.mini + w0.maxi) / 2;
  // Placed just under the top edge, by 1/32 of the range: for a scale from 0 to 32, at 31.
  titre->y1 = titre->y2 = w1.maxi - (w1.maxi - w1.mini) / 32;
  titre->NumPage = 0;
  return titre;
}

bool EstTitreModele(const Tdessin& d) {
  // Recognised by its content, in the first line alone and with a capital M.
  return d.isTexte && !d.Texte.empty() && d.Texte.front().find("%M") != std::string::npos;
}

Tdessin* AjouteDessin(TgrapheKor& g) {
  g.Dessins.push_back(std::make_unique<Tdessin>(&g));
  // The graph owns the drawing through a unique_ptr; the returned pointer remains valid while the
  // list grows, until the drawing is removed.
  return g.Dessins.back().get();
}

void SupprimeDessin(TgrapheKor& g, Tdessin* d) {
  if (!d) return;
  Tdessin* label = d->sousDessin;
  // Removing a label alone clears its line's link, so that the line does not keep a dangling
  // pointer; if the line still asks for a text, its next drawing creates a new label. Removing a
  // line takes its label with it. The selection is cleared before either is destroyed.
  if (d->proprietaire) d->proprietaire->sousDessin = nullptr;
  if (g.DessinCourant == d || (label && g.DessinCourant == label)) g.DessinCourant = nullptr;
  std::erase_if(g.Dessins, [&](const std::unique_ptr<Tdessin>& p) { return p.get() == d || (label && p.get() == label); });
}

void SetRepere(TgrapheKor& g) {
  // The marks are listed first and removed afterwards, because SupprimeDessin erases from the very
  // list being walked.
  std::vector<Tdessin*> marques;
  for (auto& p : g.Dessins)
    if (p->repere) marques.push_back(p.get());
  for (Tdessin* d : marques) SupprimeDessin(g, d);
  const Tpage* p = PageNumero(pageCourante);
  if (!p) return;
  const TCoordonnee& c = g.coordonnee[1];
  // Marks are values of the abscissa in slot 0, so they are shown just when the first curve has
  // that abscissa and a variable as ordinate. Otherwise the old marks are gone and none replaces
  // them.
  const bool abscisse0 = c.codeX == 0;
  const Tgrandeur* y = GrandeurDuSlot(c.codeY);
  if (!abscisse0 || !y || y->genreG != Variable) return;
  const double haut = g.monde[static_cast<std::size_t>(std::clamp(c.iMondeC, 1, MaxMondes))].maxi;
  for (const Trepere& r : p->ListeRepere) {
    Tdessin* d = AjouteDessin(g);
    d->x1 = d->x2 = r.Valeur;
    d->y1 = d->y2 = haut;
    d->pen.style = psDot;
    d->isTexte = true;
    d->isOpaque = true;
    d->MotifTexte = mtVert;
    d->vertical = false;
    d->Texte = {r.Texte};
    d->pen.couleur = clBlue;
    // Points to the page's own entry and also identifies the drawing as a mark for the next call.
    // The marks must therefore be rebuilt after the page's list changes.
    d->repere = &r;
    d->NumPage = pageCourante;
  }
}

// ---- Text document block ----------------------------------------------------------------------------

void Tdessin::Store(TecrivainKw3& f) const {
  // Writes 14 fixed items before the texts: four reals, the height, two lines of grouped fields,
  // six booleans and the pattern. Load reads them in the same order and finds the number of texts
  // by subtracting 14, so an added item has to be counted there too.
  f.ecritReel(x1);
  f.ecritReel(y1);
  f.ecritReel(x2);
  f.ecritReel(y2);
  f.ecritEntier(hauteur);
  f.ecritLigne(std::to_string(NumPage) + ' ' + std::to_string(iMonde) + ' ' + std::to_string(Identification) +
               ' ' + std::to_string(TexteLigne) + ' ' + std::to_string(NumPoint) + ' ' +
               std::to_string(couleurFond) + ' ' + std::to_string(NumCoord));
  f.ecritLigne(std::to_string(pen.couleur) + ' ' + std::to_string(pen.style) + ' ' + std::to_string(pen.largeur) +
               ' ' + (isTitre ? '1' : '0') + ' ' + (isOpaque ? '1' : '0'));
  for (bool b : {souligne, vertical, avecCadre, centre, isTexte, avecLigneRappel}) f.ecritBooleen(b);
  f.ecritEntier(MotifTexte);
  for (const std::string& l : Texte) f.ecritTexte(l);
}

namespace {

long long entierChamp(std::string_view c) {
  long long v = 0;
  // A field that is not an integer stops the reading with an exception; no default replaces it.
  if (!TexteEntier(c, v)) throw ELectureKw3(messageErreurLectureFichier);
  return v;
}

int enumeration(long long v, int maxi) {
  // Checked before the cast, so that a damaged file cannot put a value outside the enumeration
  // into a drawing.
  if (v < 0 || v > maxi) throw ELectureKw3(messageDonneesIncorrectes);
  return static_cast<int>(v);
}

}  // namespace

void Tdessin::Load(TlecteurKw3& f, int n) {
  if (n < 14) throw ELectureKw3(messageDonneesIncorrectes);
  x1 = f.LitReel();
  y1 = f.LitReel();
  x2 = f.LitReel();
  y2 = f.LitReel();
  hauteur = f.LitEntier();
  std::vector<std::string_view> champs;
  std::string ligne = f.LitDonnee();
  TlecteurKw3::Decoupe(ligne, champs);
  if (champs.empty()) throw ELectureKw3(messageDonneesIncorrectes);
  NumPage = static_cast<int>(entierChamp(champs[0]));
  // The fields after the first are optional: a shorter line is accepted and the missing ones keep
  // the values of the new drawing.
  if (champs.size() > 1) {
    const long long m = entierChamp(champs[1]);
    // The world number serves as an index for axes and scales, so one out of range is refused.
    if (m < 1 || m > MaxMondes) throw ELectureKw3(messageDonneesIncorrectes);
    iMonde = static_cast<int>(m);
  }
  if (champs.size() > 2) Identification = static_cast<Tidentification>(enumeration(entierChamp(champs[2]), identRaie));
  if (champs.size() > 3) TexteLigne = static_cast<TtexteLigne>(enumeration(entierChamp(champs[3]), tlEcartX));
  if (champs.size() > 4) NumPoint = static_cast<int>(entierChamp(champs[4]));
  if (champs.size() > 5) couleurFond = static_cast<TCouleur>(entierChamp(champs[5]));
  if (champs.size() > 6) NumCoord = static_cast<int>(entierChamp(champs[6]));
  ligne = f.LitDonnee();
  // champs holds views on the line's text; it has to be cut again once ligne has been replaced.
  TlecteurKw3::Decoupe(ligne, champs);
  if (champs.empty()) throw ELectureKw3(messageDonneesIncorrectes);
  pen.couleur = static_cast<TCouleur>(entierChamp(champs[0]));
  // Style and width are taken together; a line with just two fields leaves both unchanged.
  if (champs.size() > 2) {
    pen.style = static_cast<TPenStyle>(enumeration(entierChamp(champs[1]), psAlternate));
    pen.largeur = static_cast<int>(entierChamp(champs[2]));
  }
  if (champs.size() > 3) isTitre = champs[3] != "0";
  if (champs.size() > 4) isOpaque = champs[4] != "0";
  souligne = f.LitBooleen();
  vertical = f.LitBooleen();
  avecCadre = f.LitBooleen();
  centre = f.LitBooleen();
  isTexte = f.LitBooleen();
  avecLigneRappel = f.LitBooleen();
  MotifTexte = static_cast<TmotifTexte>(enumeration(f.LitEntier(), mtDoubleFleche));
  Texte.clear();
  // With n = 16 there are two lines of text.
  for (int k = 0; k < n - 14; ++k) Texte.push_back(f.LitDonneeTexte());
  // An identification label takes its curve's default colour; outside the
  // six ordinate slots it keeps the stored one.
  if (Identification == identCoord && NumCoord >= 1 && NumCoord <= MaxOrdonnees)
    pen.couleur = static_cast<TCouleur>(couleurCourbe[static_cast<std::size_t>(NumCoord)]);
}

// ---- XML ------------------------------------------------------------------------------------------------------

void Tdessin::StoreXML(pugi::xml_node ANode) const {
  EcritNoeudFloat(ANode, "x1", x1);
  EcritNoeudFloat(ANode, "y1", y1);
  EcritNoeudFloat(ANode, "x2", x2);
  EcritNoeudFloat(ANode, "y2", y2);
  EcritNoeudInt(ANode, "H", hauteur);
  EcritNoeudInt(ANode, "Page", NumPage);
  EcritNoeudInt(ANode, "MONDE", iMonde);
  EcritNoeudInt(ANode, "Ident", Identification);
  EcritNoeudInt(ANode, "TexteLigne", TexteLigne);
  EcritNoeudCouleur(ANode, "CouleurFond", couleurFond);
  EcritNoeudCouleur(ANode, "Couleur", pen.couleur);
  EcritNoeudInt(ANode, "PenStyle", pen.style);
  EcritNoeudInt(ANode, "PenWidth", pen.largeur);
  // The curve and the point have a meaning for curve labels alone, so other drawings do not store
  // them.
  if (Identification == identCoord) {
    EcritNoeudInt(ANode, "NumCoord", NumCoord);
    EcritNoeudInt(ANode, "NumPoint", NumPoint);
  }
  EcritNoeudBool(ANode, "isTitre", isTitre);
  EcritNoeudBool(ANode, "isOpaque", isOpaque);
  EcritNoeudBool(ANode, "isSouligne", souligne);
  EcritNoeudBool(ANode, "isVertical", vertical);
  EcritNoeudBool(ANode, "withCadre", avecCadre);
  EcritNoeudBool(ANode, "isCentre", centre);
  EcritNoeudBool(ANode, "isTexte", isTexte);
  EcritNoeudBool(ANode, "withRappel", avecLigneRappel);
  EcritNoeudInt(ANode, "Motif", MotifTexte);
  // The lines are joined by a carriage return into a single node, and LoadXML splits on the same
  // character.
  EcritNoeudStr(ANode, "Texte", TexteXmlValide(TexteDelimite(Texte, '\r')));
}

void Tdessin::LoadXML(pugi::xml_node ANode) {
  // Nodes may come in any order; an unknown one is ignored and a missing one leaves its field as
  // it was. The frame is accepted under two names, "withCadre" and "isCadre".
  for (pugi::xml_node n : ANode.children()) {
    const std::string_view nom = n.name();
    auto couleur = [&](TCouleur& c) {
      try {
        c = LitNoeudCouleur(n);
      } catch (const std::exception&) {
        // An unreadable colour keeps the current one.
      }
    };
    // An enumeration value out of range keeps the current one, whereas Load rejects the file for
    // the same mistake.
    auto borne = [&](int maxi, int defaut) {
      const int v = LitNoeudInt(n);
      return v >= 0 && v <= maxi ? v : defaut;
    };
    if (nom == "x1") x1 = LitNoeudFloat(n);
    else if (nom == "y1") y1 = LitNoeudFloat(n);
    else if (nom == "x2") x2 = LitNoeudFloat(n);
    else if (nom == "y2") y2 = LitNoeudFloat(n);
    else if (nom == "H") hauteur = LitNoeudInt(n);
    else if (nom == "Page") NumPage = LitNoeudInt(n);
    else if (nom == "MONDE") {
      const int m = LitNoeudInt(n);
      // A world out of range is ignored here, which keeps the index valid for the axes.
      if (m >= 1 && m <= MaxMondes) iMonde = m;
    } else if (nom == "Ident") Identification = static_cast<Tidentification>(borne(identRaie, Identification));
    else if (nom == "TexteLigne") TexteLigne = static_cast<TtexteLigne>(borne(tlEcartX, TexteLigne));
    else if (nom == "CouleurFond") couleur(couleurFond);
    else if (nom == "Couleur") couleur(pen.couleur);
    else if (nom == "PenStyle") pen.style = static_cast<TPenStyle>(borne(psAlternate, pen.style));
    else if (nom == "PenWidth") pen.largeur = LitNoeudInt(n);
    else if (nom == "NumCoord") NumCoord = LitNoeudInt(n);
    else if (nom == "NumPoint") NumPoint = LitNoeudInt(n);
    else if (nom == "isTitre") isTitre = LitNoeudBool(n);
    else if (nom == "isOpaque") isOpaque = LitNoeudBool(n);
    else if (nom == "isSouligne") souligne = LitNoeudBool(n);
    else if (nom == "isVertical") vertical = LitNoeudBool(n);
    else if (nom == "withCadre" || nom == "isCadre") avecCadre = LitNoeudBool(n);
    else if (nom == "isCentre") centre = LitNoeudBool(n);
    else if (nom == "isTexte") isTexte = LitNoeudBool(n);
    else if (nom == "withRappel") avecLigneRappel = LitNoeudBool(n);
    else if (nom == "Motif") MotifTexte = static_cast<TmotifTexte>(borne(mtDoubleFleche, MotifTexte));
    else if (nom == "Texte") Texte = DecoupeDelimite(LitNoeudStr(n), '\r');
  }
}
