// korvanel-config: the configuration program. It needs the main program
// beside it (or on PATH), reads the machine-wide settings file (else the
// user's), and writes both on "&Configure".
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "config/configsettings.h"
#include "config/ui/configfenetre.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/ui/boitemessage.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Configuration Korvanel"));
  QTranslator traducteur;
  if (traducteur.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&traducteur);
  RazCoeur();
  InitDossiers();
  InstalleHooksQt();
  if (!ProgrammePrincipalPresent(RepertoireProgramme)) {
    AfficheErreur(messagePlacerConfig);
    return 1;
  }
  const TfichierIniMachine machine = FichierIniMachine(RepertoireProgramme);
  TCfgOptionsDlg fenetre(machine.ecrit, machine.lu, FichierIniUtilisateur);
  fenetre.reglages().repertoireUtilisateur = RepertoireUtilisateur;
  fenetre.show();
  return app.exec();
}
