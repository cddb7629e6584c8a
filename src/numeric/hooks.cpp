/*
 * Routes the core's requests to the user and the platform through one table of replaceable
 * functions, hooksCourants. At start-up the table holds headless functions, several of which write
 * to the shared journal or answer from it; hooks() lets a caller replace them one by one. The
 * services below accept an empty entry, answering false or an empty text where a result is due.
 * Help requests also depend on NomFichierAide, and RazHooks puts table, journal and that name back
 * to their starting state.
 */
#include "numeric/hooks.h"

#include "numeric/enumerations.h"
#include "numeric/etatdocument.h"

#include <filesystem>
#include <system_error>

#include "numeric/utf8.h"
#include "numeric/modules.h"

std::string NomFichierAide;

namespace {

THooksKorvanel hooksCourants;
TJournalHooks journal;

void note(TJournalHooks::Genre g, std::string texte, int contexte = 0, std::intptr_t argument = 0) {
  journal.entrees.push_back({g, std::move(texte), contexte, argument});
}

THooksKorvanel hooksSansFenetre() {
  using G = TJournalHooks::Genre;
  THooksKorvanel h;
  h.afficheErreur = [](const std::string& m, int c) { note(G::erreur, m, c); };
  h.confirmation = [](const std::string& m, int c) {
    note(G::confirmation, m, c);
    return journal.reponseConfirmation;
  };
  h.afficheAide = [](int c) { note(G::aide, std::string(), c); };
  h.afficheAideMot = [](const std::string& mot) { note(G::aideMot, mot); };
  h.afficheMessage = [](const std::string& m) { note(G::message, m); };
  h.notifieMaj = [](int code, std::intptr_t arg) { note(G::maj, std::string(), code, arg); };
  h.traiteEvenements = [] {};
  h.choisitDossier = [](const std::string&, std::string& dossier) {
    if (journal.dossierChoisi.empty()) return false;
    dossier = journal.dossierChoisi;
    return true;
  };
  h.lisPressePapier = [] { return journal.pressePapier; };
  h.ecritPressePapier = [](const std::string& t) {
    journal.pressePapier = t;
    note(G::pressePapier, t);
  };
  // A depth rather than a flag: two nested TCurseurAttente bring it to 2, and it is back at 0 only
  // when both are gone.
  h.curseurAttente = [](bool attente) { journal.niveauAttente += attente ? 1 : -1; };
  h.appuieTouche = [](int) { ++journal.touchesAppuyees; };
  return h;
}

// Objects of one source file are constructed in the order of their definitions, so this one must
// stay below hooksCourants, which its constructor assigns.
struct Initialisation {
  Initialisation() { hooksCourants = hooksSansFenetre(); }
} initialisation;

}  // namespace

THooksKorvanel& hooks() { return hooksCourants; }
TJournalHooks& journalHooks() { return journal; }

std::size_t TJournalHooks::compte(Genre g) const {
  std::size_t n = 0;
  for (const auto& e : entrees)
    if (e.genre == g) ++n;
  return n;
}

std::string TJournalHooks::dernier(Genre g) const {
  for (auto it = entrees.rbegin(); it != entrees.rend(); ++it)
    if (it->genre == g) return it->texte;
  return {};
}

// The table is assigned in place, so references from hooks() stay valid, but the functions
// installed by the shell or a test are gone.
void RazHooks() {
  hooksCourants = hooksSansFenetre();
  journal = TJournalHooks{};
  NomFichierAide.clear();
}

void AfficheErreur(const std::string& message, int contexteAide) {
  if (contexteAide < 0) contexteAide = 0;
  if (hooksCourants.afficheErreur) hooksCourants.afficheErreur(message, contexteAide);
}

bool Confirmation(const std::string& message, int contexteAide) {
  if (contexteAide < 0) contexteAide = 0;
  return hooksCourants.confirmation ? hooksCourants.confirmation(message, contexteAide) : false;
}

bool ConfirmationFmt(const std::string& format, const std::vector<std::string>& arguments) {
  return Confirmation(FormateMessage(format, arguments), 0);
}

void AfficheAide(int contexteAide) {
  if (NomFichierAide.empty()) {
    if (hooksCourants.afficheMessage) hooksCourants.afficheMessage(messageAideAbsente);
    return;
  }
  if (contexteAide < 0) contexteAide = 0;
  if (hooksCourants.afficheAide) hooksCourants.afficheAide(contexteAide);
}

