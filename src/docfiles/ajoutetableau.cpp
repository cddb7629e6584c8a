// A table added to the open document: as new pages matched column by column
// to the document's experimental variables, as new points of the current
// page, or as new columns of it.
#include <algorithm>

#include "computation/recalcul.h"
#include "docfiles/cellules.h"
#include "docfiles/echange.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "docfiles/horloge.h"
#include "docfiles/litkw3.h"
#include "docfiles/ouverture.h"
#include "docfiles/sauvegardedoc.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "editing/operationspages.h"
#include "numeric/caracteres.h"
#include "numeric/etatdocument.h"
#include "numeric/fichiertexte.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"
#include "numeric/reels.h"
#include "numeric/utf8.h"

namespace {

bool pageValide() {
  return PageCouranteOuRien() != nullptr;
}

// Text variables are refused here, while ColonneHomonyme accepts them.
bool estExperimentale(int q) {
  return IndexGrandeurValide(q) && grandeurs[static_cast<std::size_t>(q)]->genreG == Variable &&
         grandeurs[static_cast<std::size_t>(q)]->fonct.genreC == g_experimentale;
}

}  // namespace

// ---- New pages ------------------------------------------------------------------------

void TFormDDE::AjoutePressePapier() {
  // Without a current page there is nothing to add to, so the clipboard is imported as a document.
  if (!pageValide()) {
    ImportePressePapier();
    return;
  }
  donnees.decoupe(LitPressePapier());
  AjouteDonnees();
}

// Adds the lines already in donnees to the document. The result 6 means that the user chose a new
// document instead: the same lines are then imported, so donnees is cleared only afterwards.
void TFormDDE::AjouteDonnees() {
  servicesOuverture().ouvreFenetres();
  ajoutFichier = true;
  const int r = AjoutePagesDonnees();
  if (r == 6) {
    // The acquisition mode is put back after the import, whatever the import sets it to.
    const std::uint8_t mode = ModeAcquisition;
    ImporteDonnees();
    FixeModeAcquisition(mode);
  }
  donnees.clear();
  ajoutFichier = false;
}

// Adds a spreadsheet file, or opens it as a new document when the user answers 6. A file loaded as
// entier is read as text, refused if binary, then cut into lines; another readable result goes on
// with donnees as chargeFichier left it. True means the pages were added or the document opened;
// an exception during the append or the opening gives false.
bool TFormDDE::AjouteFichierTableur(const std::string& NomFichier) {
  bool resultat = false;
  // Too many lines leave no line to add, as decoupe leaves them.
  const auto chargement = donnees.chargeFichier(NomFichier);
  std::string texte;
  if (chargement == TlignesTableau::Tchargement::illisible ||
      (chargement == TlignesTableau::Tchargement::entier && !LitFichierTexteUtf8(NomFichier, texte))) {
    erreurLecture = std::string(messageErreurLectureFichier) + " : " + NomFichier;
    return false;
  }
  if (chargement == TlignesTableau::Tchargement::entier && ContenuBinaire(texte)) {
    erreurLecture = messageFichierBinaire;
    return false;
  }
  servicesOuverture().ouvreFenetres();
  if (chargement == TlignesTableau::Tchargement::entier) donnees.decoupe(std::move(texte));
  ajoutFichier = true;
  try {
    const int r = AjoutePagesDonnees();
    if (r == 1) {
      resultat = true;
    } else if (r == 6) {
      const std::uint8_t mode = ModeAcquisition;
      // The open document may be unsaved, so the question comes before anything replaces it; a
      // refusal leaves the result false.
      if (servicesOuverture().demandeSauvegarde()) {
        resultat = OuvreDocumentProtege([&] { return ImporteFichierTableur(NomFichier); });
        if (resultat && pageValide()) {
          Tpage& p = *pages[static_cast<std::size_t>(pageCourante)];
          // The text after the last slash goes before the page's comment: "/tmp/essai.csv" gives
          // "essai.csv : ". Without a slash, npos + 1 wraps to 0 and the whole name is kept.
          p.CommentaireP = NomFichier.substr(NomFichier.find_last_of('/') + 1) + " : " + p.CommentaireP;
        }
      }
      FixeModeAcquisition(mode);
    }
  } catch (const std::exception&) {
    resultat = false;
  }
  ajoutFichier = false;
  donnees.clear();
  return resultat;
}

// Maps the columns of the table to quantities for a merge that is not by name. premiere is the row
// of the first values, used to find the kind of each cell; a negative one leaves genres empty, and
// no column is then taken for a clock. nbCol counts the columns of values, while the uncertainty
// columns go to NbrePrecVariab.
void TFormDDE::AssocieColonnes(int& nbCol, int premiere) {
  NbreVariabAlire = NbreVariabExp + NbreVariabTexte;
  nbCol = 0;
  DecodeVariab.fill(GrandeurInconnue);
  const std::size_t n = std::min<std::size_t>(noms_.size(), TailleCarteColonnes);
  std::vector<std::string> noms(noms_.begin(), noms_.begin() + static_cast<std::ptrdiff_t>(n)), titres(n);
  for (std::size_t c = 0; c < n; ++c)
    titres[c] = c < unites_.size() && !unites_[c].empty() ? noms[c] + " (" + unites_[c] + ")" : noms[c];
  std::vector<TgenreValeur> genres;
  if (premiere >= 0 && premiere < static_cast<int>(donnees.size())) {
    const std::string_view l = donnees[static_cast<std::size_t>(premiere)];
    // Cells parted by blanks are cut at spaces unless the data separator is a semicolon; otherwise
    // the separator is worked out from the line itself, since it may differ from the heading's.
    const char sep = avecTab == sBlanc && separateurDonnees_ != ';'
                         ? ' '
                         : SeparateurDeLigne(l, avecTab == sTab ? '\t' : separateurCSV, colonnesTableau_);
    genres = GenresDesCellules(l, sep, heuresAPart_);
  }
  const std::vector<TcolonneFusion> place = PlaceColonnesFusion(noms, titres, placees_, genres);
  // PlaceColonnesFusion renames repeated headings, and the quantities created later must use the
  // new names.
  std::copy(noms.begin(), noms.end(), noms_.begin());
  // Kept for after the reading: ConvertitColonnesFusion needs the factors, and the question to the
  // user needs the clock columns.
  placeFusion_ = place;
  for (std::size_t c = 0; c < n; ++c) {
    DecodeVariab[c] = place[c].grandeur;
    isPrecVariab[c] = place[c].incertitude;
    if (place[c].incertitude) ++NbrePrecVariab;
    else ++nbCol;
    colonneCreee_[c] = place[c].nouvelle;
  }
}

