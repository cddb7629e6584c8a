/*
 * Executes one-line text commands on the open document and turns each outcome into an answer line.
 * ExecuteMacro refuses overlapping commands, splits the line, then hands file commands to
 * LitFichier or to the merge readers and clipboard commands to FormDDE. The window calls go
 * through servicesOuverture, so the shell decides how the program comes to the front. The readers
 * report through the shared erreurLecture and lectureAbandonnee, which have to be cleared before a
 * reading and examined after it.
 */
#include "docfiles/macros.h"

#include <filesystem>

#include "computation/recalcul.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/echange.h"
#include "docfiles/formats.h"
#include "docfiles/fusion.h"
#include "docfiles/ouverture.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/tables.h"
#include "numeric/caracteres.h"
#include "numeric/etatdocument.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/instanceunique.h"
#include "numeric/options.h"

// Empty until a value table installs its copy function; GET|GRID then answers
// messageGrilleAbsente.
std::function<bool()> copieGrilleValeurs;

namespace {

namespace fs = std::filesystem;

bool enCours = false;

bool pageCouranteExiste() {
  return PageCouranteOuRien() != nullptr;
}

// Resolves links and dots even when the end of the path does not exist. If the file system reports
// an error, the name comes back unchanged and the comparison is made on the raw text.
std::string canonique(const std::string& nom) {
  std::error_code e;
  const fs::path p = fs::weakly_canonical(fs::path(nom), e);
  return e ? nom : p.string();
}

// The program is registered before the import, and the acquisition mode changes only when the
// import succeeds.
void CollerNouveauDocument() {
  EnregistreProgramme();
  servicesOuverture().ouvreFenetres();
  if (FormDDE.ImportePressePapier()) {
    FixeModeAcquisition(acqExterne);
  }
}

// Clears enCours on every way out of ExecuteMacro, early returns and exceptions included. It must
// be created after the busy test: a refused nested call would otherwise clear the flag of the
// command still running.
struct TgardeMacro {
  TgardeMacro() { enCours = true; }
  ~TgardeMacro() { enCours = false; }
};

}  // namespace

bool MacroEnCours() { return enCours; }

std::string CheminSocketService(const std::string& service) {
  // The same folder as the single-instance guard's socket.
  const std::string garde = CheminSocketInstance();
  // Without this test an empty guard path would yield a relative socket name in the working
  // directory.
  if (garde.empty() || service.empty()) return {};
  return (fs::path(garde).parent_path() / service).string();
}

std::string CheminSocketMacros() { return CheminSocketService(nomServiceMacros); }

void RazMacros() {
  copieGrilleValeurs = nullptr;
  enCours = false;
}

// A line ending in ")" is cut at that last one, so a path may hold parentheses:
// "FILE|LOAD(/d/a(1).txt)" gives "/d/a(1).txt". Otherwise the first ")" closes the argument and
// what follows it is dropped.
TmacroDecoupee DecoupeMacro(const std::string& ligne) {
  const std::size_t p1 = ligne.find('(');
  std::size_t p2 = std::string::npos;
  if (!ligne.empty() && ligne.back() == ')') p2 = ligne.size() - 1;
  else p2 = ligne.find(')');
  // The order test keeps the length p2 - p1 - 1 from wrapping: for ")(" p1 is 1 and p2 is 0, and
  // the whole line is taken as the command.
  if (p1 != std::string::npos && p2 != std::string::npos && p1 <= p2)
    return {ligne.substr(0, p1), ligne.substr(p1 + 1, p2 - p1 - 1)};
  return {ligne, {}};
}

std::string FichierMacro(const std::string& argument) {
  if (argument.empty()) return {};
  fs::path p(argument);
  const std::string ext = p.extension().string();
  for (const char* e : {".kw3", ".kxml", ".kvd", ".txt", ".csv"})
    if (egalSansCasse(ext, e)) return argument;
  // Only the part after the last dot is replaced: "/d/essai.v2" becomes "/d/essai.kw3".
  p.replace_extension(".kw3");
  std::error_code err;
  if (fs::exists(p, err)) return p.string();
  const std::string stem = p.stem().string();
  // A folder that cannot be opened gives an empty iteration through err. The stem must match
  // exactly; only the extension is compared without case.
  for (const auto& f : fs::directory_iterator(p.parent_path(), err)) {
    const fs::path& q = f.path();
    if (q.stem().string() == stem && egalSansCasse(q.extension().string(), ".kw3")) return q.string();
  }
  // Nothing was found: the ".kw3" name is returned all the same, so that the caller can quote it
  // as absent.
  return p.string();
}

void EnregistreProgramme() {
  FormDDE.donnees.decoupe(LitPressePapier());
  if (FormDDE.donnees.empty()) return;
  EnregistreAcquisition(std::string(FormDDE.donnees[0]));
}

