/*
 * Lays out the two axes as rows of one grid and converts between the fields and a TechelleCourbe,
 * with TsaisieEchelleCourbe as the textual step in both directions. Montre fills the fields and
 * Echelle reads them back. The polar box rearranges the fields through majDisposition, which keeps
 * the horizontal unit in oldUniteX meanwhile. Names and units travel apart from the scale, through
 * Noms and FixeNoms.
 */
#include "video/ui/dialogueechellecourbe.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "numeric/ui/boutonsdialogue.h"
#include "numeric/ui/chaineqt.h"


TEchelleBmpDlg::TEchelleBmpDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("EchelleBmpDlg");
  setWindowTitle("Détermination de l'échelle");
  auto* principal = new QVBoxLayout(this);
  auto* groupe = new QGroupBox("Données", this);
  auto* g = new QGridLayout(groupe);
  auto edit = [&](const char* nom, const QString& texte, int largeur) {
    auto* e = new QLineEdit(texte, groupe);
    e->setObjectName(nom);
    e->setMinimumWidth(largeur);
    return e;
  };
  const char* colonnes[] = {"Symbole", "Unité", "Origine", "Extrémité", " log.", "Signification"};
  // Column 0 is left to the row labels, so the six titles take columns 1 to 6.
  for (int c = 0; c < 6; ++c) g->addWidget(new QLabel(colonnes[c], groupe), 1, c + 1);
  // Spans columns 3 and 4, above "Origine" and "Extrémité".
  g->addWidget(new QLabel("Echelle", groupe), 0, 3, 1, 2, Qt::AlignHCenter);
  LabelX = new QLabel("Axe horizontal", groupe);
  LabelY = new QLabel("Axe vertical", groupe);
  NomX = edit("NomX", "X", 50);
  NomY = edit("NomY", "Y", 50);
  NomX->setMaxLength(8);
  NomY->setMaxLength(8);
  UniteX = edit("UniteX", "m", 50);
  UniteY = edit("UniteY", "m", 50);
  EditX0 = edit("EditX0", "", 70);
  EditY0 = edit("EditY0", "", 70);
  EditX = edit("EditX", "", 70);
  EditY = edit("EditY", "", 70);
  for (QLineEdit* e : {EditX, EditX0}) e->setToolTip("Longueur du vecteur horizontal tracé sur l'image ultérieurement");
  for (QLineEdit* e : {EditY, EditY0}) e->setToolTip("Longueur du vecteur vertical tracé sur l'image ultérieurement");
  logxcb = new QCheckBox(groupe);
  logxcb->setObjectName("logxcb");
  logycb = new QCheckBox(groupe);
  logycb->setObjectName("logycb");
  signifx = edit("signifx", "", 120);
  signify = edit("signify", "", 120);
  int c = 0;
  // The order in this list gives the column: label 0, name 1, unit 2, origin 3, end 4, log 5,
  // meaning 6. It must follow the titles above, and the vertical axis row must use the same order.
  for (QWidget* w : {static_cast<QWidget*>(LabelX), static_cast<QWidget*>(NomX), static_cast<QWidget*>(UniteX),
                     static_cast<QWidget*>(EditX0), static_cast<QWidget*>(EditX), static_cast<QWidget*>(logxcb),
                     static_cast<QWidget*>(signifx)})
    g->addWidget(w, 2, c++);
  c = 0;
  for (QWidget* w : {static_cast<QWidget*>(LabelY), static_cast<QWidget*>(NomY), static_cast<QWidget*>(UniteY),
                     static_cast<QWidget*>(EditY0), static_cast<QWidget*>(EditY), static_cast<QWidget*>(logycb),
                     static_cast<QWidget*>(signify)})
    g->addWidget(w, 3, c++);
  principal->addWidget(groupe);
  PolaireCB = new QCheckBox("Courbe en polaire", this);
  PolaireCB->setObjectName("PolaireCB");
  OrthoCB = new QCheckBox("Axes orthonormés", this);
  OrthoCB->setObjectName("OrthoCB");
  modifPointCB = new QCheckBox("Autoriser la correction locale des points", this);
  modifPointCB->setObjectName("modifPointCB");
  modifPointCB->setChecked(true);
  principal->addWidget(PolaireCB);
  principal->addWidget(OrthoCB);
  principal->addWidget(modifPointCB);
  // Connected last, once the fields that majDisposition touches exist.
  connect(PolaireCB, &QCheckBox::toggled, this, [this] { majDisposition(); });
  principal->addWidget(BoutonsDialogue(this, {.ok = QStringLiteral("OK"), .abandon = QStringLiteral("Annuler")}));
}