// Maps the columns by exact name. An unknown name is left as GrandeurInconnue for
// CreeColonnesParNom, so that nothing is created before the user has answered. False means that a
// name belongs to a quantity that takes no data, with the reason in erreurLecture.
bool TFormDDE::ColonnesParNom(int& nbCol) {
  NbreVariabAlire = NbreVariabExp + NbreVariabTexte;
  nbCol = 0;
  DecodeVariab.fill(GrandeurInconnue);
  colonneCreee_.fill(false);
  auto lisible = [](int q) {
    for (int k = 0; k < NbreVariabExp; ++k)
      if (indexVariabExp[static_cast<std::size_t>(k)] == q) return true;
    for (int k = 0; k < NbreVariabTexte; ++k)
      if (indexVariabTexte[static_cast<std::size_t>(k)] == q) return true;
    return false;
  };
  const int n = std::min<int>(static_cast<int>(noms_.size()), TailleCarteColonnes);
  for (int c = 0; c < n; ++c) {
    const std::string& nom = noms_[static_cast<std::size_t>(c)];
    const int q = IndexNom(nom);
    // The prefix has 6 characters: "sigma_m" becomes the uncertainty of m. A quantity really
    // called sigma_m comes first, as q is then known.
    if (q == GrandeurInconnue && nom.rfind("sigma_", 0) == 0 && IndexNom(nom.substr(6)) != GrandeurInconnue) {
      DecodeVariab[static_cast<std::size_t>(c)] = IndexNom(nom.substr(6));
      isPrecVariab[static_cast<std::size_t>(c)] = true;
      ++NbrePrecVariab;
      continue;
    }
    if (q != GrandeurInconnue && !lisible(q)) {
      // The values would go under a quantity the document computes.
      erreurLecture = "La grandeur " + nom + " du document n'est pas une grandeur expérimentale";
      return false;
    }
    DecodeVariab[static_cast<std::size_t>(c)] = q;
    // Unknown columns are counted too, which makes the count differ from the document's and brings
    // the question about them.
    ++nbCol;
  }
  return true;
}

void TFormDDE::CreeColonnesParNom() {
  const std::size_t n = std::min<std::size_t>(noms_.size(), TailleCarteColonnes);
  for (std::size_t c = 0; c < n; ++c) {
    // Columns already matched, and those without a name, are passed over.
    if (DecodeVariab[c] != GrandeurInconnue || noms_[c].empty()) continue;
    DecodeVariab[c] = AjouteExperimentale(noms_[c], Variable);
    // The mark lets the units row reach this quantity; it is not set when the creation failed.
    colonneCreee_[c] = DecodeVariab[c] != GrandeurInconnue;
  }
  // Counted again, since the creations above add experimental variables.
  NbreVariabAlire = NbreVariabExp + NbreVariabTexte;
}

bool ColonneHomonyme(int q) {
  return IndexGrandeurValide(q) && grandeurs[static_cast<std::size_t>(q)]->genreG == Variable &&
         (grandeurs[static_cast<std::size_t>(q)]->fonct.genreC == g_experimentale ||
          grandeurs[static_cast<std::size_t>(q)]->fonct.genreC == g_texte);
}

// ---- Columns of a merged table ---------------------------------------------------------

void AjouteTitre(std::string& commentaire, std::string_view ligne) {
  // Joins title lines with a dash: "Essai" followed by "Serie 2;;" gives "Essai - Serie 2". A line
  // made of separators alone adds nothing.
  std::string_view l = RogneBlancs(ligne);
  // A spreadsheet writes a title line with the separators of empty cells.
  while (!l.empty() && (l.back() == ';' || l.back() == ',' || l.back() == '\t' || l.back() == ' ')) l.remove_suffix(1);
  if (l.empty()) return;
  if (!commentaire.empty()) commentaire += " - ";
  commentaire += l;
}

bool ConfirmeColonnesPlacees(const std::vector<TcolonnePlacee>& colonnes) {
  if (colonnes.empty()) return true;
  std::string message = messageColonnesPlacees;
  for (const TcolonnePlacee& c : colonnes) message += "\n" + c.titre + " \u2192 " + c.grandeur;
  message += "\n";
  message += questionColonnesPlacees;
  if (Confirmation(message)) return true;
  // An empty erreurLecture with lectureAbandonnee set tells a user's refusal from a reading
  // failure.
  erreurLecture.clear();
  lectureAbandonnee = true;
  return false;
}

