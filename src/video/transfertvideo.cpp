/*
 * Carries the measurements between the video store and the document's pages. LignesSauveData
 * writes the store as text lines, which SauveData imports before linking the current page to the
 * video; MesuresDeLaPage goes the other way and finds its columns through NomColonneVideo, the
 * same function that named them, so both directions depend on its naming. The remaining functions
 * build the destination name and the ffmpeg arguments for a recording, and a time step label.
 */
#include "video/transfertvideo.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "docfiles/echange.h"
#include "editing/fichierlie.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "numeric/etatdocument.h"
#include "numeric/fichiertexte.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/options.h"
#include "numeric/reels.h"

namespace {

std::string texteEntier(int n) { return hooks_detail::enTexte(n); }

void ajouteChamps(std::string& ligne, const std::string& champ) {
  ligne += '\t';
  ligne += champ;
}

}  // namespace

// With one point, b = 1 gives x and b = 0 gives xO (the letter O); with three points, b = 0 gives
// x0 (the digit) and b = 2 gives x2.
std::string NomColonneVideo(char axe, int b, int nPoints) {
  std::string nom(1, axe);
  if (nPoints != 1) return nom + texteEntier(b);
  return b == 0 ? nom + 'O' : nom;
}

namespace {

// The column of quantity nom on page p, when it holds a value there.
const TVecteur* colonnePage(const Tpage& p, const std::string& nom) {
  const int q = IndexNom(nom);
  if (!GrandeurDuSlot(q)) return nullptr;
  const TVecteur& v = p.ValeurVar[static_cast<std::size_t>(q)];
  // Bounded by both the vector's size and the page's row count, so values stored beyond the last
  // row do not make a column count as present.
  const auto n = std::min(v.size(), static_cast<std::size_t>(std::max(p.nmes(), 0)));
  const auto fin = v.begin() + static_cast<std::ptrdiff_t>(n);
  // One finite value is enough here; rows with gaps are dropped later, one by one, in
  // MesuresDeLaPage.
  return std::any_of(v.begin(), fin, [](double x) { return std::isfinite(x); }) ? &v : nullptr;
}

}  // namespace

TmesuresPage MesuresDeLaPage(const Tpage& p) {
  TmesuresPage m;
  const TVecteur* t = colonnePage(p, "t");
  if (!t) return m;
  using Tcolonnes = std::array<const TVecteur*, 2>;
  const auto colonnes = [&p](int b, int nPoints) {
    return Tcolonnes{colonnePage(p, NomColonneVideo('x', b, nPoints)),
                     colonnePage(p, NomColonneVideo('y', b, nPoints))};
  };
  const auto presentes = [](const Tcolonnes& c) { return c[0] && c[1]; };
  // Index 0 is the moving origin, points start at 1.
  std::array<Tcolonnes, MaxPointsImage + 1> xy{};
  // One point a frame is named x, y; several x1, y1, x2, y2...
  xy[1] = colonnes(1, 1);
  if (presentes(xy[1])) {
    m.nPoints = 1;
  } else {
    for (int b = 1; b <= MaxPointsImage; ++b) {
      // The number of points is not known yet; MaxPointsImage only serves to obtain the numbered
      // form of the names. The first missing pair ends the search, so later pairs are ignored.
      xy[static_cast<std::size_t>(b)] = colonnes(b, MaxPointsImage);
      if (!presentes(xy[static_cast<std::size_t>(b)])) break;
      m.nPoints = b;
    }
  }
  if (m.nPoints == 0) return m;
  // Looked up only once nPoints is settled, because the origin's column name depends on it.
  xy[0] = colonnes(0, m.nPoints);
  m.avecOrigine = presentes(xy[0]);
  m.origineTemps = p.origineTemps;
  // Columns may be shorter than the page: a missing value reads as NaN, which drops its row
  // instead of reading past the end.
  const auto lu = [](const TVecteur* v, int i) {
    const auto k = static_cast<std::size_t>(i);
    return k < v->size() ? (*v)[k] : NaN;
  };
  // The limit counts the rows kept, so incomplete rows do not use it up.
  for (int i = 0; i < p.nmes() && static_cast<int>(m.t.size()) < MaxImagesMesurees; ++i) {
    std::array<TcoordonneesMetres, MaxPointsImage + 1> ligne{};
    bool complete = std::isfinite(lu(t, i));
    for (int b = m.avecOrigine ? 0 : 1; b <= m.nPoints && complete; ++b) {
      const auto k = static_cast<std::size_t>(b);
      ligne[k] = {lu(xy[k][0], i), lu(xy[k][1], i)};
      complete = std::isfinite(ligne[k].x) && std::isfinite(ligne[k].y);
    }
    if (!complete) continue;
    m.t.push_back(lu(t, i));
    m.xy.push_back(ligne);
  }
  return m;
}

