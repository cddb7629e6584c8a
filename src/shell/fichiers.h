// The File commands of the main window: opening a file as the document
// (reader chosen by extension), the end of every opening, the save question,
// saving, Save As, merging, importing calculations, the recently-used list,
// the command line and the state auto-save. The window supplies the dialogs
// and the windows' side through TinterfaceFichiers; the rest is here.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "computation/feuille.h"
#include "docfiles/formats.h"
#include "shell/mru.h"
#include "shell/sauvegardeauto.h"

// The readers by extension are those of the formats' table
// (docfiles/formats.h). True when this build reads the kind: the
// document readers, the text-table import and the foreign readers (the
// others answer "Format fichier incorrect" until their windows come).
bool LecteurDisponible(Tlecteur l);

// A name without an extension: the file nom + ".kw3" with the extension in
// any case when one exists in the folder, else nom + ".kw3". Other names
// as given.
std::string NomAvecExtension(const std::string& nom);

// Answers of the save question.
enum class TreponseSauve { oui, non, annuler };

// The window's side of the file commands.
class TinterfaceFichiers {
public:
  virtual ~TinterfaceFichiers() = default;
  // Yes / No / Cancel box.
  virtual TreponseSauve questionSauvegarde(const std::string& message) = 0;
  // The Save As dialog: nom (in: the proposal, out: the choice) and the
  // filter index (in: the last one chosen, out: the choice; 1 document,
  // 2 tab text, 3 CSV, 4 XML document, 5 Python); false when cancelled.
  virtual bool choisitNomSauvegarde(std::string& nom, int& filtre) = 0;
  virtual void titre(const std::string& caption) = 0;
  // Sends an update code through the relay.
  virtual void envoieMaj(int code) = 0;
  // The data and graph windows receive MajNouveau; the analysis windows close.
  virtual void nouveauDocumentFenetres() = 0;
  // End of an opening: success shows the data window (donnees) or the graph
  // window; failure minimises every child window.
  virtual void finOuvertureFenetres(bool succes, bool donnees) = 0;
  virtual void majMenus() = 0;
  virtual void majMenuMru() = 0;
  // A sound file in the sound window: chargeSon reads it without touching
  // the document (false when it is not a sound: the window said why;
  // without a sound window, "Format fichier incorrect"), then montreSon
  // shows it or, for a short sound, sends it to the document at once.
  virtual bool chargeSon(const std::string& nom);
  virtual void montreSon() {}
  // A picture in the light-intensity window (the document is left as it
  // is); false when it could not be shown (the window said why; without
  // that window, "Format fichier incorrect").
  virtual bool ouvreImage(const std::string& nom);
  // A video in the video window: chargeVideo opens it there (false when it
  // cannot be read: the window said why, and it stays as it was; without a
  // video window, "Format fichier incorrect"), then montreVideo shows the
  // window. The document is not touched.
  virtual bool chargeVideo(const std::string& nom);
  virtual void montreVideo() {}
  // The open document was replaced by another (a new one, a file read,
  // a hand-over): the windows of the previous one outside the main
  // window's area close (the video window).
  virtual void documentRemplace() {}
  // What the auto-save has to say (it failed, it works again): an error box
  // (erreur) or an information box. The window shows it once the command
  // that saved has ended; headless, at once (AfficheErreur, afficheMessage).
  virtual void avertitSauvegardeAuto(const std::string& message, bool erreur);
};

// The name written by a Save As filter: the extension of the filter
// (FiltresSauvegarde: .kw3, .txt, .csv, .kxml, .py) replaces another one or
// is added; a typed
// extension that matches in any case is kept.
std::string NomSelonFiltre(const std::string& nom, int filtre);
// The Save As filter (1..5) whose extension nom has, in any case; 0 for
// another extension or none.
int FiltreSelonExtension(const std::string& nom);

// Headless side: records what the commands asked (tests).
class TinterfaceFichiersMuette : public TinterfaceFichiers {
public:
  TreponseSauve reponse = TreponseSauve::non;
  bool sauveNom = false;  // the Save As dialog answers nomChoisi / filtreChoisi
  std::string nomChoisi;
  int filtreChoisi = 1;
  std::vector<std::string> questions;
  std::vector<int> codes;
  std::string caption = "Korvanel";
  int nouveaux = 0;
  TreponseSauve questionSauvegarde(const std::string& m) override {
    questions.push_back(m);
    return reponse;
  }
  bool choisitNomSauvegarde(std::string& nom, int& filtre) override {
    if (!sauveNom) return false;
    nom = nomChoisi;
    filtre = filtreChoisi;
    return true;
  }
  void titre(const std::string& c) override { caption = c; }
  void envoieMaj(int code) override { codes.push_back(code); }
  void nouveauDocumentFenetres() override { ++nouveaux; }
  void finOuvertureFenetres(bool, bool) override {}
  void majMenus() override {}
  void majMenuMru() override {}
};

