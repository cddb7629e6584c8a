// Fixture of the exchange tests: the document-file fixture with the import
// module and the opening services reset, and small helpers to hand a table
// to the importers.
#pragma once
#include "docfiles/aide_fusion_xml.h"
#include "docfiles/echange.h"
#include "docfiles/ouverture.h"

namespace aide {

class EchangeTest : public DocFichiersTest {
protected:
  void SetUp() override {
    DocFichiersTest::SetUp();
    separateurDecimal = ',';
  }
  // The lines of a table whose fields are joined by TAB where the text
  // holds '|'.
  static std::vector<std::string> lignes(std::initializer_list<const char*> l) {
    std::vector<std::string> r;
    for (const char* s : l) {
      std::string t = s;
      for (char& c : t)
        if (c == '|') c = '\t';
      r.push_back(t);
    }
    return r;
  }
  static std::string texte(std::initializer_list<const char*> l) {
    std::string r;
    for (const auto& s : lignes(l)) r += s + "\n";
    return r;
  }
  static bool importe(std::initializer_list<const char*> l) {
    FormDDE.donnees = lignes(l);
    return FormDDE.ImporteDonnees();
  }
  static std::string memo() {
    std::string r;
    for (const auto& s : fenetresDocument.valeurs->Memo()) r += s + "\n";
    return r;
  }
};

}  // namespace aide