namespace {

// The quantity a column's name names once both are cleaned as every reader
// cleans a title ("Température" gives "Temperature"): a document may hold
// a name written otherwise; GrandeurInconnue when none.
template <class Libre>
int homonymeLu(const std::string& nom, const Libre& libre) {
  const std::string lu = NomAlphaNum(nom);
  // A name with no usable character would match any quantity whose name also cleans to nothing.
  if (lu.empty()) return GrandeurInconnue;
  for (int q = 0; q < NbreGrandeurs; ++q)
    if (libre(q) && NomAlphaNum(grandeurs[static_cast<std::size_t>(q)]->nom) == lu) return q;
  return GrandeurInconnue;
}

}  // namespace

// Gives each column a quantity, or marks it nouvelle, in passes from the surest match to the
// weakest: namesakes, clock columns, uncertainties, nameless columns by place, then the rest in
// order. The order matters, because prise bars a quantity taken by one pass from the later ones.
// noms is changed where a heading is repeated (V, t, V become V, t, V2), and placees is rebuilt
// with the matches the user must confirm.
std::vector<TcolonneFusion> PlaceColonnesFusion(std::vector<std::string>& noms,
                                                const std::vector<std::string>& titres,
                                                std::vector<TcolonnePlacee>& placees,
                                                const std::vector<TgenreValeur>& genres) {
  placees.clear();
  const std::size_t n = noms.size();
  // A repeated name (a spreadsheet that copied a column) as the open names it.
  for (std::size_t c = 1; c < n; ++c)
    if (!noms[c].empty() && std::find(noms.begin(), noms.begin() + static_cast<std::ptrdiff_t>(c), noms[c]) !=
                                noms.begin() + static_cast<std::ptrdiff_t>(c))
      noms[c] += std::to_string(c);
  std::vector<TcolonneFusion> r(n);
  std::vector<bool> prise(static_cast<std::size_t>(MaxGrandeurs) + 1, false);
  // ColonneHomonyme is tested first, so prise is not indexed with an invalid quantity.
  const auto libre = [&](int q) { return ColonneHomonyme(q) && !prise[static_cast<std::size_t>(q)]; };
  // First the namesakes, wherever the columns stand.
  for (std::size_t c = 0; c < n; ++c) {
    const std::string& nom = noms[c];
    if (nom.empty()) continue;
    int q = IndexNom(nom);
    // A name that is unknown, computed or taken is tried again with its column index, counted from
    // 0: V in column 2 looks for V2. The cleaned spelling is the last resort.
    if (!libre(q)) q = IndexNom(nom + std::to_string(c));
    if (!libre(q)) q = homonymeLu(nom, libre);
    if (libre(q)) {
      r[c].grandeur = q;
      prise[static_cast<std::size_t>(q)] = true;
      // The title's unit ("V (L)") into the quantity's (mL), else asked.
      const std::string titre = c < titres.size() ? titres[c] : std::string();
      const std::size_t ouvre = titre.find_last_of("([");
      const std::size_t ferme = titre.find_last_of(")]");
      // The bracket must close the title: in "V (L)" the marks are at 2 and 4 of 5 characters,
      // which gives the unit "L". In "V (L) bis" no unit is read.
      if (ouvre != std::string::npos && ferme != std::string::npos && ferme > ouvre && ferme + 1 == titre.size()) {
        const Tgrandeur& g = *grandeurs[static_cast<std::size_t>(q)];
        const std::string unite = titre.substr(ouvre + 1, ferme - ouvre - 1);
        // Without a conversion the column keeps its quantity, but the pair is shown for the user
        // to confirm.
        if (!FacteurConversion(unite, g, r[c].facteur))
          placees.push_back({titre, g.nom + " (" + g.nomUnite() + ")"});
      }
    }
  }
  // The table's clock fills the document's time; its columns go under
  // quantities of their kind.
  bool avecHeure = false;
  for (std::size_t c = 0; c < n && c < genres.size(); ++c) {
    r[c].genre = genres[c];
    avecHeure = avecHeure || genres[c] == TgenreValeur::heure || genres[c] == TgenreValeur::dateHeure;
  }
  // The quantity the clock will fill is reserved here, after the namesakes and before the passes
  // by place, so that no unrelated column lands in it.
  if (const int temps = std::any_of(genres.begin(), genres.end(), GenreHorloge) ? TempsPourLHorloge(avecHeure)
                                                                                 : GrandeurInconnue;
      temps != GrandeurInconnue && !prise[static_cast<std::size_t>(temps)])
    prise[static_cast<std::size_t>(temps)] = true;
  for (std::size_t c = 0; c < n; ++c) {
    if (r[c].grandeur != GrandeurInconnue || !GenreHorloge(r[c].genre)) continue;
    const TnombreFormat format = r[c].genre == TgenreValeur::date    ? fDate
                                 : r[c].genre == TgenreValeur::heure ? fTime
                                                                     : fDateTime;
    for (int q = 0; q < NbreGrandeurs && r[c].grandeur == GrandeurInconnue; ++q)
      if (libre(q) && grandeurs[static_cast<std::size_t>(q)]->FormatU == format) r[c].grandeur = q;
    // A clock column with no free quantity of its format asks for a new one, and the last pass
    // skips it: dates do not end up under an ordinary variable.
    if (r[c].grandeur == GrandeurInconnue) r[c].nouvelle = true;
    else prise[static_cast<std::size_t>(r[c].grandeur)] = true;
  }
  // The uncertainties of the quantities named.
  for (std::size_t c = 0; c < n; ++c) {
    const std::string& nom = noms[c];
    if (r[c].grandeur != GrandeurInconnue || nom.rfind("sigma_", 0) != 0) continue;
    const int q = IndexNom(nom.substr(6));
    // The quantity is not marked as taken: the uncertainty goes beside its values and does not use
    // up its place. When the name after the prefix is not an experimental variable, the column
    // goes on to the last pass as plain values.
    if (estExperimentale(q)) r[c] = {q, true, false};
  }
  // A column without a name by its place; then the others under the
  // experimental variables left, in order, and told.
  for (std::size_t c = 0; c < n; ++c)
    if (noms[c].empty() && c < static_cast<std::size_t>(NbreVariabExp) && libre(indexVariabExp[c])) {
      r[c].grandeur = indexVariabExp[c];
      prise[static_cast<std::size_t>(r[c].grandeur)] = true;
    }
  // The cursor only moves forward, which keeps the columns in order. With variables t and V and
  // columns a and V, the namesake takes V first, then a goes under t and is reported.
  int suivante = 0;
  for (std::size_t c = 0; c < n; ++c) {
    if (r[c].grandeur != GrandeurInconnue || r[c].nouvelle) continue;
    while (suivante < NbreVariabExp && !libre(indexVariabExp[static_cast<std::size_t>(suivante)])) ++suivante;
    if (suivante < NbreVariabExp) {
      const int q = indexVariabExp[static_cast<std::size_t>(suivante)];
      r[c].grandeur = q;
      prise[static_cast<std::size_t>(q)] = true;
      // A nameless column placed here is not reported, as there is no heading to contradict.
      if (!noms[c].empty())
        placees.push_back({c < titres.size() && !titres[c].empty() ? titres[c] : noms[c],
                           grandeurs[static_cast<std::size_t>(q)]->nom});
    } else {
      r[c].nouvelle = true;
    }
  }
  return r;
}