std::string ExecuteMacro(const std::string& ligne) {
  // Tested before the guard exists, so a refusal leaves the running command's flag alone.
  if (enCours || DocumentOccupe()) return messageMacroOccupe;
  TgardeMacro garde;
  const TmacroDecoupee m = DecoupeMacro(ligne);
  // Only the command word is put in capitals; the argument keeps its case, which matters for
  // paths.
  const std::string commande = majusculeAscii(m.commande);
  auto& s = servicesOuverture();
  const bool avecFichier = commande == "FILE|LOAD" || commande == "FILE|ADD";
  // A relative path would be resolved against this process's working directory, not the client's.
  // An empty argument passes: FILE|LOAD then only brings the program to the front.
  if (avecFichier && !m.argument.empty() && !fs::path(m.argument).is_absolute())
    return messageCheminRelatif + m.argument;
  try {
    if (commande == "FILE|LOAD") {
      const std::string fichier = FichierMacro(m.argument);
      if (!fichier.empty()) {
        const bool echange = majusculeAscii(fs::path(fichier).filename().string()) == "KORVANEL.TXT";
        // With the name emptied, the path comparison below differs and the exchange file is read
        // again even when it is the open document.
        if (echange) nomFichierDocument.clear();
        std::error_code e;
        if (!fs::exists(fichier, e)) {
          s.premierPlan(true);
          return messageFichierAbsent + fichier;
        }
        // A file already open is not read again; the command just brings the program forward and
        // answers OK.
        if (canonique(fichier) != canonique(nomFichierDocument)) {
          // The save question comes first, so that a cancel is told as
          // such and not as a file refused (a video is read in place: the
          // document stays and nothing is asked).
          if (LecteurOuverture(ExtensionMaj(fichier), false) != Tlecteur::video && !s.demandeSauvegarde()) {
            s.premierPlan(true);
            return messageOuvertureAnnulee;
          }
          // verif is false because the save question has just been dealt with above; true would
          // ask it twice.
          if (!LitFichier(fichier, false)) {
            s.premierPlan(true);
            return messageFormatFichierIncorrect;
          }
        }
      }
      s.premierPlan(true);
    } else if (commande == "FILE|ADD") {
      const std::string fichier = FichierMacro(m.argument);
      std::error_code e;
      if (!fichier.empty() && !fs::exists(fichier, e)) {
        s.premierPlan(false);
        return messageFichierAbsent + fichier;
      }
      std::string refus;
      if (!fichier.empty() && !fs::is_regular_file(fichier, e)) {
        // As every other opening: only a regular file is read (a FIFO
        // would block the window, a device never end).
        refus = std::string(messageFichierNonTrouve) + " : " + fichier;
      } else if (!fichier.empty()) {
        TCurseurAttente attente;
        ajoutFichier = true;
        // Pages are numbered from 1: with 3 pages before the merge and 5 after, the loop below
        // recalculates pages 4 and 5.
        const int premiere = NbrePages + 1;
        // The reader follows the file found, not the extension asked for.
        const Tlecteur lecteur = LecteurAjout(ExtensionMaj(fichier));
        // Leftovers of an earlier reading would otherwise be reported as the result of this one.
        erreurLecture.clear();
        lectureAbandonnee = false;
        const TlecteursEtrangers& etrangers = lecteursEtrangers();
        if (lecteur == Tlecteur::kw3 || lecteur == Tlecteur::kxml) {
          // FusionneDocument returns the refusal text itself, empty on success, unlike the boolean
          // readers below.
          refus = FusionneDocument(fichier);
        } else if (etrangers.fusionLue && etrangers.fusionne && etrangers.fusionLue(lecteur)) {
          // A .csv table, a logger's or a spectrum's file: the reader of
          // "Fusionner", which matches the columns by name alike.
          if (!etrangers.fusionne(fichier)) {
            // The reader's own message wins over the general one. It moves into the answer line,
            // so erreurLecture is emptied.
            refus = erreurLecture.empty() ? std::string(messageFormatFichierIncorrect) : erreurLecture;
            erreurLecture.clear();
          }
        } else if (!FormDDE.AjouteFichierTableur(fichier)) {
          refus = erreurLecture.empty() ? std::string(messageFormatFichierIncorrect) : erreurLecture;
          erreurLecture.clear();
        }
        for (int p = premiere; p <= NbrePages; ++p)
          if (pages[static_cast<std::size_t>(p)]) RecalculP(*pages[static_cast<std::size_t>(p)]);
        ajoutFichier = false;
        // The user declined at a question of the reader: said as such.
        if (lectureAbandonnee && !refus.empty()) refus = messageAjoutRefuse;
        lectureAbandonnee = false;
        // Views are told of a change only when the merge was not refused.
        if (refus.empty()) NotifieMaj(MajFichier, 0);
      }
      s.premierPlan(false);
      if (!refus.empty()) return refus;
    } else if (commande == "CLIP|LOAD") {
      CollerNouveauDocument();
      s.premierPlan(true);
    } else if (commande == "CLIP|ADD") {
      // With no current page there is nothing to add to, so the clipboard becomes a new document.
      if (!pageCouranteExiste()) CollerNouveauDocument();
      else FormDDE.AjoutePressePapier();
      s.premierPlan(false);
    } else if (commande == "CLIP|PLUS" || commande == "CLIP|ADDCOL") {
      // The page test comes first because it protects the access to pages. Points or columns can
      // only extend a page that already has points; otherwise a new document is made.
      if (pageCouranteExiste() && pages[static_cast<std::size_t>(pageCourante)]->nmes() > 0) {
        if (commande == "CLIP|PLUS") FormDDE.AjoutePointsPressePapier();
        else FormDDE.AjouteColonnesPressePapier();
      } else {
        CollerNouveauDocument();
      }
      s.premierPlan(false);
    } else if (commande == "GET|GRID") {
      if (!copieGrilleValeurs || !copieGrilleValeurs()) return messageGrilleAbsente;
    } else if (commande == "FOCUS") {
      EnregistreProgramme();
      s.premierPlan(false);
    } else {
      return messageFonctionInconnue + ligne;
    }
  } catch (const std::exception& e) {
    // The client still gets an answer when a reader or a file system call throws, and the guard
    // has already released enCours.
    return e.what();
  }
  return reponseMacroOK;
}

namespace {
[[maybe_unused]] const bool razEnregistreMacros = EnregistreRaz(RazMacros);
}  // namespace
