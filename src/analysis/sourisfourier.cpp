/*
 * Turns mouse and keyboard events in the Fourier window into actions on the spectrum or sonagram
 * and on the interval marked in the time graph. PresseGraphe, DeplaceGraphe and RelacheGraphe
 * split the events between the two. On the frequency side the press starts a gesture according to
 * outil_, the moves continue it, and the release ends it. On the time side action plays that part
 * for the marks xDebut and xFin. Drawing and display updates go back to the window through the
 * optional functions of rappels.
 */
#include "analysis/sourisfourier.h"

#include <algorithm>
#include <cstdlib>

#include "analysis/intervallefourier.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/tables.h"
#include "graph/annotations.h"
#include "numeric/caracteres.h"

void TsourisFourier::repeint() {
  if (rappels.repeint) rappels.repeint();
}

void TsourisFourier::actualise() {
  if (rappels.actualise) rappels.actualise();
}

void TsourisFourier::majAffichage() {
  if (rappels.majAffichage) rappels.majAffichage();
}

// ---- Tools ----------------------------------------------------------------------------------

void TsourisFourier::SetOutil(TcurseurFrequence t) {
  // Any gesture under way is dropped before the tool changes, or the next move would continue it
  // under the new tool. Prepare must therefore come after this.
  vue.Abandonne(g());
  freqSonEnCours_ = false;
  outil_ = t;
  // The crosshair is hidden on leaving its tool; otherwise it would stay drawn with nothing to
  // move it.
  if (t != curReticuleF && reticule) {
    reticule = false;
    ToutilsVue::MasqueReticule(g());
  }
  if (t == curTexteF || t == curLigneF) vue.Prepare(g(), t == curTexteF, clBlue);
  switch (t) {
    case curTexteF: forme = fsLettre; break;
    case curLigneF: forme = fsCrayon; break;
    case curReticuleF: forme = fsCroix; break;
    case curZoomF: forme = fsLoupe; break;
    case curMoveF: forme = fsTailleTout; break;
    default: forme = fsDefaut; break;
  }
  if (rappels.outilChange) rappels.outilChange();
  actualise();
}

bool TsourisFourier::Touche(TtoucheFourier t, int x, int y) {
  switch (t) {
    // The result of Espace is ignored, so the key counts as handled even when the current tool
    // makes it do nothing.
    case TtoucheFourier::espace: Espace(x, y); return true;
    case TtoucheFourier::echap: Echap(); return true;
    default: return false;
  }
}

void TsourisFourier::Echap() {
  // Escape leaves the crosshair tool in place; the others give way to selection.
  if (outil_ == curReticuleF) return;
  SetOutil(curSelectF);
  repeint();
}

// ---- Press ----------------------------------------------------------------------------------

void TsourisFourier::Presse(TboutonSouris bouton, const TetatSouris& etat, int x, int y) {
  if (bouton != sbGauche || !g().grapheOK) return;
  // Only remembered here: the dialog is opened by Relache, once the button is up.
  if (etat.doubleClic) reelClick_ = true;
  const TRect& lc = g().LimiteCourbe;
  switch (outil_) {
    case curTexteF:
    case curLigneF:
      vue.DebutTrace(g(), x, y, etat.shift);
      if (outil_ == curTexteF) g().marques.ligne = false;
      actualise();
      break;
    case curSelectF:
      // An annotation under the mouse is grabbed before anything else.
      if (vue.saisie.Saisit(g(), x, y)) {
        // The order of these tests sets the priority: an annotation first, then panning from the
        // plot, then the margin of the frequency axis, at the left for a sonagram and below for a
        // spectrum. With panning not allowed, a press inside a spectrum starts nothing.
        actualise();
      } else if (c_.CurMovePermis && !c_.sonagramme && y <= lc.Bottom) {
        vue.DebutDeplace(x, y);
        forme = fsTailleTout;
        majAffichage();
      } else if (c_.sonagramme && x < lc.Left) {
        freqSonEnCours_ = true;
        yFreqSon_ = y;
      } else if (!c_.sonagramme && y > lc.Bottom) {
        vue.DebutAxe(gvAxeXMaxi, x, y);
      }
      break;
    case curZoomF:
      // Outside the sonagram the band spans the box's height.
      vue.DebutZone(x, c_.sonagramme ? y : 10);
      // Sets the band's lower edge at once, 10 pixels above the window's bottom. Later moves pass
      // that edge back unchanged, so only x varies.
      if (!c_.sonagramme) vue.SuitZone(g(), x, g().LimiteFenetre.Bottom - 10);
      actualise();
      break;
    case curMoveF: vue.DebutDeplace(x, y); break;
    default: break;
  }
}

