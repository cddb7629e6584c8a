// NIST StRD nonlinear regression problems of tests/data/modelling/nist:
// the model as a formula, the two starts, the certified values and
// standard deviations, the data.
#pragma once
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cheminsessai.h"
#include "modelling/aide_modelisation.h"

// The parameter vectors run in parallel, index k meaning the same parameter in each, as x and y do
// for the data rows; litProbleme fills them in file order.
struct ProblemeNist {
  std::string nom, modele;
  std::vector<std::string> parametres;
  std::vector<double> depart1, depart2, certifie, ecartType;
  std::vector<double> x, y;
  double sommeCertifiee = NAN;  // certified residual sum of squares
};

// Empty or unreadable text gives NaN, since from_chars leaves v untouched on failure; the decimal
// point does not depend on the locale.
inline double nombre(const std::string& s) {
  double v = NAN;
  std::string t = s;
  for (char& c : t)
    if (c == 'E') c = 'e';
  std::from_chars(t.data(), t.data() + t.size(), v);
  return v;
}

// A file that cannot be opened gives empty vectors and a NaN sum, with no error raised.
inline ProblemeNist litProbleme(const std::string& nom) {
  ProblemeNist p;
  p.nom = nom;
  std::ifstream f(std::string(KORVANEL_TEST_DATA) + "/modelling/nist/" + nom + ".tsv");
  std::string ligne;
  while (std::getline(f, ligne)) {
    if (ligne.rfind("# model: ", 0) == 0) p.modele = ligne.substr(9);
    if (ligne.rfind("# residual-sum-of-squares: ", 0) == 0) p.sommeCertifiee = nombre(ligne.substr(27));
    // Skipped only after the two header tests, whose lines also start with '#'.
    if (ligne.empty() || ligne[0] == '#') continue;
    std::istringstream l(ligne);
    std::string genre, nomP, v1, v2;
    std::getline(l, genre, '\t');
    std::getline(l, nomP, '\t');
    std::getline(l, v1, '\t');
    std::getline(l, v2, '\t');
    if (genre == "start1") {
      // Names come from the start1 rows alone, so start2 and certified rows must keep their order.
      p.parametres.push_back(nomP);
      p.depart1.push_back(nombre(v1));
    } else if (genre == "start2") {
      p.depart2.push_back(nombre(v1));
    } else if (genre == "certified") {
      p.certifie.push_back(nombre(v1));
      p.ecartType.push_back(nombre(v2));
    } else if (genre == "data") {
      // The second column of a data row is read but ignored.
      p.x.push_back(nombre(v1));
      p.y.push_back(nombre(v2));
    }
  }
  return p;
}
