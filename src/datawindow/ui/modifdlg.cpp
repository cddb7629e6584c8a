/*
 * Edits one quantity through the proprietes member, which holds the working values while the
 * widgets only display and collect them. Prepare loads a quantity into proprietes and copies it to
 * the fields. accept copies the fields back and lets Applique decide, and a refusal keeps the
 * dialog open with the focus on the field concerned. Prepare has to run before the dialog is
 * shown, because the constructor gives the fields no content and does not settle which ones are
 * visible.
 */
#include "datawindow/ui/modifdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "datawindow/ui/filtrestouches.h"
#include "numeric/hooks.h"
#include "numeric/ui/boutonsdialogue.h"
#include "numeric/ui/chaineqt.h"

TModifDlg::TModifDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("ModifDlg");
  setWindowTitle("Grandeurs");
  auto* l = new QVBoxLayout(this);
  // Created without a parent: addLayout further down hands it to the main layout. The widgets
  // belong to the dialog or to their group box, so the raw pointer members need no delete.
  auto* f = new QFormLayout;
  GenreLabel = new QLabel(this);
  GenreLabel->setObjectName("GenreLabel");
  f->addRow(GenreLabel);
  EditNom = new QLineEdit(this);
  EditNom->setObjectName("EditNom");
  EditUnite = new QLineEdit(this);
  EditUnite->setObjectName("EditUnite");
  EditComm = new QLineEdit(this);
  EditComm->setObjectName("EditComm");
  InstalleFiltreTouches(EditNom, FiltreNom);
  InstalleFiltreTouches(EditUnite, FiltreUnite);
  f->addRow("Symbole de la grandeur", EditNom);
  f->addRow("Unité de la grandeur", EditUnite);
  f->addRow("Commentaire", EditComm);
  PrecisionCB = new QComboBox(this);
  PrecisionCB->setObjectName("PrecisionCB");
  // Items go in table order, so the combo index is the index in formatsAffichage.
  // PrecisionCBChange, Prepare and accept all use it as the format number without conversion;
  // sorting or filtering the items would break that.
  for (const TformatAffichage& a : formatsAffichage) PrecisionCB->addItem(a.item);
  f->addRow("Format", PrecisionCB);
  LabelPrecision = new QLabel(this);
  PrecisionSE = new QSpinBox(this);
  PrecisionSE->setObjectName("PrecisionSE");
  f->addRow(LabelPrecision, PrecisionSE);
  AffSignifCB = new QCheckBox("Etiquette de graphe = commentaire", this);
  f->addRow(AffSignifCB);
  l->addLayout(f);

  IncertitudeGB = new QGroupBox(this);
  IncertitudeGB->setObjectName("IncertitudeGB");
  auto* fi = new QFormLayout(IncertitudeGB);
  EditIncertitude = new QLineEdit(IncertitudeGB);
  EditIncertitude->setObjectName("EditIncertitude");
  EditIncertitude->setToolTip("Expression de l'incertitude");
  EditIncertitude_TypeB = new QLineEdit(IncertitudeGB);
  EditIncertitude_TypeB->setObjectName("EditIncertitude_TypeB");
  EditIncertitude_TypeB->setToolTip("Deuxième cause d'incertitude (par ex. type B vs type A)");
  fi->addRow("Incertitude-type", EditIncertitude);
  fi->addRow("Deuxième incertitude (A vs. B)", EditIncertitude_TypeB);
  auto* bi = new QHBoxLayout;
  RazIncertitudeBtn = new QPushButton("RàZ", IncertitudeGB);
  RazIncertitudeBtn->setObjectName("RazIncertitudeBtn");
  auto* aideIncert = new QPushButton("?", IncertitudeGB);
  bi->addWidget(RazIncertitudeBtn);
  bi->addWidget(aideIncert);
  bi->addStretch();
  fi->addRow(bi);
  l->addWidget(IncertitudeGB);
  connect(aideIncert, &QPushButton::clicked, this, [] { AfficheAide(48); });
  // Resets the core's uncertainties and both fields together. The fields must be emptied too,
  // since accept reads them again and would put the old expressions back.
  connect(RazIncertitudeBtn, &QPushButton::clicked, this, [this] {
    proprietes.RazIncertitudes();
    EditIncertitude->clear();
    EditIncertitude_TypeB->clear();
  });

  CalculExpGB = new QGroupBox("Calcul automatique", this);
  CalculExpGB->setObjectName("CalculExpGB");
  auto* fc = new QVBoxLayout(CalculExpGB);
  ExpressionEdit = new QLineEdit(CalculExpGB);
  ExpressionEdit->setObjectName("ExpressionEdit");
  auto* le = new QFormLayout;
  le->addRow("Expression", ExpressionEdit);
  fc->addLayout(le);
  fc->addWidget(new QLabel("Donner l'expression pour remplir automatiquement la \n"
                           "grandeur, ceci uniquement dans la page courante\n"
                           "A utiliser avec précautions !",
                           CalculExpGB));
  l->addWidget(CalculExpGB);
  CalculVersExpCB = new QCheckBox("Figer la grandeur calculée", this);
  CalculVersExpCB->setObjectName("CalculVersExpCB");
  CalculVersExpCB->setToolTip("Convertit la grandeur calculée en une grandeur expérimentale");
  l->addWidget(CalculVersExpCB);
  auto* ug = new QHBoxLayout;
  UniteGrapheImposeeCB = new QCheckBox("Unité graphe imposée", this);
  UniteGrapheImposeeCB->setObjectName("UniteGrapheImposeeCB");
  EditUniteGraphe = new QLineEdit(this);
  EditUniteGraphe->setObjectName("EditUniteGraphe");
  InstalleFiltreTouches(EditUniteGraphe, FiltreUnite);
  ug->addWidget(UniteGrapheImposeeCB);
  ug->addWidget(EditUniteGraphe);
  l->addLayout(ug);
  // Follows toggled, so a setChecked from Prepare also moves the field's visibility, but only when
  // the state really changes.
  connect(UniteGrapheImposeeCB, &QCheckBox::toggled, EditUniteGraphe, &QWidget::setVisible);

  // The abandon handler clears modification before it closes, so that a caller asking
  // modification() afterwards reads false.
  l->addWidget(BoutonsDialogue(this, {.aide = 38, .surAbandon = [this] {
                                        proprietes.modification = false;
                                        reject();
                                      }}));
  // Connected last on purpose: adding the first item to the empty combo already changes its index,
  // and at that point LabelPrecision and PrecisionSE did not exist yet.
  connect(PrecisionCB, &QComboBox::currentIndexChanged, this, &TModifDlg::PrecisionCBChange);
}

