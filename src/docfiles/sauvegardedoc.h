// Keeping the open document aside while a file is read into it, so that a
// failed read leaves the user's document as it was.
//
// The shell empties the document before a reader fills it. Before that, it
// takes a TdocumentMisDeCote: the open document is written as a text
// document into the program's private temporary folder. After a failed read
// restaure() empties what the reader made and reads the kept document back
// (its pages, quantities, memos, options and windows' settings; the undo
// stack is not kept). After a successful read, or when the object is
// destroyed, the kept file is deleted.
//
//   TdocumentMisDeCote garde;          // before the document is emptied
//   RazDocument(); ...
//   if (!LitDocument()) garde.restaure();
#pragma once
#include <cstdint>
#include <functional>
#include <string>

class TdocumentMisDeCote {
public:
  // Keeps the open document (nothing to keep when it has no quantity and no
  // page: restaure() then just empties the document).
  TdocumentMisDeCote();
  ~TdocumentMisDeCote();
  TdocumentMisDeCote(const TdocumentMisDeCote&) = delete;
  TdocumentMisDeCote& operator=(const TdocumentMisDeCote&) = delete;

  // False when the document could not be kept (no temporary file): the
  // caller should not empty it then.
  bool garde() const { return ok_; }
  // Empties the document and reads the kept one back; the current page,
  // the document's name, the origin of its data and the modified flag are
  // put back. erreurLecture is kept as the failed read left it.
  bool restaure();
  // Forgets the kept document (the read succeeded).
  void abandonne();

private:
  std::string fichier_;
  bool ok_ = false;
  bool vide_ = true;
  int pageCourante_ = 0;
  std::string nomFichierDocument_;
  std::uint8_t modeAcquisition_ = 0;
  std::string programmeAcquisition_;
  bool modifFichier_ = false;
};

// Empties the document (RazDocument), the headless analysis windows and the
// windows' settings kept, as the shell does before a read. False (nothing
// done) while a computation reads the document.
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