inline constexpr const char* messageNExistePlus = " n'existe plus";
inline constexpr const char* messageGroupeRefuse =
    "Fichier du groupe refusé (lien ou fichier d'un autre utilisateur) : ";
inline constexpr const char* messageRemplacer = " existe déjà. Le remplacer ?";
inline constexpr const char* messageExempleProtege =
    "Les exemples de Korvanel ne se modifient pas : enregistrez dans vos documents.";
// "Récupération" with several stopped copies' auto-saves: each offered in
// turn, the most recent first, by its time.
inline constexpr const char* messageRecupererSauvegarde = "Récupérer la sauvegarde automatique du ";
inline constexpr const char* messageModifieAilleurs = " a été modifié par un autre programme. Le remplacer ?";
// The auto-save failed (the user told once, with the reason), then works
// again.
inline constexpr const char* messageSauvegardeAutoImpossible = "Sauvegarde automatique impossible";
inline constexpr const char* messageSauvegardeAutoPerdue =
    "La récupération ne gardera pas les dernières modifications : enregistrer le document.";
inline constexpr const char* messageSauvegardeAutoRetablie = "La sauvegarde automatique fonctionne de nouveau : ";
inline constexpr const char* messageFusionLab = "Impossible de fusionner des fichiers LAB";
inline constexpr const char* messagePressePapierVide = "Le presse-papiers ne contient pas de tableau";
inline constexpr const char* titreFenetre = "Korvanel";
inline constexpr const char* titreDocument = "Korvanel Windows";
// The main window's title: the caption, marked while the document holds
// changes not saved.
std::string TitreFenetrePrincipale(const std::string& caption, bool modifie);

// erreurCompileAffichee (computation/feuille.h): the data window then opens
// after a reading instead of the graph window.
// Number of quantities at the last auto-save or opening, and the document
// they were counted in (DocumentsVides, editing/moteur.h): a document
// started since is auto-saved at its first compile, whatever its count.
extern int NbreGrandeursSauvees;
extern std::uint64_t DocumentSauve;

class TcommandesFichier {
public:
  explicit TcommandesFichier(TinterfaceFichiers& ui) : ui_(ui) {}