// Shows the precision label and box only for formats that use them, then fits the box to the
// limits of the chosen format. Prepare calls it directly as well as through the combo's signal.
void TModifDlg::PrecisionCBChange() {
  const int f = PrecisionCB->currentIndex();
  const bool visible = PrecisionVisible(f);
  LabelPrecision->setVisible(visible);
  PrecisionSE->setVisible(visible);
  // Leaving here keeps the table lookup below to formats PrecisionVisible accepts; it must
  // therefore return true only for a valid index.
  if (!visible) return;
  // The leading :: reaches the free function, which the label member of the same name hides inside
  // the class.
  LabelPrecision->setText(enQt(::LabelPrecision(f)));
  const TformatAffichage& a = formatsAffichage[static_cast<std::size_t>(f)];
  // setRange also clamps the value already in the box: 8 becomes 5 when the new maximum is 5.
  PrecisionSE->setRange(a.mini, a.maxi);
}

void TModifDlg::Prepare(int index, Tgrandeur* g) {
  TproprietesGrandeur& p = proprietes;
  // The core is filled first, as every value and every enabled or visible state below is read from
  // it.
  p.Prepare(index, g);
  EditNom->setText(enQt(p.nom));
  EditNom->setEnabled(p.nomActif);
  EditComm->setText(enQt(p.commentaire));
  EditComm->setEnabled(p.nomActif);
  CalculExpGB->setVisible(p.calculExpVisible);
  GenreLabel->setText(enQt(p.genreLabel));
  CalculVersExpCB->setVisible(p.figerVisible);
  // Freezing and the fill expression are requests for this one use, not stored properties, so both
  // start blank each time and nothing carries over from the quantity edited before.
  CalculVersExpCB->setChecked(false);
  ExpressionEdit->clear();
  EditUnite->setText(enQt(p.unite));
  EditUnite->setEnabled(p.uniteActive);
  EditUnite->setVisible(p.uniteVisible);
  PrecisionCB->setCurrentIndex(p.format);
  // Called explicitly because setCurrentIndex emits nothing when the format is the one already
  // selected. It has to precede setValue: with a range of 1 to 5 left from another format, a
  // precision of 8 would be cut to 5.
  PrecisionCBChange();
  PrecisionSE->setValue(p.precisionU);
  EditIncertitude->setText(enQt(p.incertitudeA));
  EditIncertitude_TypeB->setText(enQt(p.incertitudeB));
  IncertitudeGB->setVisible(p.incertitudesVisibles);
  AffSignifCB->setChecked(p.affSignif);
  UniteGrapheImposeeCB->setChecked(p.uniteGrapheImposee);
  EditUniteGraphe->setText(enQt(p.uniteGraphe));
  // Set directly because toggled stays silent when the box keeps its state; on a first call with
  // no imposed unit the field would otherwise remain visible.
  EditUniteGraphe->setVisible(p.uniteGrapheImposee);
}

// Copies every field into proprietes, then applies. The copy happens before the check, so after a
// refusal proprietes holds the typed values, and the next OK overwrites them from the fields.
void TModifDlg::accept() {
  TproprietesGrandeur& p = proprietes;
  p.nom = enStd(EditNom->text());
  p.unite = enStd(EditUnite->text());
  p.commentaire = enStd(EditComm->text());
  p.format = PrecisionCB->currentIndex();
  p.precisionU = PrecisionSE->value();
  p.affSignif = AffSignifCB->isChecked();
  p.incertitudeA = enStd(EditIncertitude->text());
  p.incertitudeB = enStd(EditIncertitude_TypeB->text());
  p.expression = enStd(ExpressionEdit->text());
  p.figer = CalculVersExpCB->isChecked();
  p.uniteGrapheImposee = UniteGrapheImposeeCB->isChecked();
  p.uniteGraphe = enStd(EditUniteGraphe->text());
  // Without a lireMemo function the core works on an empty sheet.
  std::vector<std::string> memo = lireMemo ? lireMemo() : std::vector<std::string>{};
  // Applique is given a local copy of the sheet, and ecrireMemo is reached only once it succeeds,
  // so a refusal leaves the data window's memo as it was.
  if (!p.Applique(memo)) {
    switch (p.focus) {
      case TchampProprietes::nom: EditNom->setFocus(); break;
      case TchampProprietes::unite: EditUnite->setFocus(); break;
      // Both uncertainty expressions share this one focus value, which leads to the first field.
      case TchampProprietes::incertitude: EditIncertitude->setFocus(); break;
      case TchampProprietes::aucun: break;
    }
    return;
  }
  if (ecrireMemo) ecrireMemo(memo);
  QDialog::accept();
}
