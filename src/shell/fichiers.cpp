#include "shell/fichiers.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>
#include <filesystem>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "computation/recalcul.h"
#include "docfiles/configfenetres.h"
#include "docfiles/echange.h"
#include "docfiles/etatfichier.h"
#include "docfiles/exporttableau.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/fusion.h"
#include "docfiles/litkvd.h"
#include "docfiles/litkw3.h"
#include "docfiles/ouverture.h"
#include "docfiles/sauvegardedoc.h"
#include "docfiles/xmldoc.h"
#include "document/page.h"
#include "document/tables.h"
#include "editing/fichierlie.h"
#include "editing/moteur.h"
#include "exports/exportpython.h"
#include "import/ouverture.h"
#include "numeric/caracteres.h"
#include "numeric/dossiers.h"
#include "numeric/enumerations.h"
#include "numeric/etatdocument.h"
#include "numeric/fichiertexte.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "shell/reglages.h"

int NbreGrandeursSauvees = 0;
std::uint64_t DocumentSauve = 0;

namespace {

namespace fs = std::filesystem;

bool fichierExiste(const std::string& nom) {
  struct stat st {};
  return !nom.empty() && ::stat(nom.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string nomSansDossier(const std::string& nom) { return nom.substr(nom.find_last_of('/') + 1); }


// The program's settings kept while a file command runs (an opening reads
// them again before the file, a reader may set an option of the file's):
// unless the file was taken, they come back as they were, so that a refused
// file changes neither them nor, through them, the open document.
class TreglagesGardes {
public:
  TreglagesGardes() : image_(ImageReglages()) {}
  ~TreglagesGardes() {
    try {
      remet();
    } catch (...) {
      // The settings in force stay: nothing better can be done here.
    }
  }
  TreglagesGardes(const TreglagesGardes&) = delete;
  TreglagesGardes& operator=(const TreglagesGardes&) = delete;
  // The file was taken: its settings stay.
  void pris() { fait_ = true; }
  // The file was refused: the settings come back now.
  void remet() {
    if (fait_) return;
    fait_ = true;
    RemetReglages(image_);
  }

private:
  std::string image_;
  bool fait_ = false;
};

}  // namespace

std::string NomAvecExtension(const std::string& nom) {
  if (nom.empty() || !ExtensionMaj(nom).empty()) return nom;
  const fs::path p(nom);
  const std::string base = p.filename().string();
  std::error_code ec;
  const fs::path dossier = p.has_parent_path() ? p.parent_path() : fs::path(".");
  for (fs::directory_iterator it(dossier, ec), fin; !ec && it != fin; it.increment(ec)) {
    const std::string n = it->path().filename().string();
    if (n.size() == base.size() + 4 && n.compare(0, base.size(), base) == 0 &&
        egalSansCasse(n.substr(base.size()), ".kw3") && it->is_regular_file(ec))
      return (p.has_parent_path() ? (p.parent_path() / n).string() : n);
  }
  return nom + ".kw3";
}

std::string NomSelonFiltre(const std::string& nom, int filtre) {
  const auto& filtres = FiltresSauvegarde();
  const int k = std::clamp(filtre, 1, static_cast<int>(filtres.size())) - 1;
  const std::string voulue = "." + std::string(filtres[static_cast<std::size_t>(k)].motifs.front());
  const std::string e = ExtensionMaj(nom);
  if (egalSansCasse(e, voulue)) return nom;
  return (e.empty() ? nom : nom.substr(0, nom.size() - e.size())) + voulue;
}

int FiltreSelonExtension(const std::string& nom) {
  const std::string e = ExtensionMaj(nom);
  const auto& filtres = FiltresSauvegarde();
  for (std::size_t k = 0; k < filtres.size() && !e.empty(); ++k)
    if (egalSansCasse(e, "." + std::string(filtres[k].motifs.front()))) return static_cast<int>(k) + 1;
  return 0;
}

bool TinterfaceFichiers::chargeSon(const std::string&) {
  AfficheErreur(messageFormatIncorrect);
  return false;
}

bool TinterfaceFichiers::ouvreImage(const std::string&) {
  AfficheErreur(messageFormatIncorrect);
  return false;
}

void TinterfaceFichiers::avertitSauvegardeAuto(const std::string& message, bool erreur) {
  if (erreur) AfficheErreur(message);
  else if (hooks().afficheMessage) hooks().afficheMessage(message);
}

bool TinterfaceFichiers::chargeVideo(const std::string&) {
  AfficheErreur(messageFormatIncorrect);
  return false;
}

bool LecteurDisponible(Tlecteur l) {
  return l == Tlecteur::kw3 || l == Tlecteur::kvd || l == Tlecteur::kxml || l == Tlecteur::tableur ||
         LecteurImport(l);
}

void VerifRepertoireTemporaire(bool& aFaire) {
  if (!aFaire || RepertoireModifiable(RepertoireTemp)) return;
  if (!Confirmation("Répertoire temporaire inaccessible. Le changer ?")) return;
  std::string dossier = RepertoireTemp;
  if (ChoisitRepertoire(dossier) && RepertoireModifiable(dossier)) {
    RepertoireTemp = dossier;
    AjouteBackSlash(RepertoireTemp);
    FixeNomsFichiersTemporaires();
  }
  aFaire = false;
}

std::string FichierLigneCommande(const std::vector<std::string>& parametres) {
  std::string t;
  for (const std::string& p : parametres) {
    if (p.empty() || EstSwitch(p)) continue;
    if (!t.empty()) t += ' ';
    t += p;
  }
  if (t == "~avikor~.kw3") t = NomVirtualStore(t);
  return t;
}

// ---- Commands -------------------------------------------------------------------------------

std::string TitreFenetrePrincipale(const std::string& caption, bool modifie) {
  return modifie ? caption + " *" : caption;
}

std::string TcommandesFichier::Caption() const {
  if (nomFichierDocument.empty()) return pageCourante > 0 ? titreDocument : titreFenetre;
  return std::string(titreDocument) + " [" + nomFichierDocument + "]";
}

bool TcommandesFichier::NouveauDocument() {
  if (!DocumentLibre()) return false;
  ui_.titre(titreFenetre);
  ui_.nouveauDocumentFenetres();
  RazDocument();
  FermeFenetresAnalyse();
  ui_.documentRemplace();
  nomFichierDocument.clear();
  FixeModifFichier(false);
  TraiteEvenements();
  return true;
}

bool TcommandesFichier::VerifSauve(bool vide) {
  // Every way to another document (and quitting) asks here first: refused
  // under a computation before any question.
  if (!DocumentLibre()) return false;
  if (pageCourante > 0 && ModifFichier) {
    const std::string question =
        std::string("Sauvegarde des ") +
        (nomFichierDocument.empty() ? std::string("données")
                                    : "modifications de " + nomSansDossier(nomFichierDocument));
    switch (ui_.questionSauvegarde(question)) {
      case TreponseSauve::annuler:
        return false;
      case TreponseSauve::oui: {
        const bool ecrit = nomFichierDocument.empty() ? FileSaveAsItemClick() : FileSaveItemClick();
        if (!ecrit) return false;
        break;
      }
      case TreponseSauve::non:
        break;
    }
  }
  return !vide || NouveauDocument();
}

bool TcommandesFichier::EmpreinteDe(const std::string& nom, TempreinteFichier& e) {
  struct stat st {};
  if (nom.empty() || ::stat(nom.c_str(), &st) != 0) return false;
  e.nom = nom;
  e.peripherique = st.st_dev;
  e.inode = st.st_ino;
  e.taille = st.st_size;
  e.secondes = st.st_mtim.tv_sec;
  e.nanosecondes = st.st_mtim.tv_nsec;
  e.changeSecondes = st.st_ctim.tv_sec;
  e.changeNanosecondes = st.st_ctim.tv_nsec;
  return true;
}

bool TcommandesFichier::ecritDocument(const std::string& nom, bool xml) {
  // Another program (another copy, another user) wrote the file since it
  // was read or saved here: replacing it loses that save, so the user says.
  if (TempreinteFichier actuelle; !empreinte_.nom.empty() && nom == empreinte_.nom && EmpreinteDe(nom, actuelle) &&
                                  !(actuelle == empreinte_) &&
                                  !Confirmation(nomSansDossier(nom) + messageModifieAilleurs))
    return false;
  try {
    if (xml) {
      EcritDocumentXML(nom);
    } else {
      std::string erreur;
      if (!EcritDocumentKw3(nom, erreur)) {
        AfficheErreur(erreur.empty() ? messageErreurEcriture : erreur);
        return false;  // the flag stays: nothing was saved
      }
    }
  } catch (const std::exception& e) {
    AfficheErreur(*e.what() ? e.what() : messageErreurEcriture);
    return false;
  }
  nomFichierDocument = nom;
  if (!EmpreinteDe(nom, empreinte_)) empreinte_ = {};
  FixeModifFichier(false);
  mru.AjouteMru(nom);
  ui_.majMenuMru();
  ui_.titre(Caption());
  return true;
}

bool TcommandesFichier::FileSaveItemClick() {
  const Toccupe garde(occupe_);
  if (pageCourante <= 0 || !DocumentLibre()) return false;
  // An example opened from the Help menu is saved as a new document would be.
  if (nomFichierDocument.empty() || EstExemple(nomFichierDocument)) return FileSaveAsItemClick();
  const bool xml = ExtensionMaj(nomFichierDocument) == ".KXML";
  const std::string nom = xml ? nomFichierDocument : NomDocumentKw3(nomFichierDocument);
  // A document read from a table goes beside it under the table's name:
  // a document found there is another's, replaced only when the user says
  // so; otherwise another name is asked for.
  if (nom != nomFichierDocument && fichierExiste(nom) && !Confirmation(nomSansDossier(nom) + messageRemplacer))
    return FileSaveAsItemClick();
  return ecritDocument(nom, xml);
}

bool TcommandesFichier::FileSaveAsItemClick() {
  if (pageCourante <= 0 || !DocumentLibre()) return false;
  std::string nom = nomFichierDocument;
  // The dialog opens on the document's own type (a new one: Korvanel). A
  // document opened from a table (or any other file) is proposed as a
  // Korvanel document under the file's base name: Enter never writes the
  // table over with one page and no fit.
  int filtre = FiltreSelonExtension(nomFichierDocument);
  if (filtre != 1 && filtre != 4) {
    filtre = 1;
    if (!nom.empty()) nom = NomSelonFiltre(nom, filtre);
  }
  // An example is proposed in the user's documents folder, under its name.
  if (EstExemple(nom)) nom = JoinChemin(RepertoireData, nomSansDossier(nom));
  if (!ui_.choisitNomSauvegarde(nom, filtre) || nom.empty()) return false;
  return SauveSous(nom, filtre);
}

bool TcommandesFichier::SauveSous(const std::string& choisi, int filtre) {
  const Toccupe garde(occupe_);
  if (pageCourante <= 0 || choisi.empty() || !DocumentLibre()) return false;
  // A typed extension of a format the dialog offers decides; otherwise the
  // filter does and gives its extension.
  if (const int f = FiltreSelonExtension(choisi); f > 0) filtre = f;
  if (filtre < 1 || filtre > 5) filtre = 1;
  const std::string nom = NomSelonFiltre(choisi, filtre);
  // The dialog asked about the name it was given, not about this one.
  if (nom != choisi && fichierExiste(nom) &&
      !Confirmation(nomSansDossier(nom) + messageRemplacer))
    return false;
  if (EstExemple(nom)) {
    AfficheErreur(messageExempleProtege);
    return false;
  }
  filtreSauvegarde = filtre;
  switch (filtre) {
    case 2:
    case 3: {
      // A table of the current page: the document keeps its name and flag.
      try {
        return ExporteFichierTableur(nom);
      } catch (const std::exception& e) {
        AfficheErreur(*e.what() ? e.what() : messageErreurEcriture);
        return false;
      }
    }
    case 5: {
      // The current page as a Python module: the document keeps its name and flag.
      std::string erreur;
      if (ExportePython(nom, erreur)) return true;
      AfficheErreur(erreur);
      return false;
    }
    default:
      break;
  }
  // The document, as text (.kw3) or XML (.kxml), takes the name written.
  return ecritDocument(nom, filtre == 4);
}

bool TcommandesFichier::litProtege(const std::string& nom, Tlecteur lecteur, bool isPasco) {
  // The open document, its sheet and its windows' settings included, is
  // kept aside before anything of it is emptied: a refused file brings it
  // back whole.
  return OuvreDocumentProtege([&] {
    ResetConfig();
    // The windows that show the document exist before it is read: each
    // reads its own settings from the file.
    servicesOuverture().ouvreFenetres();
    ui_.nouveauDocumentFenetres();
    erreurCompileAffichee = false;
    if (LecteurImport(lecteur)) return OuvreFichierImport(nom, isPasco);
    switch (lecteur) {
      case Tlecteur::kw3: return LitDocumentKw3(nom);
      case Tlecteur::kxml: return LitDocumentXML(nom);
      case Tlecteur::kvd: return LitDocumentDOS(nom);
      case Tlecteur::tableur: {
        const bool r = FormDDE.ImporteFichierTableur(nom);
        if (!r && erreurLecture.empty()) erreurLecture = messageFormatIncorrect;
        return r;
      }
      default: return false;
    }
  });
}

bool TcommandesFichier::LitFichier(const std::string& demande, bool verif, bool isPasco) {
  const Toccupe garde(occupe_);
  const std::string nom = NomAvecExtension(demande);
  if (!fichierExiste(nom)) {
    // The open document stays as it is, name included.
    mru.SupprimeMru(nom);
    ui_.majMenuMru();
    AfficheErreur(std::string(messageFichierNonTrouve) + " : " + nom);
    return false;
  }
  TreglagesGardes reglagesGardes;
  if (LecteurOuverture(ExtensionMaj(nom), isPasco) == Tlecteur::video) {
    // The video window reads the file in place; the document stays as it is.
    if (!ui_.chargeVideo(nom)) return false;
    reglagesGardes.pris();
    ui_.montreVideo();
    return true;
  }
  bool ok = false;
  try {
    if (verif && !VerifSauve(false)) return false;
    const Tlecteur lecteur = LecteurOuverture(ExtensionMaj(nom), isPasco);
    if (lecteur == Tlecteur::image) {
      if (!ui_.ouvreImage(nom)) return false;
      reglagesGardes.pris();
      return true;
    }
    erreurLecture.clear();
    lectureAbandonnee = false;
    if (lecteur == Tlecteur::son) {
      servicesOuverture().ouvreFenetres();
      erreurCompileAffichee = false;
      // The sound is read first: a file that is not a sound leaves the
      // document and the settings as they were. The sound window then
      // starts from an empty document with the settings of the options,
      // which exists once the extract is sent (at once for a short sound).
      if (!DocumentLibre() || !ui_.chargeSon(nom)) return false;
      reglagesGardes.pris();
      ResetConfig();
      NouveauDocument();
      FixeModeAcquisition(acqSon);
      ui_.montreSon();
      if (pageCourante > 0) {
        FinOuvertureFichier(true, nom);
        FixeModifFichier(true);  // a sound document has no file yet
      }
      return true;
    }
    TCurseurAttente attente;
    // The formats' table gives the reader: the foreign ones (.csv tables,
    // workbooks, instrument and logger files, spectra, oscilloscope files)
    // are in import/; other text tables (.txt and unknown extensions) go to
    // the table import.
    if (!LecteurDisponible(lecteur)) {
      erreurLecture = messageFormatIncorrect;
    } else {
      ok = litProtege(nom, lecteur, isPasco);
      if (ok) {
        nomFichierDocument = nom;
        // A document keeps the origin it was saved with (a video document
        // offers its video window again); a table comes from a file.
        if (lecteur == Tlecteur::tableur) FixeModeAcquisition(acqFichier);
      }
    }
  } catch (const std::exception& e) {
    ok = false;
    erreurLecture = *e.what() ? e.what() : messageErreurLectureFichier;
  } catch (...) {
    ok = false;
    erreurLecture = messageErreurLectureFichier;
  }
  if (!ok && erreurLecture.empty() && !lectureAbandonnee) erreurLecture = messageErreurLectureFichier;
  if (ok) reglagesGardes.pris();
  else reglagesGardes.remet();
  FinOuvertureFichier(ok, nom);
  return ok;
}

void TcommandesFichier::FinOuvertureFichier(bool lectureOK, const std::string& nomLu) {
  lectureFichier = false;
  ajoutFichier = false;
  if (lectureOK) {
    ui_.documentRemplace();
    if (!EmpreinteDe(nomFichierDocument, empreinte_)) empreinte_ = {};
    FixeModifFichier(false);
    bool actif = false;
    for (int p = 1; p <= NbrePages; ++p)
      if (pages[p] && pages[p]->Active) actif = true;
    if (!actif && NbrePages > 0 && pages[1]) pages[1]->Active = true;
    mru.AjouteMru(nomFichierDocument);
    for (int p = 1; p <= NbrePages; ++p)
      if (pages[p]) pages[p]->NbrePointsSauves = pages[p]->nmes();
    pageCourante = NbrePages > 0 ? 1 : 0;
  } else {
    // A reading the user gave up leaves the file among the recent ones.
    if (!lectureAbandonnee) mru.SupprimeMru(nomLu.empty() ? nomFichierDocument : nomLu);
    if (!erreurLecture.empty()) AfficheErreur(erreurLecture);
    erreurLecture.clear();
    if (pageCourante > NbrePages) pageCourante = NbrePages;
    if (pageCourante == 0 && NbrePages > 0) pageCourante = 1;
  }
  ui_.titre(lectureOK || !nomFichierDocument.empty() ? Caption() : titreDocument);
  ui_.majMenuMru();
  // The compile that code 3 starts adds no quantity of the user's: a
  // document just read is not auto-saved for its calculations.
  NbreGrandeursSauvees = std::numeric_limits<int>::max();
  DocumentSauve = DocumentsVides();
  ui_.envoieMaj(3);
  NbreGrandeursSauvees = NbreGrandeurs;
  DocumentSauve = DocumentsVides();
  ui_.majMenus();
  ui_.finOuvertureFenetres(lectureOK, erreurCompileAffichee || NbreVariab < 2);
}

bool TcommandesFichier::AjouteFichier(const std::string& demande) {
  const std::string nom = NomAvecExtension(demande);
  const Tlecteur lecteur = LecteurAjout(ExtensionMaj(nom));
  if (lecteur == Tlecteur::lab) {
    AfficheErreur(messageFusionLab);
    return false;
  }
  if (!fichierExiste(nom)) {
    AfficheErreur(std::string(messageFichierNonTrouve) + " : " + nom);
    return false;
  }
  // A document, text or XML, is appended by AjouteDocument.
  const bool document = lecteur == Tlecteur::kw3 || lecteur == Tlecteur::kxml;
  const bool etranger = LecteurFusionImport(lecteur);
  if (!document && lecteur != Tlecteur::tableur && !etranger) {
    AfficheErreur(messageFormatIncorrect);
    return false;
  }
  // A full document takes no page of any file: the merge is refused before
  // the file is read, with the document's own message.
  if (NbrePages >= MaxPages) {
    AfficheErreur(messagePagesIgnorees);
    return false;
  }
  const int premiere = pageCourante + 1;
  const int avant = NbrePages;
  TreglagesGardes reglagesGardes;
  if (etranger) {
    if (!FusionneFichierImport(nom) && !erreurLecture.empty()) {
      AfficheErreur(erreurLecture);
      erreurLecture.clear();
    }
  } else if (document)
    AjouteDocument(nom);
  else if (!FormDDE.AjouteFichierTableur(nom) && !erreurLecture.empty()) {
    AfficheErreur(erreurLecture);
    erreurLecture.clear();
  }
  if (NbrePages > avant) reglagesGardes.pris();
  else reglagesGardes.remet();
  for (int p = premiere; p <= NbrePages; ++p)
    if (pages[p]) RecalculP(*pages[p]);
  return NbrePages > avant;
}

void TcommandesFichier::AjouteFichiers(const std::vector<std::string>& noms) {
  const Toccupe garde(occupe_);
  if (noms.empty() || !DocumentLibre()) return;
  ajoutFichier = true;
  bool ajoute = false;
  const TgardeRevision revision;
  {
    TCurseurAttente attente;
    for (const std::string& n : noms) {
      const bool plein = NbrePages >= MaxPages;
      ajoute = AjouteFichier(n) || ajoute;
      if (plein) break;  // the document is full: told once, the other files not tried
    }
  }
  ajoutFichier = false;
  ui_.envoieMaj(MajFichier);
  // Every window told of the pages added, as for a page added one by one
  // (a document merged brings several): a fitted model fits them.
  if (ajoute) ui_.envoieMaj(MajAjoutPage);
  // A refused file leaves the document as it was, its flag too (whatever a
  // reader or the refresh set on the way); a merge marked it.
  if (!ajoute) revision.remet();
  ui_.majMenus();
}

void TcommandesFichier::ImporteTraitements(const std::string& nom) {
  const Toccupe garde(occupe_);
  if (!DocumentLibre()) return;
  if (pageCourante > 0) {
    // A refused file changes neither the document nor its flag (whatever
    // the reading set on the way).
    const TgardeRevision revision;
    if (!ImporteCalculs(nom)) revision.remet();
    ui_.majMenus();
    return;
  }
  if (!fichierExiste(nom)) {
    AfficheErreur(std::string(messageFichierNonTrouve) + " : " + nom);
    return;
  }
  const bool ok = OuvreDocumentKw3(nom);
  if (ok) nomFichierDocument = nom;
  FinOuvertureFichier(ok, nom);
}

void TcommandesFichier::MruItemClick(int k) {
  if (k < 0 || k >= static_cast<int>(mru.entrees.size()) || mru.entrees[k].empty()) return;
  const std::string entree = mru.entrees[k];
  if (fichierExiste(entree)) {
    LitFichier(entree, true, false);
    return;
  }
  // The file named, not the menu item (which carries its "&N " accelerator).
  AfficheErreur(entree + messageNExistePlus);
  mru.SupprimeMru(entree);
  ui_.majMenuMru();
}

void TcommandesFichier::OuvreFichierDemande(const std::string& nom) {
  if (nom.empty()) return;
  if (MemeFichier(NomAvecExtension(nom), nomFichierDocument)) return;
  LitFichier(nom, true, false);
}

void TcommandesFichier::SauveEtatCourant() {
  // A write still running first: the file then holds the document as it is.
  SuitSauvegardeAuto(true);
  if (LanceSauvegardeAuto()) SuitSauvegardeAuto(true);
}

namespace {
long long maintenantMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

bool TcommandesFichier::LanceSauvegardeAuto() {
  if (pageCourante == 0 || lectureFichier || !reglages.SauvegardeActive) return false;
  if (nomFichierAutoSauvegarde.empty()) return false;
  // One write at a time: the changes wait for the next copy.
  SuitSauvegardeAuto(false);
  const long long debut = maintenantMs();
  if (ecritureAuto_.enCours()) {
    plan_.change(debut, true);
    return false;
  }
  std::shared_ptr<const TinstantaneKw3> copie;
  try {
    copie = std::make_shared<const TinstantaneKw3>(InstantaneDocumentKw3());
  } catch (const std::exception&) {
    return false;
  }
  comptesCopie_.grandeurs = NbreGrandeurs;
  comptesCopie_.documents = DocumentsVides();
  comptesCopie_.points.clear();
  for (int p = 1; p <= NbrePages; ++p)
    if (pages[p]) comptesCopie_.points.emplace_back(pages[p]->Identifiant, pages[p]->nmes());
  plan_.copiePrise(debut, maintenantMs() - debut);
  ecritureAuto_.lance(std::move(copie), nomFichierAutoSauvegarde);
  return true;
}

void TcommandesFichier::ChangementDocument(bool urgent) { plan_.change(maintenantMs(), urgent); }

long long TcommandesFichier::TicSauvegardeAuto(bool occupe) {
  SuitSauvegardeAuto(false);
  // A document as its file holds it needs no recovery.
  const TdecisionSauvegarde d = plan_.examine(maintenantMs(), occupe, ecritureAuto_.enCours(), ModifFichier);
  if (d.copier && !LanceSauvegardeAuto()) plan_.copiePrise(maintenantMs(), 0);
  // The end of a write is looked for while it runs.
  if (ecritureAuto_.enCours())
    return d.attente < 0 ? TplanSauvegardeAuto::attenteEcriture : std::min(d.attente, TplanSauvegardeAuto::attenteEcriture);
  return d.copier ? -1 : d.attente;
}

void TcommandesFichier::SuitSauvegardeAuto(bool attendre) {
  const std::optional<TecritureDifferee::Tresultat> r = attendre ? ecritureAuto_.attends() : ecritureAuto_.resultat();
  if (!r) return;
  plan_.ecritureFinie(maintenantMs(), r->ok);
  if (!r->ok) {
    // The saved counts keep their former values. The user is told once:
    // the recovery no longer holds the last changes (a full disk, a size
    // limit...).
    if (!sauvegardeAutoEnEchec_) {
      sauvegardeAutoEnEchec_ = true;
      const std::string pourquoi = r->raison != 0 ? RaisonErreurEcriture(r->raison) : "erreur d'écriture";
      ui_.avertitSauvegardeAuto(std::string(messageSauvegardeAutoImpossible) + " (" + pourquoi + ") : " +
                                    nomFichierAutoSauvegarde + "\n" + messageSauvegardeAutoPerdue,
                                true);
    }
    return;
  }
  NbreGrandeursSauvees = comptesCopie_.grandeurs;
  DocumentSauve = comptesCopie_.documents;
  for (const auto& [identite, points] : comptesCopie_.points)
    for (int p = 1; p <= NbrePages; ++p)
      if (pages[p] && pages[p]->Identifiant == identite) pages[p]->NbrePointsSauves = points;
  if (sauvegardeAutoEnEchec_) {
    sauvegardeAutoEnEchec_ = false;
    ui_.avertitSauvegardeAuto(messageSauvegardeAutoRetablie + nomFichierAutoSauvegarde, false);
  }
}

void TcommandesFichier::SauveSiGrandeursAjoutees() {
  if (NbreGrandeursSauvees < NbreGrandeurs || DocumentSauve != DocumentsVides()) LanceSauvegardeAuto();
}

std::string FichierGroupe(bool ecriture) {
  if (RepertoireGroupe.empty()) return NomFichierGroupe();
  // The group document's own name first, whatever the folder's order.
  const std::string exact = NomFichierGroupe();
  struct stat st {};
  if (::lstat(exact.c_str(), &st) == 0) return exact;
  // Written on another system in another case: the user's own file. A link
  // is never followed: it is named, so that the command refuses it. Another
  // user's file is never taken silently: "Recevoir" names it and refuses
  // it, "Envoyer" writes the group document's own name beside it.
  std::string refuse;
  std::error_code ec;
  for (fs::directory_iterator it(RepertoireGroupe, ec), fin; !ec && it != fin; it.increment(ec)) {
    if (!egalSansCasse(it->path().filename().string(), "Korvanel.KW3")) continue;
    const std::string nom = it->path().string();
    if (::lstat(nom.c_str(), &st) != 0) continue;
    if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) return nom;
    if (refuse.empty() && (!ecriture || !S_ISREG(st.st_mode))) refuse = nom;
  }
  return refuse.empty() ? exact : refuse;
}

bool EntreeGroupeSure(const std::string& nom, bool ecriture) {
  struct stat st {};
  if (::lstat(nom.c_str(), &st) != 0) return errno == ENOENT;
  if (!S_ISREG(st.st_mode)) return false;
  if (st.st_uid == ::geteuid()) return true;
  // Another user's file (the teacher's) is read under the group document's
  // own name alone, and never written.
  return !ecriture && nom == NomFichierGroupe();
}

bool TcommandesFichier::Envoyer() {
  if (pageCourante <= 0 || RepertoireGroupe.empty()) return false;
  const std::string nom = FichierGroupe(true);
  if (!EntreeGroupeSure(nom, true)) {
    AfficheErreur(messageGroupeRefuse + nom);
    return false;
  }
  // Written beside the target then renamed over it: a reader in the class
  // never sees half a document.
  std::string erreur;
  try {
    if (EcritDocumentKw3(nom, erreur, true)) return true;
  } catch (const std::exception& e) {
    erreur = e.what();
  }
  AfficheErreur(erreur.empty() ? messageErreurEcriture : erreur);
  return false;
}

bool TcommandesFichier::Recevoir() {
  if (RepertoireGroupe.empty()) return false;
  const std::string nom = FichierGroupe();
  if (!EntreeGroupeSure(nom, false)) {
    AfficheErreur(messageGroupeRefuse + nom);
    return false;
  }
  return LitFichier(nom, true);
}

void TcommandesFichier::Recupere() {
  const Toccupe garde(occupe_);
  // This copy's own auto-save whole before it is read.
  SuitSauvegardeAuto(true);
  // The changes of the open document are not lost unasked, and a missing or
  // refused auto-save leaves it as it was.
  if (!VerifSauve(false)) return;
  TreglagesGardes reglagesGardes;
  erreurLecture.clear();
  bool ok = false;
  // The auto-saves of stopped copies (every one offered, the most recent
  // first, when there are several), else this copy's own.
  const std::vector<std::string> orphelines = AutoSauvegardesOrphelines();
  std::string autoSauvegarde = orphelines.empty() ? nomFichierAutoSauvegarde : orphelines.front();
  if (orphelines.size() > 1) {
    autoSauvegarde.clear();
    for (const std::string& o : orphelines)
      if (Confirmation(messageRecupererSauvegarde + DateAutoSauvegarde(o) + " ?")) {
        autoSauvegarde = o;
        break;
      }
    if (autoSauvegarde.empty()) return;
  }
  if (!fichierExiste(autoSauvegarde))
    erreurLecture = std::string(messageFichierNonTrouve) + " : " + autoSauvegarde;
  else {
    TCurseurAttente attente;
    ok = litProtege(autoSauvegarde, Tlecteur::kw3, false);
  }
  if (ok) nomFichierDocument = autoSauvegarde;
  else if (erreurLecture.empty()) erreurLecture = messageErreurLectureFichier;
  if (ok && autoSauvegarde != nomFichierAutoSauvegarde) NoteAutoSauvegardeRecuperee(autoSauvegarde);
  if (ok) reglagesGardes.pris();
  else reglagesGardes.remet();
  FinOuvertureFichier(ok, autoSauvegarde);
  if (!ok) return;
  nomFichierDocument.clear();
  FixeModifFichier(true);
  ui_.titre(Caption());
}

namespace {
void RazFichiersShell() {
  erreurCompileAffichee = false;
  NbreGrandeursSauvees = 0;
  DocumentSauve = 0;
}
[[maybe_unused]] const bool razEnregistreFichiers = EnregistreRaz(RazFichiersShell);
}  // namespace
