// Keeping the open document aside while a file is read into it, so that a
// failed read leaves the user's document as it was.
//
// A TdocumentMisDeCote is taken before a reader runs. It writes the
// definitions of the open document (quantities, sheet, models, options,
// windows' settings; the first row of each page) as a small working copy
// into the program's private temporary folder, and records which pages and
// quantities the document holds.
// - When the document is then emptied for an opening
//   (ViderDocumentPourLecture), its pages are not freed but moved into the
//   guard, whole (rows, uncertainties, constants, parameters, texts). After
//   a failed read, restaure() empties what the reader made, reads the
//   definitions back and puts the very pages back (the undo stack is not
//   kept).
// - When the reader adds to the open document (a merge), restaure() frees
//   the pages and quantities it added and puts back the names, units and
//   meanings of the quantities that were there: the document that comes
//   back is the one that was there, the same objects.
// - copieComplete (a reader that changes the document in place, such as
//   the import of calculations): the whole document, rows included, is
//   written aside and read back by restaure().
// After a successful read, or when the object is destroyed, what was kept
// is freed and the working copy deleted.
//
//   TdocumentMisDeCote garde;          // before the document is emptied
//   ViderDocumentPourLecture(); ...
//   if (!LitDocument()) garde.restaure();
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/tables.h"
#include "numeric/etatdocument.h"
#include "numeric/uniteker.h"

class Tpage;

class TdocumentMisDeCote {
public:
  // Keeps the open document (nothing to keep when it has no quantity and no
  // page: restaure() then just empties the document).
  explicit TdocumentMisDeCote(bool copieComplete = false);
  ~TdocumentMisDeCote();
  TdocumentMisDeCote(const TdocumentMisDeCote&) = delete;
  TdocumentMisDeCote& operator=(const TdocumentMisDeCote&) = delete;

  // False when the document could not be kept (no temporary file): the
  // caller should not empty it then.
  bool garde() const { return ok_; }
  // Gives back the kept document; the current page, the document's name,
  // the origin of its data and the modified flag are put back.
  // erreurLecture is kept as the failed read left it.
  bool restaure();
  // Forgets the kept document (the read succeeded).
  void abandonne();
  // Forgets the kept document: the merge is done, a change of the open
  // document (its revision advances, numeric/etatdocument.h).
  void ajoutFait();

  // Called when the document is emptied for a read: the guard taken last
  // (still keeping) takes the pages.
  static void PrendPagesAvantVidage();

private:
  // A quantity of the document as it was (for a merge undone).
  struct Tquantite {
    Tgrandeur* adresse = nullptr;
    Tunite unite;
    std::string expression;
    TgenreGrandeur genre{};
    TgenreCalcul calcul{};
  };
  void prendPages();
  bool remetPages();
  bool annuleAjouts();
  void libere();

  std::string fichier_;
  bool ok_ = false;
  bool vide_ = true;
  bool complet_ = false;
  bool pagesPrises_ = false;
  bool actif_ = false;
  int pageCourante_ = 0;
  std::string nomFichierDocument_;
  std::uint8_t modeAcquisition_ = 0;
  std::string programmeAcquisition_;
  TgardeRevision revision_;  // the revision and the modified flag
  int nbrePages_ = 0;
  std::vector<Tpage*> pagesAvant_;
  std::vector<Tquantite> quantites_;
  std::size_t pileAvant_ = 0;
  // The pages moved out of the emptied document.
  std::vector<std::unique_ptr<Tpage>> pages_;
  TdocumentMisDeCote* precedente_ = nullptr;
};

// Empties the document (RazDocument), the headless analysis windows and the
// windows' settings kept, as the shell does before a read; the document's
// origin becomes a file (ModeAcquisition := acqFichier) before anything is
// read. False (nothing done) while a computation reads the document.
bool ViderDocumentPourLecture();

// The whole opening of a text document: keeps the open document aside,
// empties it, reads nom; on failure the open document comes back and the
// message is in erreurLecture. nomFichierDocument := nom on success.
// Refused (False, messageDocumentOccupe, nothing changed) while a
// computation reads the document.
bool OuvreDocumentKw3(const std::string& nom);
// The same around any reader (XML, legacy...) that reads into the emptied
// document and returns its success.
bool OuvreDocumentProtege(const std::function<bool()>& lecteur);

// Installs the reread of the document written before a page grouping (the
// undo of a grouping, document/operationspages.h): a protected read of a
// text document that keeps nomFichierDocument.
void InstalleRelectureDocument();