// Tells how many columns beyond the document's variables the clock explains. A table with date,
// time and V added to t and V has two new clock columns, less one for t, which the clock fills: 1.
// The 3 columns then match 2 + 1 and no question is asked.
int ColonnesEnPlusDeLHorloge(const std::vector<TcolonneFusion>& place) {
  int nouvelles = 0;
  bool horloge = false, avecHeure = false;
  for (const TcolonneFusion& c : place) {
    horloge = horloge || GenreHorloge(c.genre);
    avecHeure = avecHeure || c.genre == TgenreValeur::heure || c.genre == TgenreValeur::dateHeure;
    nouvelles += GenreHorloge(c.genre) && c.nouvelle;
  }
  const int temps = horloge ? TempsPourLHorloge(avecHeure) : GrandeurInconnue;
  const bool rempli = temps != GrandeurInconnue && std::none_of(place.begin(), place.end(), [temps](const TcolonneFusion& c) {
                        return c.grandeur == temps;
                      });
  return nouvelles - (rempli ? 1 : 0);
}

// Multiplies the values just read by the factor found from the headings: with a factor of 1000,
// 0.025 becomes 25. It must run once, after the reading and before the page is recomputed. The
// smaller of the vector size and the point count bounds the loop.
void ConvertitColonnesFusion(Tpage& p, const std::vector<TcolonneFusion>& place) {
  for (const TcolonneFusion& c : place) {
    if (c.facteur == 1 || c.incertitude || !IndexGrandeurValide(c.grandeur)) continue;
    TVecteur& v = p.ValeurVar[static_cast<std::size_t>(c.grandeur)];
    const std::size_t m = std::min(v.size(), static_cast<std::size_t>(p.nmes()));
    for (std::size_t i = 0; i < m; ++i) v[i] *= c.facteur;
  }
}

// A text variable formatted as a date or a time does not count as notes.
bool ColonneDeNotes(int q) {
  if (!IndexGrandeurValide(q) || !grandeurs[static_cast<std::size_t>(q)]) return false;
  const Tgrandeur& g = *grandeurs[static_cast<std::size_t>(q)];
  return g.genreG == Variable && g.fonct.genreC == g_texte && g.FormatU != fDate && g.FormatU != fTime &&
         g.FormatU != fDateTime;
}

// Creates an experimental variable under a free name and returns its index, or GrandeurInconnue on
// failure. A taken V becomes V2, then V3; an empty request gives var1, then var2.
int NouvelleColonneFusion(const std::string& demande, const std::string& unite) {
  std::string nom = demande.empty() ? "var1" : demande;
  for (int k = 2; IndexNom(nom) != GrandeurInconnue && k < 1000; ++k)
    nom = (demande.empty() ? "var" : demande) + std::to_string(k);
  const int q = AjouteExperimentale(nom, Variable);
  if (!IndexGrandeurValide(q)) return GrandeurInconnue;
  grandeurs[static_cast<std::size_t>(q)]->setNomUnite(unite);
  // The pages already there have no value of it (never invented ones).
  for (int j = 1; j <= NbrePages; ++j) {
    TVecteur& v = pages[static_cast<std::size_t>(j)]->ValeurVar[static_cast<std::size_t>(q)];
    const std::size_t m = std::min(v.size(), static_cast<std::size_t>(pages[static_cast<std::size_t>(j)]->nmes()));
    for (std::size_t i = 0; i < m; ++i) v[i] = NaN;
  }
  return q;
}

std::vector<std::string> NomsVariablesDocument() {
  std::vector<std::string> noms;
  for (int k = 0; k < NbreVariabExp; ++k) noms.push_back(grandeurs[indexVariabExp[static_cast<std::size_t>(k)]]->nom);
  for (int k = 0; k < NbreVariabTexte; ++k) noms.push_back(grandeurs[indexVariabTexte[static_cast<std::size_t>(k)]]->nom);
  return noms;
}