void TEchelleBmpDlg::Montre(const TechelleCourbe& e) {
  const TsaisieEchelleCourbe s = SaisieDepuisEchelle(e);
  EditX->setText(enQt(s.EditX));
  EditY->setText(enQt(s.EditY));
  EditX0->setText(enQt(s.EditX0));
  EditY0->setText(enQt(s.EditY0));
  logxcb->setChecked(s.logx);
  logycb->setChecked(s.logy);
  PolaireCB->setChecked(s.polaire);
  OrthoCB->setChecked(s.ortho);
  modifPointCB->setChecked(s.modifPoint);
  // setChecked is silent when the state does not change, so the layout is brought up to date here.
  // When the polar box did change, majDisposition runs twice, which it has to tolerate.
  majDisposition();
}

// Switches the fields between Cartesian and polar use. In polar the horizontal axis becomes an
// angle in degrees without bounds to type, and the vertical axis a radius starting from 0.
void TEchelleBmpDlg::majDisposition() {
  const bool polaire = PolaireCB->isChecked();
  EditX0->setVisible(!polaire);
  EditX->setVisible(!polaire);
  logxcb->setVisible(!polaire);
  logycb->setVisible(!polaire);
  EditY0->setEnabled(!polaire);
  UniteX->setEnabled(!polaire);
  if (polaire) {
    // The former text is not kept: after a return to Cartesian axes the field still shows 0.
    EditY0->setText("0");
    // The test keeps a second run in polar from saving the degree sign over the real unit. With
    // "m" typed, the first run stores "m" and shows "°", the second stores nothing, and unticking
    // brings "m" back.
    if (UniteX->text() != "°") oldUniteX = UniteX->text();
    UniteX->setText("°");
    LabelX->setText("Angle");
    LabelY->setText("Rayon");
  } else {
    // Only a degree sign is replaced. Without the test, a first Cartesian run would overwrite the
    // unit with an oldUniteX that is still empty.
    if (UniteX->text() == "°") UniteX->setText(oldUniteX);
    LabelX->setText("Axe horizontal");
    LabelY->setText("Axe vertical");
  }
}

// Copies the fields as they stand, hidden ones included; EchelleDepuisSaisie does the reading of
// the numbers and decides on success.
bool TEchelleBmpDlg::Echelle(TechelleCourbe& e, std::string& erreur) const {
  TsaisieEchelleCourbe s;
  s.EditX = enStd(EditX);
  s.EditX0 = enStd(EditX0);
  s.EditY = enStd(EditY);
  s.EditY0 = enStd(EditY0);
  s.logx = logxcb->isChecked();
  s.logy = logycb->isChecked();
  s.polaire = PolaireCB->isChecked();
  s.ortho = OrthoCB->isChecked();
  s.modifPoint = modifPointCB->isChecked();
  return EchelleDepuisSaisie(s, e, erreur);
}

TnomsCourbe TEchelleBmpDlg::Noms() const {
  // Matched by position with TnomsCourbe: six texts, horizontal before vertical in each pair.
  return {enStd(NomX), enStd(NomY), enStd(UniteX), enStd(UniteY), enStd(signifx), enStd(signify)};
}

// Does not refresh the layout. If the polar box is ticked, the unit given here shows until the
// next majDisposition, which moves it to oldUniteX and puts the degree sign back.
void TEchelleBmpDlg::FixeNoms(const TnomsCourbe& n) {
  NomX->setText(enQt(n.NomX));
  NomY->setText(enQt(n.NomY));
  UniteX->setText(enQt(n.UniteX));
  UniteY->setText(enQt(n.UniteY));
  signifx->setText(enQt(n.signifx));
  signify->setText(enQt(n.signify));
}