  TlisteMru mru;
  // Opens nom as the document (LitFichier). False when nothing was read.
  bool LitFichier(const std::string& nom, bool verif, bool isPasco = false);
  // The common end of every whole-document read.
  void FinOuvertureFichier(bool lectureOK, const std::string& nomLu = {});
  // The save question of a modified document: true when the caller may go
  // on. Yes saves; a save that wrote nothing (dialog cancelled, write
  // failed) answers as Cancel and keeps the document and its flag. With
  // vide, the document is then emptied (NouveauDocument), false when it
  // cannot be.
  bool VerifSauve(bool vide = true);
  // Empties the document and the windows that depend on it; false
  // (messageDocumentOccupe, nothing changed) under a computation.
  bool NouveauDocument();
  // "&Enregistrer": true when the document was written.
  bool FileSaveItemClick();
  // "Enregistrer sous..": the dialog, then SauveSous.
  bool FileSaveAsItemClick();
  // Save As of a chosen name and filter. The extension typed decides when
  // it is one of the filters' (FiltreSelonExtension), else the filter does
  // and its extension replaces the typed one (a file of that other name
  // is replaced only when the user says so): 1 the document (.kw3),
  // 2 the current page as a tab-separated table (.txt), 3 the current page
  // as a CSV table (.csv), 4 the XML document (.kxml), 5 the Python export.
  // A document saved takes the name written (title, recently-used list);
  // tables are exported through the column choice, and after an export the
  // document keeps its name and its flag.
  bool SauveSous(const std::string& nom, int filtre);
  // Filter of the last Save As; the next one is offered the document's own type.
  int filtreSauvegarde = 1;
  // "&Fusionner": appends each file in order, then MajFichier.
  void AjouteFichiers(const std::vector<std::string>& noms);
  // Appends one file; false with the French message shown when refused.
  bool AjouteFichier(const std::string& nom);
  // "Importer traitements".
  void ImporteTraitements(const std::string& nom);
  // A recently-used item.
  void MruItemClick(int k);
  // A file handed over (command line, second start): opened unless it is
  // already the open document.
  void OuvreFichierDemande(const std::string& nom);
  // The state auto-save, written and waited for (a write running is ended
  // first): a working copy in the private temporary folder; the modified
  // flag stays. Before an analysis window and for a sound sent. Edits
  // (codes 5, 6, 9, points typed, compiles) go through LanceSauvegardeAuto
  // and never wait for the file. The first failure is told with its reason
  // (messageSauvegardeAutoImpossible), the next ones are not; the first
  // success after them is told too (messageSauvegardeAutoRetablie).
  void SauveEtatCourant();
  // The same off the event loop: the copy taken now (the sheet as last
  // applied), written by the worker; its outcome is taken up by
  // SuitSauvegardeAuto. False when no copy was taken (no page, a reading,
  // auto-save off, or the worker still writing: the change then waits in
  // the planner, urgent).
  bool LanceSauvegardeAuto();
  // The end of the worker's write taken up (the saved counts, the messages
  // of a failure and of a success after one); attendre: waits for it.
  void SuitSauvegardeAuto(bool attendre);
  // A change of the document for the planner (TplanSauvegardeAuto).
  void ChangementDocument(bool urgent = false);
  // The window's timer: the end of a write taken up, and the copy taken
  // when the planner says so (occupe: a command is at work). The ms before
  // the next call; -1 when nothing waits.
  long long TicSauvegardeAuto(bool occupe);
  // A change waits for its copy, or its copy is being written.
  bool SauvegardeAutoEnAttente() const { return plan_.enAttente() || ecritureAuto_.enCours(); }
  // The worker is writing a copy.
  bool EcritureSauvegardeEnCours() const { return ecritureAuto_.enCours(); }
  // The same once a compile left more quantities than the last auto-save
  // or opening saw, or after a compile of a document started since: a
  // formula typed is kept as a page added is.
  void SauveSiGrandeursAjoutees();
  // "Récupération sauvegarde auto.": after the save question, the auto-save
  // read back unnamed and modified; a missing or refused one leaves the
  // open document as it was.
  void Recupere();
  // "Envoyer": the document written to the group folder (atomically); false
  // with the error shown when it could not be written.
  bool Envoyer();
  // "Recevoir": the group document opened as the current document, after
  // the save question. Its name is found in any case ("korvanel.kw3"
  // written on another system).
  bool Recevoir();
  // Caption of the main window for the open document.
  std::string Caption() const;
  // True while a file command (opening, merge, recovery, save) runs: a
  // file handed over meanwhile waits.
  bool Occupe() const { return occupe_ > 0; }

private:
  // Counts the file commands running (nested ones included).
  struct Toccupe {
    int& n;
    explicit Toccupe(int& c) : n(c) { ++n; }
    ~Toccupe() { --n; }
    Toccupe(const Toccupe&) = delete;
    Toccupe& operator=(const Toccupe&) = delete;
  };
  int occupe_ = 0;
  // The last auto-save failed (and the user was told).
  bool sauvegardeAutoEnEchec_ = false;
  // The worker, and what the copy it writes held (set as saved once the
  // file holds it).
  TecritureDifferee ecritureAuto_;
  TplanSauvegardeAuto plan_;
  struct TcomptesCopie {
    int grandeurs = 0;
    std::uint64_t documents = 0;
    std::vector<std::pair<std::uint64_t, int>> points;  // page identity, rows
  };
  TcomptesCopie comptesCopie_;
  // The document's file as it was read or last written (identity, size,
  // time): a save over it finds out whether another program wrote it since.
  struct TempreinteFichier {
    std::string nom;
    unsigned long long peripherique = 0, inode = 0;
    long long taille = 0, secondes = 0, nanosecondes = 0;
    // The change time: a program may set the modification time back after
    // a rewrite, never this one.
    long long changeSecondes = 0, changeNanosecondes = 0;
    bool operator==(const TempreinteFichier&) const = default;
  };
  static bool EmpreinteDe(const std::string& nom, TempreinteFichier& e);
  TempreinteFichier empreinte_;
  // Writes the document to nom (as XML when xml), which then names it: flag
  // cleared, recent files and caption updated. False, with the error shown
  // and nothing changed, when it could not be written.
  bool ecritDocument(const std::string& nom, bool xml);
  // Reads nom by its reader into the document, the open document kept aside
  // first and given back when the file is refused.
  bool litProtege(const std::string& nom, Tlecteur lecteur, bool isPasco);
  TinterfaceFichiers& ui_;
};

// The group document of RepertoireGroupe: NomFichierGroupe() when that
// entry exists; else an entry "Korvanel.KW3" in another case that is the
// user's own regular file; else such an entry that is a link, or (to read)
// another user's file, so that the command refuses it; else
// NomFichierGroupe(). ecriture: for "Envoyer".
std::string FichierGroupe(bool ecriture = false);
// An entry of the shared group folder may be used: absent, or a regular
// file that is no link (links are never followed there) and the user's
// own; another user's file only to be read, under NomFichierGroupe()
// itself. "Envoyer" and "Recevoir" refuse the others with
// messageGroupeRefuse.
bool EntreeGroupeSure(const std::string& nom, bool ecriture);

// The temporary-folder check at each activation of the main window: while
// aFaire and RepertoireTemp is not writable, asks "Répertoire temporaire
// inaccessible. Le changer ?"; on Yes the user chooses another folder
// (RepertoireTemp, the auto-save names follow) and aFaire becomes false.
// The options dialog's folder tab takes this place once it exists.
void VerifRepertoireTemporaire(bool& aFaire);

// The file named by the command line (parameters without the program
// name): the non-switch parameters joined by blanks; "~avikor~.kw3" is the
// sibling video program's exchange document. "" when none.
std::string FichierLigneCommande(const std::vector<std::string>& parametres);
