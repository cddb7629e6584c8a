/*
 * Collects the choices for a LaTeX export, has the document written and can start an editor on it.
 * Each showing gathers the sources anew, so the boxes follow their present state. enregistrer asks
 * for a file name and passes it to ExporteLatex, which gathers the sources again, puts the state
 * of the boxes into them and calls the free function of the same name. The editor's path lives in
 * LatexEditor, read from the user's ini file on construction and written back on destruction.
 */
#include "exports/ui/latexdlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "datawindow/ui/fvaleurs.h"
#include "docfiles/formats.h"
#include "exports/exportlatex.h"
#include "exports/ui/choixexportqt.h"
#include "exports/ui/sourcesqt.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"

namespace {
// findExecutable gives an empty string when the program is not on the PATH; the bare name is then
// used, so there is a default in both cases.
QString editeurParDefaut() {
  const QString trouve = QStandardPaths::findExecutable("texmaker");
  return trouve.isEmpty() ? QString("texmaker") : trouve;
}
}  // namespace

TLatexDlg::TLatexDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("LatexDlg");
  setWindowTitle("Exporter Latex");
  auto* l = new QVBoxLayout(this);
  choix_ = new TchoixExportQt(true, this);
  l->addWidget(choix_);
  auto* titre = new QGroupBox("Titre", this);
  auto* lt = new QHBoxLayout(titre);
  entete_ = new QLineEdit(titre);
  entete_->setObjectName("EnteteEdit");
  lt->addWidget(entete_);
  l->addWidget(titre);
  auto* edit = new QGroupBox("Editeur Latex", this);
  auto* le = new QVBoxLayout(edit);
  auto* ligne = new QHBoxLayout;
  editeur_ = new QLineEdit(edit);
  editeur_->setObjectName("PathEditorEdit");
  auto* parcourir = new QPushButton("...", edit);
  parcourir->setObjectName("EditorDirBtn");
  parcourir->setToolTip("Choix de l'éditeur Latex ");
  ligne->addWidget(editeur_);
  ligne->addWidget(parcourir);
  le->addLayout(ligne);
  lanceEditeur_ = new QCheckBox("Lancer après enregistrement", edit);
  lanceEditeur_->setObjectName("LanceEditorCB");
  le->addWidget(lanceEditeur_);
  l->addWidget(edit);
  auto* boutons = new QDialogButtonBox(this);
  QPushButton* save = boutons->addButton("&Enregistrer", QDialogButtonBox::AcceptRole);
  save->setObjectName("SaveBtn");
  save->setDefault(true);
  QPushButton* abandon = boutons->addButton("&Abandon", QDialogButtonBox::RejectRole);
  abandon->setObjectName("CancelBtn");
  l->addWidget(boutons);
  connect(save, &QPushButton::clicked, this, &TLatexDlg::enregistrer);
  connect(abandon, &QPushButton::clicked, this, &QDialog::reject);
  // setText does not send editingFinished, so code that changes the field must set LatexEditor
  // itself, as choisitEditeur does.
  connect(editeur_, &QLineEdit::editingFinished, this, [this] { LatexEditor = editeur_->text(); });
  connect(parcourir, &QPushButton::clicked, this, [this] {
    const QString f = QFileDialog::getOpenFileName(this, "Choix de l'éditeur Latex", QFileInfo(LatexEditor).path());
    if (!f.isEmpty()) choisitEditeur(f);
  });
  TiniMemoire ini;
  ini.Charge(FichierIniUtilisateur);
  LatexEditor = QString::fromStdString(ini.ReadString("Latex", "Editor", editeurParDefaut().toStdString()));
  editeur_->setText(LatexEditor);
  lanceEditeur_->setChecked(ini.ReadBool("Latex", "LanceEditor", false));
}

// The check box can still be read here: child widgets are deleted by the QWidget destructor, which
// runs after this body.
TLatexDlg::~TLatexDlg() {
  if (FichierIniUtilisateur.empty()) return;
  TiniFichier(FichierIniUtilisateur).Modifie([this](TiniMemoire& ini) {
    ini.WriteString("Latex", "Editor", LatexEditor.toStdString());
    ini.WriteBool("Latex", "LanceEditor", lanceEditeur_->isChecked());
    return true;
  });
}

bool TLatexDlg::choisitEditeur(const QString& chemin) {
  const QFileInfo f(chemin);
  // isFile is tested as well because a folder can also carry the executable permission. A refused
  // path leaves LatexEditor and the field as they were.
  if (!f.isFile() || !f.isExecutable()) {
    AfficheErreur("Le fichier " + chemin.toStdString() + " n'est pas un programme");
    return false;
  }
  LatexEditor = f.absoluteFilePath();
  editeur_->setText(LatexEditor);
  return true;
}

void TLatexDlg::showEvent(QShowEvent* e) {
  TsourcesExport s = SourcesFenetres();
  choix_->prepare(s);
  QDialog::showEvent(e);
}

void TLatexDlg::enregistrer() {
  QFileDialog d(this, "Exporter Latex", QString::fromStdString(NomExportPropose(".tex")));
  d.setObjectName("SaveDialog");
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setNameFilter("Fichier TeX (*.tex)");
  // A name typed without an extension gets one: rapport becomes rapport.tex.
  d.setDefaultSuffix("tex");
  if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) ExporteLatex(d.selectedFiles().first());
  accept();
}

bool TLatexDlg::ExporteLatex(const QString& F) {
  // Disabled so that no box or button can be used midway through the export; the matching
  // setEnabled(true) is below.
  setEnabled(false);
  TsourcesExport s = SourcesFenetres();
  choix_->litAutres(s);
  TchoixParties c = choix_->choix();
  c.titre = entete_->text().toStdString();
  std::string erreur;
  // The leading :: is needed: inside the class the plain name finds the member, which hides the
  // free function.
  const bool ok = ::ExporteLatex(F.toStdString(), c, s, erreur);
  if (!ok) AfficheErreur(erreur);
  if (lanceEditeur_->isChecked() && !LatexEditor.isEmpty()) {
    // An argument list, never a shell line: names with blanks pass whole.
    if (!QProcess::startDetached(LatexEditor, {F}))
      AfficheErreur("Impossible de lancer l'éditeur " + LatexEditor.toStdString());
  }
  setEnabled(true);
  if (FValeurs) FValeurs->TraceGrid();
  return ok;
}

TLatexDlg& LatexDlg(QWidget* parent) {
  static QPointer<TLatexDlg> d;
  // QPointer turns null when the parent deletes the dialog, so the next call builds a new one
  // instead of returning a dangling reference; parent counts only at creation.
  if (!d) d = new TLatexDlg(parent);
  return *d;
}
