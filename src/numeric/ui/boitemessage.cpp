/*
 * Shows message, error and yes/no boxes, opens help documents with the desktop's opener, and
 * resets a few label and text widgets. InstalleHooksQt stores lambdas over these functions in the
 * table returned by hooks(), converting between std::string and QString on the way, so callers of
 * the table reach the dialogs without naming Qt types. Boxes take their parent from ParentDialogue
 * and hide a busy cursor while they run. Help requests go through OuvreDocumentAide to
 * OuvreAvecBureau, whose failure may come back much later, from the event loop, as another message
 * box.
 */
#include "numeric/ui/boitemessage.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>

#include <memory>

#include "numeric/hooks.h"
#include "numeric/options.h"
#include "numeric/ui/chaineqt.h"

namespace {

// Arrow cursor while a box is shown when an override cursor is set.
class FlecheTemporaire {
public:
  // Qt keeps override cursors on a stack, so the arrow is pushed over the current one (the wait
  // cursor of curseurAttente, for instance) and popping it brings that one back.
  FlecheTemporaire() : actif_(QApplication::overrideCursor() != nullptr) {
    if (actif_) QApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  // Pops only what the constructor pushed; testing the stack again here could remove a cursor set
  // by someone else.
  ~FlecheTemporaire() {
    if (actif_) QApplication::restoreOverrideCursor();
  }

private:
  bool actif_;
};


// Shows the box until a button other than help is pressed.
QAbstractButton* execAvecAide(QMessageBox* boite, int contexteAide) {
  // Any button ends exec(), the help one included, hence the loop that shows the same box again
  // after the help. The result can be null when no button was clicked.
  for (;;) {
    boite->exec();
    QAbstractButton* b = boite->clickedButton();
    if (b && boite->buttonRole(b) == QMessageBox::HelpRole) {
      AfficheAide(contexteAide);
      continue;
    }
    return b;
  }
}

void messageCentre(const std::string& message) {
  QMessageBox boite(QMessageBox::NoIcon, QStringLiteral("Korvanel"), enQt(message), QMessageBox::NoButton,
                    ParentDialogue());
  boite.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole)->setObjectName(QStringLiteral("ok"));
  FlecheTemporaire fleche;
  boite.exec();
}

// Why a help document was not shown: no browser or viewer opened it
// (present), or it is no longer there; both name the file.
std::string messageAideNonAffichee(const std::string& chemin, bool present) {
  if (!present) return "Le fichier d'aide " + chemin + " est introuvable. Effectuer l'installation complète";
  return "L'aide n'a pas pu être affichée : aucun navigateur ni lecteur n'a ouvert le fichier.\n"
         "Installer un navigateur web, ou ouvrir ce fichier à la main :\n" + chemin;
}

void ouvreAide(const QString& fragment) { OuvreDocumentAide(enQt(NomFichierAide), fragment); }

// Openers started by OuvreAvecBureau that have not ended yet.
int ouverturesEnCours = 0;

}  // namespace

// Raised before an opener starts and lowered once, either when it finishes or when it fails to
// start.
int OuverturesBureauEnCours() { return ouverturesEnCours; }

// The modal widget comes first so that a new box opens above the dialog that currently holds the
// input. A null result gives a box without parent.
QWidget* ParentDialogue() {
  if (QWidget* m = QApplication::activeModalWidget()) return m;
  if (QWidget* a = QApplication::activeWindow()) return a;
  // No window active (no window manager gives the focus): the main window.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
  return nullptr;
}

void RameneDialogueModal() {
  QWidget* m = QApplication::activeModalWidget();
  if (!m || !m->isVisible()) return;
  m->raise();
  m->activateWindow();
}