bool AideDisponible() { return !NomFichierAide.empty(); }

void AfficheAideMot(const std::string& motCle) {
  if (NomFichierAide.empty()) {
    if (hooksCourants.afficheMessage) hooksCourants.afficheMessage(messageAideAbsente);
    return;
  }
  if (hooksCourants.afficheAideMot) hooksCourants.afficheAideMot(motCle);
}

// The revision advances before the hook runs, so a window that reads it while being notified gets
// the new one; it advances even with no hook installed.
void NotifieMaj(int codeMaj, std::intptr_t argument) {
  // A change of the document, wherever it is told: its revision advances.
  if ((codesMajChangement & bitMaj(codeMaj)) != 0) AvanceRevision();
  if (hooksCourants.notifieMaj) hooksCourants.notifieMaj(codeMaj, argument);
}

void TraiteEvenements() {
  if (hooksCourants.traiteEvenements) hooksCourants.traiteEvenements();
}

bool ChoisitDossier(const std::string& titre, std::string& dossier) {
  return hooksCourants.choisitDossier ? hooksCourants.choisitDossier(titre, dossier) : false;
}

std::string LitPressePapier() {
  return hooksCourants.lisPressePapier ? hooksCourants.lisPressePapier() : std::string();
}

void EcritPressePapier(const std::string& texte) {
  if (hooksCourants.ecritPressePapier) hooksCourants.ecritPressePapier(texte);
}

void AppuieTouche(int touche) {
  if (hooksCourants.appuieTouche) hooksCourants.appuieTouche(touche);
}

TCurseurAttente::TCurseurAttente() {
  if (hooksCourants.curseurAttente) hooksCourants.curseurAttente(true);
}

TCurseurAttente::~TCurseurAttente() {
  if (hooksCourants.curseurAttente) hooksCourants.curseurAttente(false);
}

// Copies plain text and replaces each directive by the next argument, padded to its width. With
// the argument "ab", "%5s" gives three blanks then ab, and "%-5s" gives ab then three blanks.
std::string FormateMessage(const std::string& format, const std::vector<std::string>& arguments) {
  std::string r;
  std::size_t suivant = 0;
  std::size_t i = 0;
  const std::size_t n = format.size();
  while (i < n) {
    char c = format[i];
    if (c != '%') {
      r += c;
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    if (j < n && format[j] == '%') {
      r += '%';
      i = j + 1;
      continue;
    }
    bool gauche = false;
    if (j < n && format[j] == '-') {
      gauche = true;
      ++j;
    }
    std::size_t largeur = 0;
    // Reading stops once the width reaches 1000, so it can't exceed 9999 and a long run of digits
    // can't overflow. In "%12345d" it stops at the 5, and the text is kept as written.
    while (j < n && format[j] >= '0' && format[j] <= '9' && largeur < 1000) {
      largeur = largeur * 10 + static_cast<std::size_t>(format[j] - '0');
      ++j;
    }
    if (j < n && (format[j] == 's' || format[j] == 'S' || format[j] == 'd' || format[j] == 'D' ||
                  format[j] == 'u' || format[j] == 'U' || format[j] == 'x' || format[j] == 'X')) {
      std::string valeur = suivant < arguments.size() ? arguments[suivant] : std::string();
      ++suivant;
      // Characters, not bytes: an é takes two bytes in UTF-8 but fills one place.
      std::size_t l = utf8::longueur(valeur);
      std::string blancs = l < largeur ? std::string(largeur - l, ' ') : std::string();
      r += gauche ? valeur + blancs : blancs + valeur;
      i = j + 1;
    } else {
      // Not a directive this routine knows: kept as written.
      r.append(format, i, j - i);
      // j is at least i + 1, so the loop moves on; the character at j is read afresh, and in
      // "%5%d" the %d still takes its argument.
      i = j;
    }
  }
  return r;
}

// Part of the core's one reset (numeric/modules.h).
namespace {
[[maybe_unused]] const bool razEnregistreHooks = EnregistreRaz(RazHooks);
}  // namespace

void ChoisitFichierAide(const std::string& chemin) {
  std::error_code erreur;
  // With the error_code overload a path that can't be examined gives false instead of an
  // exception, and the name becomes empty.
  NomFichierAide = std::filesystem::is_regular_file(chemin, erreur) ? chemin : std::string();
}
