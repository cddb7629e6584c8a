// Paths of a test run: the test data, the source tree, the program and the
// Python module. ctest gives them in the environment rather than compiled
// in, so that a test's object is the same in every clone and the compiler
// cache serves a fresh clone.
#pragma once

#include <cstdio>
#include <cstdlib>

inline const char* CheminEssai(const char* variable) {
  const char* valeur = std::getenv(variable);
  if (valeur == nullptr || *valeur == '\0') {
    std::fprintf(stderr, "%s absent de l'environnement : lancer le test par ctest\n", variable);
    std::abort();
  }
  return valeur;
}

#define KORVANEL_TEST_DATA (CheminEssai("KORVANEL_TEST_DATA"))
#define KORVANEL_SOURCES (CheminEssai("KORVANEL_SOURCES"))
#define KORVANEL_PROGRAMME (CheminEssai("KORVANEL_PROGRAMME"))
#define KORVANEL_MODULE_PYTHON_ESSAI (CheminEssai("KORVANEL_MODULE_PYTHON_ESSAI"))