// With xdg-open, true means that the launch was requested, not that the document is visible: a
// failure arrives later through echec. Without it, the result is immediate and echec is not
// called.
bool OuvreAvecBureau(const QUrl& url, const std::function<void(const std::string&)>& echec) {
  const QString xdg = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  // No xdg-open: Qt's own ways (the desktop's opener, or none).
  if (xdg.isEmpty()) return QDesktopServices::openUrl(url);
  // Not detached: xdg-open reports on its exit code that no program could
  // open the address (3) or that the one it chose failed (4), which
  // QDesktopServices never tells. It may wait while the browser it started
  // runs: its end is awaited, never the program held. The process is never
  // destroyed while it runs (that would kill the browser with the program).
  auto* p = new QProcess;
  p->setProgram(xdg);
  // The encoded form keeps the address a single ASCII argument, its fragment included.
  p->setArguments({QString::fromUtf8(url.toEncoded())});
  p->setStandardInputFile(QProcess::nullDevice());
  p->setStandardOutputFile(QProcess::nullDevice());
  p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  ++ouverturesEnCours;
  // echec is captured by copy because the caller's reference may be gone when the process ends.
  // deleteLater is needed since this runs inside a signal of p itself.
  QObject::connect(p, &QProcess::finished, p, [p, echec](int code, QProcess::ExitStatus statut) {
    --ouverturesEnCours;
    p->deleteLater();
    if (statut != QProcess::NormalExit) echec("xdg-open s'est arrêté");
    else if (code != 0) echec("xdg-open a fini avec le code " + std::to_string(code));
  });
  QObject::connect(p, &QProcess::errorOccurred, p, [p, echec](QProcess::ProcessError e) {
    // A crash also emits finished, which does the cleanup; a failed start does not. Without this
    // filter, a crash would lower the counter twice.
    if (e != QProcess::FailedToStart) return;
    --ouverturesEnCours;
    p->deleteLater();
    echec("xdg-open n'a pas pu être lancé");
  });
  p->start();
  return true;
}

// A missing file is reported at once, without trying an opener. Otherwise the user is told either
// by the callback, when the process fails later, or below, when the request itself is refused.
bool OuvreDocumentAide(const QString& chemin, const QString& fragment) {
  const bool present = QFileInfo(chemin).isFile();
  if (!present) {
    messageCentre(messageAideNonAffichee(enStd(chemin), false));
    return false;
  }
  QUrl url = QUrl::fromLocalFile(chemin);
  if (!fragment.isEmpty()) url.setFragment(fragment);
  const std::string nom = enStd(chemin);
  if (OuvreAvecBureau(url, [nom](const std::string& pourquoi) {
        messageCentre(messageAideNonAffichee(nom, true) + "\n(" + pourquoi + ")");
      }))
    return true;
  messageCentre(messageAideNonAffichee(nom, true));
  return false;
}

// The caller must delete the box or give it to an owner, as BoiteErreur does with a unique_ptr.
// Context 0 means no help button.
QMessageBox* CreeBoiteErreur(const QString& message, int contexteAide, QWidget* parent) {
  auto* boite = new QMessageBox(QMessageBox::Critical, QStringLiteral("Erreur"), message,
                                QMessageBox::NoButton, parent);
  QPushButton* ok = boite->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  ok->setObjectName(QStringLiteral("ok"));
  boite->setDefaultButton(ok);
  // Named explicitly because, once the help button is added, Qt has two buttons to choose from for
  // Escape and the window's close button.
  boite->setEscapeButton(ok);
  if (contexteAide != 0 && AideDisponible()) {
    QPushButton* aide = boite->addButton(QStringLiteral("&Aide"), QMessageBox::HelpRole);
    aide->setObjectName(QStringLiteral("aide"));
  }
  return boite;
}

QMessageBox* CreeBoiteConfirmation(const QString& message, QWidget* parent) {
  auto* boite = new QMessageBox(QMessageBox::Question, QStringLiteral("Confirmer"), message,
                                QMessageBox::NoButton, parent);
  QPushButton* oui = boite->addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
  oui->setObjectName(QStringLiteral("oui"));
  QPushButton* non = boite->addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
  non->setObjectName(QStringLiteral("non"));
  if (AideDisponible()) {
    QPushButton* aide = boite->addButton(QStringLiteral("&Aide"), QMessageBox::HelpRole);
    aide->setObjectName(QStringLiteral("aide"));
  }
  // Enter answers yes; Escape or closing the window answers no.
  boite->setDefaultButton(oui);
  boite->setEscapeButton(non);
  return boite;
}

void BoiteErreur(const QString& message, int contexteAide) {
  FlecheTemporaire fleche;
  std::unique_ptr<QMessageBox> boite(CreeBoiteErreur(message, contexteAide, ParentDialogue()));
  execAvecAide(boite.get(), contexteAide);
}