// The header rows and the data rows run through the same order, t then x and y for each b from s
// to nPoints; a change in one loop must be made in the others. With an origin and one point the
// columns are t, xO, yO, x, y.
std::vector<std::string> LignesSauveData(TmesuresVideo& m) {
  const TreglagesMesures& r = m.reglages();
  const int n = std::max(r.nbre, 0);
  const int nPoints = std::clamp(r.nPoints, 1, MaxPointsImage);
  const int s = r.avecOrigine ? 0 : 1;
  m.CalculRollingShutter(s);
  std::vector<std::string> lignes;
  // This empty line puts the names at index 1, where SauveData reads them.
  lignes.emplace_back();
  std::string noms = "t", unites = "s", sens = "Temps";
  for (int b = s; b <= nPoints; ++b) {
    ajouteChamps(noms, NomColonneVideo('x', b, nPoints));
    ajouteChamps(noms, NomColonneVideo('y', b, nPoints));
    ajouteChamps(unites, "m");
    ajouteChamps(unites, "m");
    ajouteChamps(sens, b == 0 ? "Abscisse origine/caméra" : "Abscisse");
    ajouteChamps(sens, b == 0 ? "Ordonnée origine/caméra" : "Ordonnée");
  }
  lignes.push_back(noms);
  lignes.push_back(unites);
  lignes.push_back(sens);
  for (int i = 0; i < n; ++i) {
    std::string l = FloatToStrPoint(m.valeurTc(1, i));
    for (int b = s; b <= nPoints; ++b) {
      ajouteChamps(l, FloatToStrPoint(m.valeurXc(b, i)));
      ajouteChamps(l, FloatToStrPoint(m.valeurYc(b, i)));
    }
    lignes.push_back(std::move(l));
  }
  const std::string marque(marqueSousSection);
  if (r.incertXY > 0) {
    // A hundredth of the first frame interval: 0.04 s between frames gives 0.0004 s. With fewer
    // than two rows there is no interval, and temps(1) is not read.
    const std::string dt = FloatToStrPoint(n > 1 ? (m.temps(1) - m.temps(0)) / 100 : 0.0);
    // The scale's sign is dropped so that the uncertainty stays positive: 2 with a scale of -0.005
    // gives 0.01.
    const std::string u = FloatToStrPoint(r.incertXY * std::fabs(r.echelle));
    // The number after the marker is the count of lines that follow in the section: n here,
    // nPoints for the axis names, 1 for the last three.
    lignes.push_back(marque + texteEntier(n) + " INCERT");
    for (int i = 0; i < n; ++i) {
      std::string l = dt;
      for (int b = s; b <= nPoints; ++b) {
        ajouteChamps(l, u);
        ajouteChamps(l, u);
      }
      lignes.push_back(std::move(l));
    }
  }
  for (const char* axe : {"x", "y"}) {
    lignes.push_back(marque + texteEntier(nPoints) + (axe[0] == 'x' ? " NOMX" : " NOMY"));
    // These names must equal those NomColonneVideo gave the columns; the origin is not listed.
    if (nPoints == 1)
      lignes.emplace_back(axe);
    else
      for (int b = 1; b <= nPoints; ++b) lignes.push_back(axe + texteEntier(b));
  }
  lignes.push_back(marque + "1 ORTHO");
  lignes.emplace_back("1");
  lignes.push_back(marque + "1 FICHIER");
  lignes.push_back(r.nomFichierVideo);
  // The clip's time of the first measured frame: t = 0 of the page.
  lignes.push_back(marque + "1 ORIGINE TEMPS");
  lignes.push_back(FloatToStrPoint(n > 0 ? m.temps(0) : 0.0));
  return lignes;
}