// ---- Move -----------------------------------------------------------------------------------

void TsourisFourier::Deplace(const TetatSouris& etat, int x, int y) {
  if (!g().grapheOK) return;
  // Gestures under way are handled first and return, so the shape and hint for a mouse that merely
  // hovers are not worked out during a drag.
  if (vue.saisie.saisi()) {
    if (etat.gauche) {
      vue.saisie.Deplace(g(), x, y, etat.shift);
      actualise();
    }
    return;
  }
  if (vue.axeEnCours()) {
    if (vue.SuitAxe(g(), x, y)) repeint();
    return;
  }
  if (vue.geste == gvDeplace) {
    // The button is no longer down although no release was received, so the pan ends here instead
    // of following the free mouse.
    if (!etat.gauche) {
      vue.geste = gvAucun;
      forme = outil_ == curMoveF ? fsTailleTout : fsDefaut;
      majAffichage();
    } else if (vue.SuitDeplace(x, y, [this, x](int dx, int) { return c_.Deplace(x, x - dx); })) {
      repeint();
    }
    return;
  }
  if (freqSonEnCours_) {
    // The top frequency changes in steps of more than 8 pixels. The reference moves to y even when
    // the change is refused, so the next step is counted from here.
    if (std::abs(y - yFreqSon_) > 8) {
      if (c_.ChangeFreqMaxSon(y, yFreqSon_) && rappels.freqMaxSon) rappels.freqMaxSon();
      yFreqSon_ = y;
    }
    return;
  }
  if (outil_ == curSelectF) {
    const TRect& lc = g().LimiteCourbe;
    const bool axe = c_.sonagramme ? x < lc.Left : y > lc.Bottom;
    if (DessinSous(x, y)) {
      forme = fsTailleTout;
      hint = g().posDessinCourant == sdCadre ? hintCadreFFT : hintDessinFFT;
    } else {
      forme = axe ? (c_.sonagramme ? fsTailleVert : fsTailleHoriz) : fsDefaut;
      hint = axe ? hintGraduationsFFT : hintMenuLocal;
    }
  }
  if (outil_ == curLigneF && etat.gauche) {
    vue.SuitTrace(g(), x, y, etat.shift);
    actualise();
    return;
  }
  if (outil_ == curZoomF && vue.geste == gvZone) {
    // For a spectrum the band's own bottom is handed back, which keeps its full height.
    vue.SuitZone(g(), x, c_.sonagramme ? y : vue.zone.Bottom);
    actualise();
    return;
  }
  Valeurs(x, y);
}

// ---- Release --------------------------------------------------------------------------------

