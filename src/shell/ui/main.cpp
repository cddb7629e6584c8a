// The program: the single-instance guard, the settings, the hooks of the
// windows, then the main window and the event loop.
#include <QLocale>
#include <QScreen>

#include <cstdio>

#include "docfiles/configfenetres.h"
#include "docfiles/ui/fusiondlg.h"
#include "editing/moteur.h"
#include "numeric/dossiers.h"
#include "numeric/instanceunique.h"
#include "numeric/options.h"
#include "numeric/ui/boitemessage.h"
#include "numeric/ui/gardeinstance.h"
#include "shell/reglages.h"
#include "shell/ui/application.h"
#include "shell/ui/fenetreprincipale.h"

int main(int argc, char** argv) {
  TKorvanelApplication app(argc, argv);
  std::vector<std::string> parametres;
  const QStringList arguments = QCoreApplication::arguments();
  for (int i = 1; i < arguments.size(); ++i) parametres.push_back(arguments.at(i).toStdString());

  DemarreCoeur();
  InitDossiers();
  ParametresLigneCommande = parametres;

  TgardeInstance garde;
  if (garde.demarre(parametres) == TgardeInstance::Resultat::transmis) return 0;

  separateurDecimal = QLocale().decimalPoint().at(0).toLatin1() == '.' ? '.' : ',';
  if (QScreen* ecran = QGuiApplication::primaryScreen())
    FixeEchelleEcran(static_cast<int>(ecran->logicalDotsPerInch()));
  FixeNomsFichiersTemporaires();
  InstalleFenetresSansFenetre();

  NoteHooksParDefaut();
  InstalleHooksQt();
  InstalleDialogueFusionQt();
  TFKorvanelMain fenetre;
  const QString manque = HooksManquants();
  if (!manque.isEmpty()) {
    std::fprintf(stderr, "Korvanel : services de fenêtre non installés : %s\n", manque.toUtf8().constData());
    return 1;
  }
  QObject::connect(&garde, &TgardeInstance::fichierDemande, &fenetre, [&fenetre](const QString& nom) {
    fenetre.PosteOuvreFichier(nom);
    fenetre.showNormal();
    fenetre.raise();
    fenetre.activateWindow();
  });
  QObject::connect(&garde, &TgardeInstance::activationDemandee, &fenetre, [&fenetre] {
    fenetre.showNormal();
    fenetre.raise();
    fenetre.activateWindow();
  });
  fenetre.Demarre(parametres);
  fenetre.showMaximized();
  return app.exec();
}