// Adds a table handed over as lines to the document, or makes a new document of it when there is
// no current page or the user asks for one. Failure and refusal are told apart by erreurLecture,
// which is why it is cleared first: still empty at the end, it means the user gave up.
TtransfertTable TransfereTableAcquisition(const std::vector<std::string>& lignes,
                                          const std::vector<std::string>& noms, bool demander) {
  erreurLecture.clear();
  bool nouveau = !pageValide();
  if (!nouveau && demander) {
    // Without a dialog installed the answer is 1, so the table is added.
    const int r = dialogueAjoutPage ? dialogueAjoutPage(NomsVariablesDocument(), noms) : 1;
    if (r == 6) nouveau = true;
    else if (r != 1) return TtransfertTable::abandon;
  }
  FormDDE.donnees = TlignesTableau(lignes);
  if (!nouveau) {
    servicesOuverture().ouvreFenetres();
    ajoutFichier = true;
    // These two switches live in the shared FormDDE: they select the matching by name and prevent
    // a second question when one was asked above. They are put back below even after an exception,
    // which is stopped here.
    FormDDE.colonnesParNom = true;
    FormDDE.questionPosee = demander;
    const int pagesAvant = NbrePages;
    int r = 2;
    try {
      r = FormDDE.AjoutePagesDonnees();
    } catch (const std::exception&) {
      if (erreurLecture.empty()) erreurLecture = messageFormatFichierIncorrect;
    }
    FormDDE.colonnesParNom = false;
    FormDDE.questionPosee = false;
    ajoutFichier = false;
    // The append can itself return 6; the lines are then kept and the code goes on to the import
    // below.
    if (r != 6) {
      FormDDE.donnees.clear();
      if (r == 1) {
        // A page of the lesson's series: the constants its table gave no
        // value for (a mass, a length typed on the pages before) are those
        // of the page before it, as for an empty page.
        for (int p = std::max(pagesAvant, 1) + 1; p <= NbrePages; ++p) ConstantesPagePrecedente(p, true);
        return TtransfertTable::ajoutee;
      }
      return erreurLecture.empty() ? TtransfertTable::abandon : TtransfertTable::echec;
    }
  }
  // A new document: the save question of the open one may be given up.
  if (FormDDE.ImporteDonnees()) return TtransfertTable::nouveauDocument;
  FormDDE.donnees.clear();
  return erreurLecture.empty() ? TtransfertTable::abandon : TtransfertTable::echec;
}

// An append that fails leaves the document as it was: the quantities and
// pages it made on the way are taken back.
int TFormDDE::AjoutePagesDonnees() {
  // Taken before any change, so that it can give back the document as it stood.
  TdocumentMisDeCote garde;
  int r = 2;
  try {
    r = ajoutePagesDonnees();
  } catch (const std::exception&) {
    if (garde.garde()) garde.restaure();
    throw;
  }
  // Only 1 confirms the changes. Results 2 and 6 both restore, so a caller that imports after a 6
  // starts from the untouched document.
  if (r == 1)
    garde.ajoutFait();
  else if (garde.garde())
    garde.restaure();
  return r;
}