void TsourisFourier::Relache(TboutonSouris bouton, const TetatSouris& etat, int x, int y) {
  if (bouton != sbGauche) return;
  if (reelClick_) {
    // A double click opens the dialog of the annotation under the mouse.
    reelClick_ = false;
    // The presses of the double click may have grabbed the annotation. The grab must be dropped
    // first, since DessinSous returns nothing while one is held, and the dialog would not open.
    if (vue.saisie.saisi()) vue.saisie.Abandonne(g());
    if (outil_ == curSelectF && g().grapheOK) {
      if (Tdessin* d = DessinSous(x, y)) {
        Proprietes(d);
        return;
      }
    }
  }
  if (vue.saisie.saisi()) {
    // The document is marked as modified only when the release reports a change, so a plain click
    // on an annotation leaves it as it was.
    if (vue.saisie.Relache(g(), x, y, etat.shift)) FixeModifFichier(true);
    repeint();
    return;
  }
  if (vue.axeEnCours()) {
    vue.FinAxe(g(), x, y);
    repeint();
    return;
  }
  if (vue.geste == gvDeplace) {
    vue.geste = gvAucun;
    forme = outil_ == curMoveF ? fsTailleTout : fsDefaut;
    repeint();
    return;
  }
  if (freqSonEnCours_) {
    freqSonEnCours_ = false;
    // Takes the travel left since the last step of Deplace, under the same 8 pixel threshold.
    if (std::abs(y - yFreqSon_) > 8 && c_.ChangeFreqMaxSon(y, yFreqSon_) && rappels.freqMaxSon)
      rappels.freqMaxSon();
    repeint();
    return;
  }
  if (outil_ == curTexteF || outil_ == curLigneF) {
    if (vue.FinTrace(g(), x, y, etat.shift)) FixeModifFichier(true);
    // Text and line tools serve once. SetOutil drops the gesture, so it has to follow FinTrace.
    SetOutil(curSelectF);
    repeint();
    return;
  }
  if (outil_ == curZoomF && vue.geste == gvZone) {
    TRect r;
    const bool zoom = vue.FinZone(g(), x, c_.sonagramme ? y : vue.zone.Bottom, r);
    // Selection comes back even when the band gives no zoom. FinZone has already put the rectangle
    // in r, so dropping the gesture here loses nothing.
    SetOutil(curSelectF);
    if (!zoom) return;
    ToutilsVue::Zoom(g(), r, c_.sonagramme);
    // The zoomed range becomes the default one; panning is allowed.
    Tmonde& w = g().monde[0];
    w.minDefaut = w.mini;
    w.maxDefaut = w.maxi;
    if (c_.sonagramme) {
      Tmonde& f = g().monde[1];
      f.minDefaut = f.mini;
      f.maxDefaut = f.maxi;
    }
    // Goes with the defaults stored just above: the zoomed abscissa range is the one to use from
    // now on.
    g().useDefautX = true;
    c_.CurMovePermis = true;
    repeint();
  }
}

// ---- Values, marks, annotations -----------------------------------------------------------------

void TsourisFourier::Valeurs(int x, int y) {
  std::string tx, ty;
  int xs = x, ys = y;
  // xs and ys start at the mouse and may be moved by the call; the crosshair is drawn there. On
  // false the earlier texts stay.
  if (!c_.Valeurs(x, y, tx, ty, xs, ys)) return;
  // The status panels show 25 characters.
  texteX = FormatLargeur(tx, 25);
  texteY = FormatLargeur(ty, 25);
  if (outil_ == curReticuleF) {
    ToutilsVue::Reticule(g(), xs, ys);
    reticule = g().marques.curseur[1];
    hint = hintReticuleFFT;
    actualise();
  }
  majAffichage();
}

bool TsourisFourier::Espace(int x, int y) {
  if (!g().grapheOK || !(outil_ == curSelectF || outil_ == curReticuleF)) return false;
  if (c_.sonagramme) {
    // A mark on the sonagram counts as a change of the document; a marked peak of the spectrum,
    // below, does not.
    if (!c_.MarqueSonagramme(x, y)) return false;
    FixeModifFichier(true);
  } else {
    double f = 0, a = 0;
    g().MondeRT(x, y, 1, f, a);
    c_.MarquePic(f, x, y);
  }
  repeint();
  return true;
}

Tdessin* TsourisFourier::DessinSous(int x, int y) {
  if (!g().grapheOK || vue.saisie.saisi()) return nullptr;
  return ToutilsVue::DessinSous(g(), x, y);
}

void TsourisFourier::Proprietes(Tdessin* d) {
  if (!d) return;
  if (d->LitOption(&g())) FixeModifFichier(true);
  repeint();
}

void TsourisFourier::Supprime(Tdessin* d) {
  if (!d) return;
  SupprimeDessin(g(), d);
  FixeModifFichier(true);
  repeint();
}

// ---- The time graph ---------------------------------------------------------------------------

void TsourisFourier::PlaceMarques() {
  Tpage* p = PageCouranteOuRien();
  const int q = c_.indexFonction;
  const int t = indexVarTri;
  // Without a usable page or quantity the marks keep their previous positions.
  if (!p || t >= NbreGrandeurs || q < 0 || q >= NbreSlots) return;
  const TVecteur& x = p->ValeurVar[static_cast<std::size_t>(t)];
  const int n = std::min(p->nmes(), static_cast<int>(x.size()));
  if (n < 2) return;
  // The end mark goes one point after finFFT, but not beyond the last point: with n = 100, finFFT
  // 60 puts it at 61 and finFFT 98 at 99.
  const int fin = p->finFFT < n - 2 ? p->finFFT + 1 : n - 1;
  xDebut = c_.GrapheTemps.WindowX(x[static_cast<std::size_t>(std::clamp(p->debutFFT, 0, n - 1))]);
  xFin = c_.GrapheTemps.WindowX(x[static_cast<std::size_t>(std::clamp(fin, 0, n - 1))]);
}