bool BoiteConfirmation(const QString& message, int contexteAide) {
  FlecheTemporaire fleche;
  std::unique_ptr<QMessageBox> boite(CreeBoiteConfirmation(message, ParentDialogue()));
  QAbstractButton* b = execAvecAide(boite.get(), contexteAide);
  // A null button counts as a refusal, so only an explicit yes returns true.
  return b && boite->buttonRole(b) == QMessageBox::YesRole;
}

void InstalleHooksQt() {
  THooksKorvanel& h = hooks();
  h.afficheErreur = [](const std::string& m, int c) { BoiteErreur(enQt(m), c); };
  h.confirmation = [](const std::string& m, int c) { return BoiteConfirmation(enQt(m), c); };
  // A positive context selects an anchor, 12 giving "sujet-12"; zero or a negative one opens the
  // document without a fragment.
  h.afficheAide = [](int c) { ouvreAide(c > 0 ? QStringLiteral("sujet-%1").arg(c) : QString()); };
  h.afficheAideMot = [](const std::string& mot) {
    // Percent-encoding keeps spaces and accents valid in the fragment: "a b" gives "mot-a%20b".
    ouvreAide(QStringLiteral("mot-") + QString::fromUtf8(QUrl::toPercentEncoding(enQt(mot))));
  };
  h.afficheMessage = messageCentre;
  h.traiteEvenements = [] { QCoreApplication::processEvents(); };
  // dossier is both the starting folder and the result; cancelling leaves it unchanged.
  h.choisitDossier = [](const std::string& titre, std::string& dossier) {
    QString d = QFileDialog::getExistingDirectory(QApplication::activeWindow(), enQt(titre), enQt(dossier));
    if (d.isEmpty()) return false;
    dossier = enStd(d);
    return true;
  };
  h.lisPressePapier = [] { return enStd(QGuiApplication::clipboard()->text()); };
  h.ecritPressePapier = [](const std::string& t) { QGuiApplication::clipboard()->setText(enQt(t)); };
  // Calls must be paired: two calls with true need two with false before the normal cursor
  // returns.
  h.curseurAttente = [](bool attente) {
    if (attente)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  };
  h.appuieTouche = [](int touche) {
    QWidget* cible = QApplication::focusWidget();
    if (!cible) return;
    QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier);
    QKeyEvent relache(QEvent::KeyRelease, touche, Qt::NoModifier);
    // sendEvent delivers before returning and does not take ownership, so the events can live on
    // the stack.
    QApplication::sendEvent(cible, &appui);
    QApplication::sendEvent(cible, &relache);
  };
}

void SetPanel(QLabel* panneau, const QString& texte) {
  if (!panneau) return;
  panneau->setText(QLatin1Char(' ') + texte + QLatin1Char(' '));
  // QFontInfo gives a size in pixels even when the font was set in points, where
  // QFont::pixelSize() would return -1.
  int hauteur = QFontInfo(panneau->font()).pixelSize();
  // Estimated width, two thirds of the font size per character: 9 characters at 12 pixels give 72.
  // The division comes last so that little is lost to rounding down.
  panneau->setFixedWidth(static_cast<int>(texte.size()) * hauteur * 2 / 3);
}

void RazPanel(QLabel* panneau) {
  if (!panneau) return;
  panneau->clear();
  panneau->setFixedWidth(16);
}

void RazFormatRichEdit(QTextEdit* memo) {
  if (!memo) return;
  QTextCursor curseur = memo->textCursor();
  const int position = curseur.position();
  curseur.select(QTextCursor::Document);
  QTextCharFormat format;
  format.setFontPointSize(TailleFonteMemo);
  format.setFontWeight(QFont::Normal);
  format.setFontItalic(false);
  format.setFontUnderline(false);
  format.setFontStrikeOut(false);
  // Merging changes just the properties set above; others, such as colours, stay as they were.
  curseur.mergeCharFormat(format);
  curseur.clearSelection();
  // Makes the text typed next follow the reset format too.
  memo->setCurrentCharFormat(curseur.charFormat());
  QFont f = memo->font();
  f.setPointSize(TailleFonteMemo);
  memo->setFont(f);
  // Selecting the whole document moved this cursor. Setting the position also moves its anchor, so
  // the caret returns to its place but a former selection does not.
  curseur.setPosition(position);
  memo->setTextCursor(curseur);
}