// Does the append itself and returns 1 when a page was added, 2 when nothing was, 6 when the user
// wants a new document. It reads the titles, maps the heading to quantities, creates those that
// are missing, adds the page and then fills it. The early returns may leave quantities behind, so
// it must be called through AjoutePagesDonnees, which takes them back.
int TFormDDE::ajoutePagesDonnees() {
  TCurseurAttente attente;
  placeFusion_.clear();
  fusion_ = true;
  // The destructor clears fusion_ on every return and on an exception.
  struct Tfin {
    bool& f;
    ~Tfin() { f = false; }
  } fin{fusion_};
  cartesExperimentales();
  pageComplete = false;
  isOrphy = !donnees.empty() && donnees[0] == enTeteOrphy;
  int r = 2;
  DetecteSeparateur();
  const int taille = static_cast<int>(donnees.size());

  // Oscilloscope export.
  bool vellman = false;
  for (int i = 0; i < 8 && i < taille; ++i)
    if (donnees[static_cast<std::size_t>(i)].find("TIME STEP:") != std::string::npos) vellman = true;
  // This format is read by its own function, so the mapping of columns below is skipped.
  if (vellman && LitEnteteVellman()) {
    RecalculP(*pages[static_cast<std::size_t>(pageCourante)]);
    NotifieMaj(MajAjoutPage, 0);
    return 1;
  }

  int i = 0;
  std::string commentaire;
  {
    // The title lines as File > Open passes them: the page's comment.
    for (; i < taille && ligneTitre(i, donnees[static_cast<std::size_t>(i)]); ++i) {
      const std::string l(donnees[static_cast<std::size_t>(i)]);
      std::string fin = l.size() >= 4 ? l.substr(l.size() - 4) : std::string();
      for (char& c : fin) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // A title line ending in ".EXE", in any case, is recorded as the acquisition program and
      // stays out of the page's comment.
      if (fin == ".EXE") EnregistreAcquisition(l);
      else AjouteTitre(commentaire, l);
    }
  }
  NbreVariabAlire = NbreVariabExp + NbreVariabTexte;
  bool numerique = false;
  bool entete = false;
  int nbCol = 0;
  for (; i < taille; ++i) {
    const std::string l(donnees[static_cast<std::size_t>(i)]);
    if (LigneDeValeurs(l)) {
      numerique = true;
      break;
    }
    // The first line that is neither blank nor values is the heading; later text lines are passed
    // over here, as the units and meanings are read from the heading's position.
    if (entete || LigneVide(l)) continue;
    entete = true;
    DecodeEntete(l, noms_, unites_, false);
    // Cells of the first row beyond the names: columns without a name,
    // kept all the same.
    int premiere = -1;
    // Up to four lines after the heading are searched, which leaves room for units and meanings
    // rows. The line found shows how many columns the table really has.
    for (int j = i + 1; j < taille && j < i + 5; ++j)
      if (LigneDeValeurs(donnees[static_cast<std::size_t>(j)])) {
        premiere = j;
        // A data frame's index first, without a name.
        if (cellulesEntreBlancs() && PremiereColonneSansNom(l, donnees[static_cast<std::size_t>(j)])) {
          noms_.insert(noms_.begin(), std::string());
          unites_.insert(unites_.begin(), std::string());
        }
        noteNomsEntete(noms_.size(), j);
        const int colonnes = std::min(ColonnesDesLignes(j), TailleCarteColonnes);
        if (avecTab != sBlanc || cellulesEntreBlancs())
          while (static_cast<int>(noms_.size()) < colonnes) {
            noms_.emplace_back();
            unites_.emplace_back();
          }
        break;
      }
    // A logger's clock column, marked in the units row, is t.
    if (i + 1 < taille && !LigneDeValeurs(donnees[static_cast<std::size_t>(i + 1)])) {
      std::vector<std::string_view> champs;
      champsUnites(donnees[static_cast<std::size_t>(i + 1)], champs);
      NommeColonneDeLHorloge(noms_, std::vector<std::string>(champs.begin(), champs.end()));
    }
    if (isOrphy && !noms_.empty() && noms_[0].empty()) {
      noms_.erase(noms_.begin());
      noms_.push_back("numero");
    }
    placees_.clear();
    colonneCreee_.fill(false);
    if (colonnesParNom) {
      if (!ColonnesParNom(nbCol)) return 2;
    } else {
      AssocieColonnes(nbCol, premiere);
    }
    r = 1;
    // By name, the question is about the quantities a page would add.
    // The t of a clock is filled by the clock's columns, which are its
    // own. Nothing to match in a document without quantities.
    const int attendues = NbreVariabAlire + (colonnesParNom ? -(HorlogeDansColonnes(noms_) ? 1 : 0)
                                                            : ColonnesEnPlusDeLHorloge(placeFusion_));
    bool demande = nbCol != attendues && !questionPosee && NbreVariabAlire > 0;
    if (colonnesParNom && demande) {
      // By name a table with fewer columns is no reason to ask: only a named column unknown to the
      // document is.
      demande = false;
      for (std::size_t c = 0; c < noms_.size() && c < TailleCarteColonnes; ++c)
        demande = demande || (DecodeVariab[c] == GrandeurInconnue && !noms_[c].empty());
    }
    if (demande) {
      const std::vector<std::string> actuelles = NomsVariablesDocument();
      std::vector<std::string> ajoutees;
      for (std::size_t c = 0; c < noms_.size() && c < TailleCarteColonnes; ++c)
        if (!isPrecVariab[c]) ajoutees.push_back(noms_[c]);
      // The answers are 1 to add, 2 to give up and 6 for a new document. Without a dialog the
      // table is added.
      r = dialogueAjoutPage ? dialogueAjoutPage(actuelles, ajoutees) : 1;
      if (r == 2) lectureAbandonnee = true;
      if (r != 1) return r;
    }
    if (colonnesParNom) {
      // The quantities are created after the question, so none exists yet if the user gives up.
      CreeColonnesParNom();
    } else {
      // A column stored under a quantity of another name is told, and the
      // user may give the merge up (as every reader asks it); a column
      // with no quantity left gets its own.
      if (!ConfirmeColonnesPlacees(placees_)) return 2;
      for (std::size_t c = 0; c < noms_.size() && c < TailleCarteColonnes; ++c)
        if (colonneCreee_[c]) {
          DecodeVariab[c] = NouvelleColonneFusion(noms_[c], c < unites_.size() ? unites_[c] : std::string());
          if (DecodeVariab[c] == GrandeurInconnue) {
            erreurLecture = messageFormatFichierIncorrect;
            return 2;
          }
        }
      // Makes the reading cover every column of the table: with 3 variables in the document and 5
      // columns, one of them an uncertainty, this is max(3, 4) = 4, and the uncertainty added at
      // the reading makes 5.
      NbreVariabAlire = std::max(NbreVariabExp + NbreVariabTexte, static_cast<int>(std::min<std::size_t>(noms_.size(), TailleCarteColonnes)) - NbrePrecVariab);
    }
    // The units and meanings lines follow the names: the quantities made
    // take theirs, the others keep their own.
    const auto carte = DecodeVariab;
    for (std::size_t c = 0; c < TailleCarteColonnes; ++c)
      if (!colonneCreee_[c]) DecodeVariab[c] = GrandeurInconnue;
    auto texte = [&](int k) {
      return k < taille && !donnees[static_cast<std::size_t>(k)].empty() &&
             donnees[static_cast<std::size_t>(k)][0] != '&' && !LigneDeValeurs(donnees[static_cast<std::size_t>(k)]);
    };
    if (texte(i + 1)) LitUnites(false, donnees[static_cast<std::size_t>(i + 1)]);
    // A meanings row is accepted only below a units row.
    if (texte(i + 1) && texte(i + 2)) LitSignifications(false, donnees[static_cast<std::size_t>(i + 2)]);
    DecodeVariab = carte;
  }
  if (!numerique) {
    // The loop above began after the title lines, so the table is searched again from its first
    // line for values passed over as titles.
    for (i = 0; i < taille && !LigneDeValeurs(donnees[static_cast<std::size_t>(i)]); ++i) {
    }
    if (i >= taille) {
      erreurLecture = messageSansTableau;
      return 2;  // nothing added: what was made is taken back
    }
  }
  if (!entete && !colonnesParNom) {
    // Columns without names go by their place; those beyond the
    // document's variables get their own, none is left out.
    noms_.assign(static_cast<std::size_t>(std::clamp(ColonnesDesLignes(i), 0, TailleCarteColonnes)), std::string());
    unites_.assign(noms_.size(), std::string());
    placees_.clear();
    colonneCreee_.fill(false);
    AssocieColonnes(nbCol, i);
    for (std::size_t c = 0; c < noms_.size(); ++c)
      if (colonneCreee_[c] && (DecodeVariab[c] = NouvelleColonneFusion({}, {})) == GrandeurInconnue) {
        erreurLecture = messageFormatFichierIncorrect;
        return 2;
      }
    NbreVariabAlire = std::max(NbreVariabExp + NbreVariabTexte, static_cast<int>(noms_.size()));
  }
  if (!AjoutePage()) {
    erreurLecture = messagePagesIgnorees;
    return 2;  // nothing added: what was made is taken back
  }
  RelieePageCourante();
  Tpage& p = *pages[static_cast<std::size_t>(pageCourante)];
  p.CommentaireP = commentaire;
  // Moves i through the rest of the table, so nothing after this call may use it as the first line
  // of values.
  LitDonneesPage(i);
  // By name placeFusion_ stays empty, as it was cleared at the start, and there are no factors to
  // apply.
  if (!colonnesParNom) ConvertitColonnesFusion(p, placeFusion_);
  // Merged into an empty document, the table is read as opened: its clock
  // gives t.
  if (NbrePages == 1) {
    TempsDeLHorloge();
  } else {
    const int temps = TempsPourLHorloge(true);
    // The flag says whether a column of the table already feeds the time quantity.
    TempsDeLHorlogeFusion(p, temps != GrandeurInconnue && std::find(DecodeVariab.begin(), DecodeVariab.end(), temps) !=
                                                              DecodeVariab.end());
  }
  // The map was valid but no point came out: the empty page is removed here and the caller
  // restores the rest.
  if (p.nmes() == 0) {
    SupprimePage(pageCourante, false);
    erreurLecture = messageSansTableau;
    return 2;  // nothing added: what was made is taken back
  }
  RecalculP(p);
  // Cleared before the notification, so whatever reacts to it finds the append finished.
  ajoutFichier = false;
  NotifieMaj(MajAjoutPage, 0);
  return 1;
}