TbandeIntervalle TsourisFourier::BandeIntervalle() const {
  const TRect& lc = c_.GrapheTemps.LimiteCourbe;
  TbandeIntervalle b;
  // The marks may lie outside the plot during a drag, so the band is cut to it for drawing only;
  // xDebut and xFin are unchanged.
  b.gauche = std::max(xDebut, lc.Left);
  b.droite = std::min(xFin, lc.Right);
  // Integer arithmetic: with the plot's right edge at 800 the limit is 600, so a band 500 wide is
  // tinted and one 650 wide is not.
  b.teintee = b.droite - b.gauche < 3 * lc.Right / 4;
  return b;
}

void TsourisFourier::PresseGraphe(bool frequence, TboutonSouris bouton, const TetatSouris& etat, int x, int y) {
  if (frequence) Presse(bouton, etat, x, y);
  else if (bouton == sbGauche) PresseTemps(x);
}

void TsourisFourier::DeplaceGraphe(bool frequence, const TetatSouris& etat, int x, int y, int largeur) {
  if (frequence) Deplace(etat, x, y);
  else DeplaceTemps(x, largeur);
}

void TsourisFourier::RelacheGraphe(bool frequence, TboutonSouris bouton, const TetatSouris& etat, int x, int y) {
  if (frequence) Relache(bouton, etat, x, y);
  else RelacheTemps(x);
}

void TsourisFourier::PresseTemps(int x) {
  // The marks are tested before the inside of the band, or their inner halves could not be
  // grabbed. If both are within reach, the start mark wins.
  if (std::abs(x - xDebut) < PriseMarque) action = curDebut;
  else if (std::abs(x - xFin) < PriseMarque) action = curFin;
  else if (x > xDebut && x < xFin) action = curDeplace;
  else action = curNormal;
  xTemps_ = x;
}

void TsourisFourier::DeplaceTemps(int x, int largeur) {
  if (action == curNormal) {
    const bool bord = std::abs(x - xDebut) < PriseMarque || std::abs(x - xFin) < PriseMarque;
    formeTemps = bord ? fsTailleHoriz : (x > xDebut && x < xFin) ? fsMain : fsDefaut;
    return;
  }
  Tpage* p = PageCouranteOuRien();
  const int minimum = LargeurMinimaleIntervalle(largeur, p ? p->nmes() : 1);
  const TRect& lc = c_.GrapheTemps.LimiteCourbe;
  // A move that would bring the marks closer than the minimum is ignored, not limited: the mark
  // stays where it last was. The same holds for the end mark.
  if (action == curDebut && x < xFin - minimum) {
    xDebut = x;
  } else if (action == curFin && x > xDebut + minimum) {
    xFin = x;
  } else if (action == curDeplace) {
    const int d = x - xTemps_;
    // Both marks move by the same step, which keeps the width, and only if both stay inside the
    // plot. For marks at 100 and 300, d = 5 gives 105 and 305.
    if (xDebut + d > lc.Left && xFin + d < lc.Right) {
      xDebut += d;
      xFin += d;
    }
    // Updated even when the move is refused, so travel beyond the edge is forgotten and the band
    // follows as soon as the mouse turns back.
    xTemps_ = x;
  }
  c_.RazSon = true;
  if (rappels.actualiseTemps) rappels.actualiseTemps();
}

void TsourisFourier::RelacheTemps(int x) {
  if (action == curNormal) return;
  const TRect& lc = c_.GrapheTemps.LimiteCourbe;
  // Here the stored mark itself is brought back to the plot's edge, since DeplaceTemps may have
  // left it outside.
  if (action == curDebut) xDebut = std::max(x, lc.Left);
  if (action == curFin) xFin = std::min(x, lc.Right);
  // The drag is closed before the callback, so whatever it triggers finds the time graph at rest.
  // The callback gets pixel positions, not times or point numbers.
  action = curNormal;
  formeTemps = fsDefaut;
  if (rappels.relacheIntervalle) rappels.relacheIntervalle(xDebut, xFin);
}
