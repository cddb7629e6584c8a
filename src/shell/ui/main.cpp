// The program: the single-instance guard, the settings, the hooks of the
// windows, then the main window and the event loop.
#include <QLocale>
#include <QScreen>
#include <QStatusBar>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

#include "docfiles/configfenetres.h"
#include "docfiles/ui/affectenomdlg.h"
#include "docfiles/ui/fusiondlg.h"
#include "docfiles/ui/pressepapierriche.h"
#include "editing/moteur.h"
#include "numeric/dossiers.h"
#include "numeric/formatregional.h"
#include "numeric/hooks.h"
#include "numeric/instanceunique.h"
#include "numeric/options.h"
#include "numeric/ui/boitemessage.h"
#include "numeric/ui/chaineqt.h"
#include "numeric/ui/gardeinstance.h"
#include "shell/reglages.h"
#include "shell/ui/application.h"
#include "shell/ui/fenetreprincipale.h"
#if defined(KORVANEL_MODULE_PYTHON)
#include "exports/scriptpython.h"
#elif defined(KORVANEL_AVEC_PYTHON)
#include "exports/python/moteurpython.h"
#endif

namespace {

// SIGTERM (end of the session, kill) closes the main window as "&Quitter"
// does: the signal handler only writes a byte, the event loop does the rest.
int tubeSignal[2] = {-1, -1};

void surSignalFin(int) {
  const char octet = 1;
  [[maybe_unused]] const auto n = ::write(tubeSignal[0], &octet, 1);
}

void installeFinPropre(TFKorvanelMain& fenetre) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, tubeSignal) != 0) return;
  auto* notifieur = new QSocketNotifier(tubeSignal[1], QSocketNotifier::Read, &fenetre);
  QObject::connect(notifieur, &QSocketNotifier::activated, &fenetre, [&fenetre] {
    char octet = 0;
    [[maybe_unused]] const auto n = ::read(tubeSignal[1], &octet, 1);
    fenetre.close();
  });
  struct sigaction action {};
  action.sa_handler = surSignalFin;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
}

// The Qt side of every service the core calls: boxes, folder choice and
// clipboard, the merge dialog, the exchange module's dialogs (column names,
// added columns, export choice), the rich clipboard and the acquisition
// client. The start refuses to go on while one keeps its headless default.
void installeServicesFenetres() {
  NoteHooksParDefaut();
  InstalleHooksQt();
  InstalleDialogueFusionQt();
  InstalleDialoguesEchangeQt();
  InstallePressePapierRiche();
  InstalleClientAcquisitionQt();
}

// Qt's French texts, and the help file beside the program when installed
// (the help buttons show only then).
void installeLangueEtAide() {
  if (!ChargeTraductionsQt())
    std::fprintf(stderr, "Korvanel : traductions françaises de Qt absentes (paquet qt6-translations-l10n)\n");
  ChoisitFichierAide(RepertoireProgramme + "Korvanel.html");
}

}  // namespace

int main(int argc, char** argv) {
  TKorvanelApplication app(argc, argv);
  // The parameters as the system gave them (Qt's own taken out): a file
  // name is bytes, and one that is not UTF-8 names its file only as such.
  std::vector<std::string> parametres;
  for (int i = 1; i < argc; ++i) parametres.emplace_back(argv[i]);

  DemarreCoeur();
  InitDossiers();
  FixeParametresLigneCommande(parametres);
#if defined(KORVANEL_MODULE_PYTHON)
  // The interpreter's module is loaded, and the interpreter started, when
  // the Python tab is first shown.
  InstalleModulePython({RepertoireProgramme + KORVANEL_MODULE_PYTHON,
                        RepertoireProgramme + "../lib/korvanel/" KORVANEL_MODULE_PYTHON});
#elif defined(KORVANEL_AVEC_PYTHON)
  // The interpreter itself starts when the Python tab is first shown.
  InstalleMoteurPython();
#endif

  TgardeInstance garde;
  if (garde.demarre(parametres) == TgardeInstance::Resultat::transmis) return 0;

  AppliqueLocale(QLocale());
  if (QScreen* ecran = QGuiApplication::primaryScreen())
    FixeEchelleEcran(static_cast<int>(ecran->logicalDotsPerInch()));
  FixeNomsFichiersTemporaires();
  InstalleFenetresSansFenetre();

  installeServicesFenetres();
  installeLangueEtAide();  // after the hooks' reset, which forgets the help file
  TFKorvanelMain fenetre;
  const QString manque = HooksManquants();
  if (!manque.isEmpty()) {
    std::fprintf(stderr, "Korvanel : services de fenêtre non installés : %s\n", manque.toUtf8().constData());
    return 1;
  }
  fenetre.EcouteInstance(garde);
  installeFinPropre(fenetre);
  fenetre.Demarre(parametres);
  fenetre.DemarreServeurMacros();
  // A copy busy, or a stranger on the socket: this start runs on its own and says why.
  if (const std::string refus = garde.messageRefus(); !refus.empty()) {
    std::fprintf(stderr, "Korvanel : %s\n", refus.c_str());
    fenetre.statusBar()->showMessage(enQt(refus));
  }
  // Without a window manager a maximised window keeps its size: the screen's.
  if (QScreen* ecran = QGuiApplication::primaryScreen()) fenetre.setGeometry(ecran->availableGeometry());
  fenetre.showMaximized();
  return app.exec();
}