// Fills the current page from line i: the values, then an optional block of constants, then the
// sections that begin with an ampersand. The order is that of the file, and each step starts where
// the one before left i. Lines that no step takes are counted and reported.
void TFormDDE::LitDonneesPage(int& i) {
  const int taille = static_cast<int>(donnees.size());
  LitDonnees(i, NbreVariabAlire + NbrePrecVariab);
  Tpage& p = *pages[static_cast<std::size_t>(pageCourante)];
  auto disponible = [&] {
    return i < taille && !donnees[static_cast<std::size_t>(i)].empty() &&
           donnees[static_cast<std::size_t>(i)][0] != '&';
  };
  while (i < taille && LigneVide(donnees[static_cast<std::size_t>(i)])) ++i;
  std::vector<std::string> noms, unites;
  int nbreNoms = 0;
  if (disponible() && blocConstantes(i)) {
    DecodeEntete(donnees[static_cast<std::size_t>(i)], noms, unites, true);
    nbreNoms = std::min<int>(static_cast<int>(noms.size()), TailleCarteColonnes);
    // Fixed before the loop, because AjouteExperimentale may raise NbreConstExp while the columns
    // are being shared out.
    const int existantes = NbreConstExp;
    for (int c = 0; c < nbreNoms; ++c) {
      if (c < existantes) {
        DecodeConst[static_cast<std::size_t>(c)] = IndexNom(noms[static_cast<std::size_t>(c)]);
      } else {
        const int q = AjouteExperimentale(noms[static_cast<std::size_t>(c)], Constante);
        DecodeConst[static_cast<std::size_t>(c)] = q;
        if (IndexGrandeurValide(q)) grandeurs[static_cast<std::size_t>(q)]->setNomUnite(unites[static_cast<std::size_t>(c)]);
      }
    }
    ++i;
    // The page is linked again after the constants are created and before their values are stored.
    RelieePageCourante();
    // Units, then meanings when the line is not numeric, of the constants.
    if (disponible()) {
      LitUnites(true, donnees[static_cast<std::size_t>(i)]);
      ++i;
    }
    if (disponible() && !LigneDeValeurs(donnees[static_cast<std::size_t>(i)])) {
      LitSignifications(true, donnees[static_cast<std::size_t>(i)]);
      ++i;
    }
    if (disponible()) {
      LitLigneValeurs(true, donnees[static_cast<std::size_t>(i)], NbreConstExp);
      ++i;
    }
  }
  long long nonLues = 0;
  int premiere = -1;
  while (i < taille) {
    const std::string l(donnees[static_cast<std::size_t>(i)]);
    // LitSection moves i itself when it takes the section, hence no increment. A section it
    // refuses counts as an unread line, and so does a lone ampersand.
    if (l.size() > 1 && l[0] == '&' && LitSection(i)) continue;
    if (!LigneVide(l)) {
      if (premiere < 0) premiere = i;
      ++nonLues;
    }
    ++i;
  }
  // One message covers all the lines left: their number and the first of them as an example.
  if (premiere >= 0) SignaleLignesNonLues(nonLues, donnees[static_cast<std::size_t>(premiere)]);
  p.ModifiedP = true;
  RelieePageCourante();
}

// ---- Points and columns of the current page ---------------------------------------------