bool DocumentDeLaVideo(const std::string& video) {
  if (video.empty()) return false;
  const auto meme = [&video](const std::string& lien) {
    std::error_code e;
    // Equal text matches even when the file is no longer on disk; otherwise equivalent recognises
    // two paths to one file, and with the error code it returns false rather than throwing.
    return !lien.empty() && (lien == video || std::filesystem::equivalent(lien, video, e));
  };
  for (int p = 1; p <= NbrePages; ++p) {
    Tpage* page = PageNumero(p);
    if (page && (meme(page->NomFichierBitMapStocke()) || meme(page->NomFichierBitMap()))) return true;
  }
  return false;
}

TtransfertTable SauveData(TmesuresVideo& m, const std::string& nomFichierLie, bool& nouveauDocument) {
  const std::vector<std::string> lignes = LignesSauveData(m);
  std::vector<std::string_view> champs;
  DecoupeChamps(lignes[1], '\t', champs);
  const std::vector<std::string> noms(champs.begin(), champs.end());
  // A document made from another video, or from anything else, is not
  // added to unasked.
  const TtransfertTable r = TransfereTableAcquisition(lignes, noms, !DocumentDeLaVideo(nomFichierLie));
  // Set before the early return, so the caller's flag is valid for every outcome.
  nouveauDocument = r == TtransfertTable::nouveauDocument;
  // Past this point the import succeeded; otherwise neither the acquisition mode nor the page's
  // link is touched.
  if (r != TtransfertTable::ajoutee && r != TtransfertTable::nouveauDocument) return r;
  FixeModeAcquisition(static_cast<std::uint8_t>(modeAcquisitionVideo));
  if (Tpage* p = PageCouranteOuRien()) p->setNomFichierBitMap(nomFichierLie);
  return r;
}

// The suffix goes in as given, so callers supply its dash. With "-2", clip.mp4 becomes clip-2.mp4;
// /a.b/clip becomes /a.b/clip-2, since a dot at or before the start of the file name is no
// extension.
std::string InsereAvantExtension(const std::string& nom, const std::string& suffixe) {
  const std::size_t barre = nom.find_last_of("/\\");
  const std::size_t debutNom = barre == std::string::npos ? 0 : barre + 1;
  const std::size_t point = nom.rfind('.');
  const std::size_t place = point == std::string::npos || point <= debutNom ? nom.size() : point;
  return nom.substr(0, place) + suffixe + nom.substr(place);
}

std::string DestinationCapture(const std::string& nomDocument, int page, int& indexSauvegarde,
                               const std::string& repertoire) {
  std::string nom;
  if (!nomDocument.empty()) {
    nom = InsereAvantExtension(ChangeExtension(nomDocument, ".mp4"), "-" + texteEntier(page));
  } else {
    ++indexSauvegarde;
    // An index of 32 on entry becomes 33, then 1.
    if (indexSauvegarde > 32) indexSauvegarde = 1;
    std::string dossier = repertoire;
    if (!dossier.empty() && dossier.back() != '/') dossier += '/';
    nom = dossier + "korvanel-" + texteEntier(indexSauvegarde) + ".mp4";
  }
  std::error_code ec;
  // The user's folder may not be there yet: ffmpeg would not make it.
  std::filesystem::create_directories(std::filesystem::path(nom).parent_path(), ec);
  std::string libre = nom;
  // Each try starts again from nom, giving "-1" then "-2", never "-1-2".
  for (int k = 1; std::filesystem::exists(std::filesystem::path(libre), ec) && k < 1000; ++k)
    libre = InsereAvantExtension(nom, "-" + texteEntier(k));
  return libre;
}

std::vector<std::string> ArgumentsConversion(const std::string& source,
                                             const std::string& destination) {
  // With -n, ffmpeg also refuses a name taken after DestinationCapture tested it. The "file:"
  // prefix keeps a colon or a leading dash in a name from being read as a protocol or an option.
  return {"-nostdin", "-hide_banner", "-loglevel", "error", "-n",
          "-i",       "file:" + source, "file:" + destination};
}

std::string TexteDeltaT(double dureeImage, int pas) {
  // A step below 1 counts as 1; 0.04 s with a step of 5 is 0.2 s.
  return "δt=" + FormatValeur3(dureeImage * std::max(pas, 1)) + "s";
}
