// The sound sources offered for a recording, over tables of events: the
// server's lists as they come (devices plugged or pulled, outputs and their
// monitors added while the window is open), the user's choices between them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/sourcesson.h"

namespace {

const TsourceSon micro{"alsa_input.micro", "Micro intégré", false};
const TsourceSon usb{"alsa_input.usb", "Micro USB", false};
const TsourceSon retourCarte{"alsa_output.carte.monitor", "Monitor of Carte son", true};
const TsourceSon retourCasque{"bluez_sink.casque.monitor", "Moniteur de Casque", true};

// One event: the user's choice (index, -1: none) or the server's list.
struct Tevenement {
  int choix = -1;
  std::vector<TsourceSon> sources;
  std::string defaut;
  // What is then shown and chosen.
  std::vector<std::string> libelles;
  std::string choisi;
};

struct Tcas {
  const char* nom;
  std::vector<Tevenement> evenements;
};

TEST(SourcesSon, ListesEtChoixAuFilDesEvenements) {
  const std::vector<Tcas> cas = {
      {"aucune source", {{-1, {}, "", {}, ""}}},
      {"les retours après les entrées",
       {{-1, {retourCarte, micro, retourCasque, usb}, "alsa_input.usb",
         {"Micro intégré", "Micro USB", "Son joué par Carte son", "Son joué par Casque"}, "alsa_input.usb"}}},
      {"un retour apparu garde le choix",
       {{-1, {micro, usb}, "alsa_input.micro", {"Micro intégré", "Micro USB"}, "alsa_input.micro"},
        {1, {}, "", {"Micro intégré", "Micro USB"}, "alsa_input.usb"},
        {-1, {micro, usb, retourCarte}, "alsa_input.micro",
         {"Micro intégré", "Micro USB", "Son joué par Carte son"}, "alsa_input.usb"}}},
      {"un retour choisi, débranché puis revenu",
       {{-1, {micro, retourCasque}, "alsa_input.micro", {"Micro intégré", "Son joué par Casque"}, "alsa_input.micro"},
        {1, {}, "", {"Micro intégré", "Son joué par Casque"}, "bluez_sink.casque.monitor"},
        {-1, {micro}, "alsa_input.micro", {"Micro intégré"}, "alsa_input.micro"},
        {-1, {micro, retourCasque}, "alsa_input.micro", {"Micro intégré", "Son joué par Casque"},
         "bluez_sink.casque.monitor"}}},
      {"sans entrée par défaut, la première",
       {{-1, {retourCarte, retourCasque}, "", {"Son joué par Carte son", "Son joué par Casque"},
         "alsa_output.carte.monitor"}}},
      {"un identifiant en double",
       {{-1, {micro, micro, retourCarte, retourCarte}, "absent", {"Micro intégré", "Son joué par Carte son"},
         "alsa_input.micro"}}},
  };
  for (const Tcas& c : cas) {
    SCOPED_TRACE(c.nom);
    TlisteSourcesSon l;
    int etape = 0;
    for (const Tevenement& e : c.evenements) {
      SCOPED_TRACE(etape++);
      if (e.choix >= 0)
        l.Choisit(e.choix);
      else
        l.Met(e.sources, e.defaut);
      std::vector<std::string> libelles;
      for (int i = 0; i < l.Nombre(); ++i) libelles.push_back(l.Libelle(i));
      EXPECT_EQ(libelles, e.libelles);
      EXPECT_EQ(l.IdChoisi(), e.choisi);
      EXPECT_EQ(l.Choix() >= 0, !e.choisi.empty());
    }
  }
}

// Met says when something the window shows changed, and only then.
TEST(SourcesSon, ChangementSignale) {
  TlisteSourcesSon l;
  EXPECT_TRUE(l.Met({micro}, micro.id));
  EXPECT_FALSE(l.Met({micro}, micro.id));
  EXPECT_TRUE(l.Met({micro, retourCarte}, micro.id));
  EXPECT_FALSE(l.Met({retourCarte, micro}, micro.id));
  l.Choisit(5);
  EXPECT_EQ(l.IdChoisi(), micro.id);
}

}  // namespace