void TFormDDE::AjoutePointsPressePapier() {
  // Points need a page to go to; unlike AjoutePressePapier, this does not fall back on an import.
  if (!pageValide()) return;
  TCurseurAttente attente;
  cartesExperimentales();
  pageComplete = false;
  // The separator is set, not detected: the clipboard is taken as a tabbed table.
  avecTab = sTab;
  separateurCSV = '\t';
  donnees.decoupe(LitPressePapier());
  int i = 0;
  const int taille = static_cast<int>(donnees.size());
  // Headings are skipped up to the first line of values that holds a tab, so a single column
  // without tabs adds no point.
  while (i < taille && !(donnees[static_cast<std::size_t>(i)].find('\t') != std::string::npos &&
                         LigneDeValeurs(donnees[static_cast<std::size_t>(i)])))
    ++i;
  if (i < taille) {
    // No heading is read: the columns go by place to the experimental variables, as
    // cartesExperimentales maps them.
    LitDonnees(i, NbreVariabExp);
    Tpage& p = *pages[static_cast<std::size_t>(pageCourante)];
    p.ModifiedP = true;
    RecalculP(p);
    NotifieMaj(MajValeur, 0);
    FixeModifFichier(true);
  }
  donnees.clear();
}

// Adds the clipboard's columns to the current page. Before the values, lines without a tab are
// comments, while the tabbed ones are names, units and meanings in that order. carte holds the
// quantity of each column and stays GrandeurInconnue for the columns to ignore.
void TFormDDE::AjouteColonnesPressePapier() {
  if (!pageValide()) return;
  TCurseurAttente attente;
  donnees.decoupe(LitPressePapier());
  avecTab = sTab;
  separateurCSV = '\t';
  const int taille = static_cast<int>(donnees.size());
  std::array<int, MaxColonnesEntete> carte;
  carte.fill(GrandeurInconnue);
  int nbreColonnes = 0;
  bool cree = false;
  int k = 0;
  int i = 0;
  for (; i < taille && !LigneDeValeurs(donnees[static_cast<std::size_t>(i)]); ++i) {
    const std::string l(donnees[static_cast<std::size_t>(i)]);
    if (l.find('\t') == std::string::npos) {
      AjouteCommentaire(l);
      titre_ = l;
      continue;
    }
    // Counts the tabbed lines alone, so a comment between the names and the units does not shift
    // their roles. A fourth such line is ignored.
    ++k;
    std::vector<std::string_view> champs;
    if (k == 1) {
      std::vector<std::string> noms, unites;
      DecodeEntete(l, noms, unites, false);
      nbreColonnes = std::min<int>(static_cast<int>(noms.size()), MaxColonnesEntete);
      for (int c = 0; c < nbreColonnes; ++c) {
        int q = IndexNom(noms[static_cast<std::size_t>(c)]);
        if (q == GrandeurInconnue && !noms[static_cast<std::size_t>(c)].empty()) {
          q = AjouteExperimentale(noms[static_cast<std::size_t>(c)], Variable);
          if (IndexGrandeurValide(q)) {
            grandeurs[static_cast<std::size_t>(q)]->setNomUnite(unites[static_cast<std::size_t>(c)]);
            cree = true;
          }
        }
        // Only experimental variables receive a column.
        carte[static_cast<std::size_t>(c)] = estExperimentale(q) ? q : GrandeurInconnue;
      }
      // The new quantities are linked to the page before the values are written into its vectors.
      RelieePageCourante();
    } else if (k == 2 || k == 3) {
      DecoupeChamps(l, '\t', champs);
      for (int c = 0; c < nbreColonnes && c < static_cast<int>(champs.size()); ++c) {
        const int q = carte[static_cast<std::size_t>(c)];
        // An empty cell leaves the quantity's unit or meaning as it is.
        if (champs[static_cast<std::size_t>(c)].empty() || !IndexGrandeurValide(q)) continue;
        Tgrandeur* g = grandeurs[static_cast<std::size_t>(q)];
        if (k == 2) {
          g->setNomUnite(champs[static_cast<std::size_t>(c)]);
        } else {
          g->fonct.expression = std::string(champs[static_cast<std::size_t>(c)]);
          // The meaning also goes to the sheet: for V and "volume" the line is 'V=volume.
          AjouteLigneMemo("'" + g->nom + "=" + g->fonct.expression);
        }
      }
    }
  }
  // Values are stored only if at least one quantity was created; the columns of experimental
  // variables that already existed are then written too.
  if (cree) {
    Tpage& p = *pages[static_cast<std::size_t>(pageCourante)];
    int r = 0;
    std::vector<std::string_view> champs;
    // Row r goes to point r of the page, so the point count does not change. With fewer rows than
    // points, the last points keep the values they had.
    for (; i < taille && r < p.nmes(); ++i, ++r) {  // rows beyond the page are dropped
      const std::string l(donnees[static_cast<std::size_t>(i)]);
      if (l.empty() || l[0] == '&') break;
      DecoupeChamps(l, '\t', champs);
      for (int c = 0; c < nbreColonnes && c < static_cast<int>(champs.size()); ++c) {
        const int q = carte[static_cast<std::size_t>(c)];
        if (!IndexGrandeurValide(q)) continue;
        std::string t;
        // Keeps the characters a number can hold: "1 250,5 m" becomes "1250,5" before the
        // conversion.
        for (char ch : champs[static_cast<std::size_t>(c)])
          if ((ch >= '0' && ch <= '9') || ch == '+' || ch == '-' || ch == '.' || ch == ',' ||
              ch == 'E' || ch == 'e')
            t += ch;
        p.ValeurVar[static_cast<std::size_t>(q)][static_cast<std::size_t>(r)] = StrToReel(t);
      }
    }
    p.ModifiedP = true;
    FixeModifFichier(true);
    // New quantities: the windows list them at once (the graph's bar of
    // quantities among them), then show their values.
    NotifieMaj(MajGrandeur, 0);
    NotifieMaj(MajValeur, 0);
  }
  donnees.clear();
}
