/*
 * Supplies two fixed French help texts, one on imposing a start-up configuration for the whole
 * computer, the other on the default colours, lines and patterns. Each function builds a new
 * string and keeps no state, so the order of calls is free.
 */
#include "config/aideconfig.h"

// The path given in machine is shown as is on a line of its own, without checking that the file
// exists; an empty string leaves a blank line there.
std::string TexteAideConfig(const std::string& machine) {
  // Adjacent literals merge before any + applies, so each + has a std::string operand; a + between
  // two bare literals would not compile.
  return "Ce programme impose une configuration par défaut au démarrage de Korvanel sur cet ordinateur.\n\n"
         "Il n'est utile que si chaque utilisateur se connecte sous un compte qui lui est propre.\n\n"
         "« Configure » écrit la configuration dans le fichier général de l'ordinateur et dans le fichier "
         "de l'utilisateur qui lance ce programme ; « Libère » efface le fichier général : chaque utilisateur "
         "est alors libre de configurer Korvanel.\n\n"
         "Une partie des options est enregistrée dans les fichiers de données ; celles-ci ont priorité lors "
         "du chargement d'un fichier : les options imposées sont celles du démarrage.\n\n"
         "Ce programme doit être installé à côté de korvanel (ou korvanel doit être accessible par le PATH).\n\n"
         "Le fichier de configuration générale est :\n" +
         machine +
         "\nIl faut les droits d'écriture sur ce fichier (mode administrateur) pour configurer, et les droits de "
         "lecture pour que Korvanel l'utilise. Une configuration passe d'un ordinateur à l'autre en copiant ce "
         "fichier.\n\n"
         "Le répertoire des données peut être fixé à la main lorsque le répertoire de l'utilisateur n'est pas "
         "accessible (« Configurer les répertoires »).";
}

std::string TexteAideCouleurs() {
  // The counts (four models, six ordinates) and the split between immediate changes and those
  // awaiting « OK » are plain text, so they must be updated by hand if that behaviour changes.
  return "Couleurs, traits et motifs imposés par défaut.\n\n"
         "Pages : la couleur, le trait et le motif de chaque page (la première ligne vaut pour les pages "
         "inactives). Modèles : la couleur des quatre modèles et de leurs superpositions. Courbes : la couleur, "
         "le trait et le motif de chacune des six ordonnées, et la couleur des axes. Réticule : la couleur et le "
         "trait des tangentes et du réticule, et le fond de son texte.\n\n"
         "Les pages, les modèles et les courbes changent aussitôt ; « Abandon » ne les rétablit pas. "
         "Les axes, la tangente et le réticule changent avec « OK ».";
}
