// Save and reopen of the open document in one of the program's own formats,
// for the tests that check that what a dialog made survives both.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "docfiles/ecritkw3.h"
#include "docfiles/litkw3.h"
#include "docfiles/xmldoc.h"
#include "editing/moteur.h"

namespace aide {

// Writes the document as .kw3 or .kxml into a private folder, empties it
// and reads the file back; false (with a test failure) when either fails.
inline bool EnregistreEtRelit(const std::string& extension) {
  const std::filesystem::path dossier =
      std::filesystem::temp_directory_path() / ("korvanel_relecture_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dossier);
  const std::string f = (dossier / ("doc" + extension)).string();
  bool ok = false;
  if (extension == ".kw3") {
    std::string erreur;
    ok = EcritDocumentKw3(f, erreur);
    EXPECT_TRUE(ok) << erreur;
    if (ok) {
      RazDocument();
      ok = LitDocumentKw3(f);
    }
  } else {
    EcritDocumentXML(f);
    RazDocument();
    ok = LitDocumentXML(f);
  }
  EXPECT_TRUE(ok) << extension;
  std::filesystem::remove_all(dossier);
  return ok;
}

}  // namespace aide
