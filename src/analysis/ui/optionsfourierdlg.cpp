/*
 * Holds two dialogs of the Fourier graph, one for its options and one for typing frequency limits.
 * The options dialog copies the global settings and those of its TgrapheFFT into four tabs when
 * built, and applique() later gathers the controls into one TchoixOptionsFourier for
 * AppliqueOptionsFourier(). The buttons for the frequency quantity, the colours and the pages open
 * dialogs of their own, outside that path. The limits dialog changes nothing itself: it returns
 * the typed texts and records whether the automatic scale was asked for.
 */
#include "analysis/ui/optionsfourierdlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/optionsfourier.h"
#include "datawindow/ui/filtrestouches.h"
#include "datawindow/ui/modifdlg.h"
#include "document/grandeur.h"
#include "document/tables.h"
#include "graph/reglagestrace.h"
#include "graph/ui/selectpagedlg.h"
#include "modelling/dialogueoptions.h"
#include "numeric/dossiers.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/enumerations.h"
#include "numeric/ui/boutonsdialogue.h"
#include "numeric/ui/chaineqt.h"

namespace {


// Each button's id is its place in items, and these ids are what the settings are converted to and
// from, so reordering the texts changes their meaning. The grid fills row by row: with 2 columns,
// item 4 goes to row 2, column 0.
QButtonGroup* groupeRadio(QWidget* parent, const QString& titre, const QStringList& items, int colonnes,
                          QVBoxLayout* dans) {
  auto* boite = new QGroupBox(titre, parent);
  auto* grille = new QGridLayout(boite);
  auto* g = new QButtonGroup(parent);
  for (int i = 0; i < items.size(); ++i) {
    auto* r = new QRadioButton(items[i], boite);
    g->addButton(r, i);
    grille->addWidget(r, i / colonnes, i % colonnes);
  }
  dans->addWidget(boite);
  return g;
}

}  // namespace

TOptionsFFTDlg::TOptionsFFTDlg(TgrapheFFT& fenetre, QWidget* parent) : QDialog(parent), f_(fenetre) {
  setObjectName(QStringLiteral("OptionsFFTDlg"));
  setWindowTitle(QStringLiteral("Options transformée de Fourier"));
  auto* h = new QHBoxLayout(this);
  pages = new QTabWidget(this);
  // Every tab's caption shown whole: the dialog widens to them.
  pages->setUsesScrollButtons(false);
  h->addWidget(pages, 1);
  // Abscissa.
  {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    // The frequency quantity: its name on the button, which opens its
    // properties.
    auto* ligne = new QHBoxLayout;
    labelNomTemps_ = new QLabel(w);
    labelNomTemps_->setObjectName(QStringLiteral("LabelNomTemps"));
    grandeurBtn = new QPushButton(w);
    grandeurBtn->setObjectName(QStringLiteral("GrandeurBtn"));
    grandeurBtn->setToolTip(QStringLiteral("Modification du nom, de l'affichage ..."));
    connect(grandeurBtn, &QPushButton::clicked, this, [this] { GrandeurFreqBtn(); });
    ligne->addWidget(labelNomTemps_);
    ligne->addWidget(grandeurBtn);
    ligne->addStretch(1);
    v->addLayout(ligne);
    // Needs both the label and the button above, as it writes to each.
    majNomFrequence();
    optimiseCB = new QCheckBox(QStringLiteral("Echelle de fréquence automatique"), w);
    v->addWidget(optimiseCB);
    auto* form = new QFormLayout;
    harmMinSE = new QSpinBox(w);
    // QSpinBox limits setValue() to its range, so a stored precision below 1 per mille shows as 1
    // and is applied as 1.
    harmMinSE->setRange(1, 100);
    harmMinSE->setObjectName(QStringLiteral("HarmMinSE"));
    harmMinSE->setToolTip(QStringLiteral("Niveau de validité"));
    harmMinSE->setStatusTip(QStringLiteral("Les valeurs plus petites en sont pas tabulées"));
    harmMinSE->setWhatsThis(harmMinSE->statusTip());
    form->addRow(QStringLiteral("‰ mini des harmoniques (tableau, son)"), harmMinSE);
    decalageSE = new QSpinBox(w);
    decalageSE->setRange(0, 5);
    decalageSE->setToolTip(QStringLiteral("Décalage en pixel entre les différents spectres"));
    form->addRow(QStringLiteral("Décalage des courbes"), decalageSE);
    v->addLayout(form);
    continuCB = new QCheckBox(QStringLiteral("Inclure le continu"), w);
    periodiqueCB = new QCheckBox(QStringLiteral("Signal périoidique"), w);
    v->addWidget(continuCB);
    v->addWidget(periodiqueCB);
    v->addStretch(1);
    pages->addTab(w, QStringLiteral("Abscisse"));
  }
  // Window.
  {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    reglePeriodeCB = new QCheckBox(QStringLiteral("Réglage durée d'analyse"), w);
    v->addWidget(reglePeriodeCB);
    ajusteRG = groupeRadio(w, QStringLiteral("Si nombre de points différents de 2^n"),
                           {QStringLiteral("Interpolation"), QStringLiteral("Complément à zéro")}, 1, v);
    // Ids 0 to 4 stand directly for the values of FenetreFFT. Another window type needs its text
    // at the matching place and a higher bound than the 4 used when the setting is loaded.
    fenetreRG = groupeRadio(w, QStringLiteral("Fenêtre"),
                            {QStringLiteral("Naturelle (&rectangle)"), QStringLiteral("&Hamming"),
                             QStringLiteral("&Toit plat"), QStringLiteral("&Blackman"),
                             QStringLiteral("Naturelle &corrigée")},
                            2, v);
    v->addStretch(1);
    pages->addTab(w, QStringLiteral("Fenêtre"));
  }
  // Ordinate.
  {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    listeVariableBox = new QListWidget(w);
    listeVariableBox->setObjectName(QStringLiteral("ListeVariableBox"));
    // Several quantities can be drawn together. The mode is set before the list is filled, since
    // in single selection each setSelected() would undo the one before.
    listeVariableBox->setSelectionMode(QAbstractItemView::MultiSelection);
    v->addWidget(listeVariableBox);
    auto* form = new QFormLayout;
    widthEcranSE = new QSpinBox(w);
    widthEcranSE->setRange(1, 5);
    form->addRow(QStringLiteral("Epaisseur des traits"), widthEcranSE);
    // The default colours dialog, no graph refreshed by it.
    optionsBtn = new QPushButton(QStringLiteral("..."), w);
    optionsBtn->setObjectName(QStringLiteral("OptionsBtn"));
    optionsBtn->setToolTip(QStringLiteral("Couleurs, motifs des courbes"));
    // The button is greyed when no colours dialog has been installed at the time of building; the
    // click tests the hook again before calling it.
    optionsBtn->setEnabled(static_cast<bool>(dialogueCouleursDefaut));
    connect(optionsBtn, &QPushButton::clicked, this, [] {
      if (dialogueCouleursDefaut) dialogueCouleursDefaut();
    });
    form->addRow(QStringLiteral("Couleurs"), optionsBtn);
    v->addLayout(form);
    auto* db = new QHBoxLayout;
    decibelCB = new QCheckBox(QStringLiteral("en dB"), w);
    decibelCB->setToolTip(QStringLiteral("décibel"));
    labeldB_ = new QLabel(QStringLiteral("dB minimum"), w);
    editMindB = new QLineEdit(w);
    editMindB->setObjectName(QStringLiteral("EditMindB"));
    // The field is display only and changes through the two arrows, so its text is a whole number
    // that miniDecibel() can read back.
    editMindB->setEnabled(false);
    editMindB->setMaximumWidth(60);
    moinsdB_ = new QToolButton(w);
    moinsdB_->setObjectName(QStringLiteral("SpinMindBDown"));
    moinsdB_->setArrowType(Qt::DownArrow);
    plusdB_ = new QToolButton(w);
    plusdB_->setObjectName(QStringLiteral("SpinMindBUp"));
    plusdB_->setArrowType(Qt::UpArrow);
    connect(moinsdB_, &QToolButton::clicked, this, [this] { miniDecibel(false); });
    connect(plusdB_, &QToolButton::clicked, this, [this] { miniDecibel(true); });
    connect(decibelCB, &QCheckBox::toggled, this, [this](bool b) { montreDB(b); });
    db->addWidget(decibelCB);
    db->addWidget(labeldB_);
    db->addWidget(editMindB);
    db->addWidget(moinsdB_);
    db->addWidget(plusdB_);
    db->addStretch(1);
    v->addLayout(db);
    enveloppeCB = new QCheckBox(QStringLiteral("Tracé de l'enveloppe"), w);
    v->addWidget(enveloppeCB);
    // The ids follow the order of TordonneeFFT, as applique() casts the checked id straight to it.
    ordonneeRG = groupeRadio(w, QStringLiteral("Ordonnée"),
                             {QStringLiteral("amplitude"), QStringLiteral("puissance"), QStringLiteral("réduite")}, 3, v);
    pages->addTab(w, QStringLiteral("Ordonnée"));
  }
  // Superposition.
  {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    superPagesCB = new QCheckBox(QStringLiteral("Superposition des pages"), w);
    analyseurCB = new QCheckBox(QStringLiteral("Courbes séparées (non superposées)"), w);
    harmoniqueAffCB = new QCheckBox(QStringLiteral("Affichage de la valeur des harmoniques"), w);
    // The pages drawn superposed: the dialog's OK tells the window at once,
    // and the box follows, so that this dialog's OK does not undo it.
    auto* pagesBtn = new QPushButton(QStringLiteral("Pages"), w);
    pagesBtn->setObjectName(QStringLiteral("PagesBtn"));
    pagesBtn->setToolTip(QStringLiteral("Choix des pages superposées"));
    // Push buttons in a QDialog are auto-default, so without this Enter could open the page choice
    // while the focus is on this button.
    pagesBtn->setAutoDefault(false);
    connect(pagesBtn, &QPushButton::clicked, this, [this] {
      if (ChoixDesPages(this, QStringLiteral("Choix des pages affichées sur le graphe"), false))
        superPagesCB->setChecked(f_.GrapheFrequence.superposePage);
    });
    auto* superposition = new QHBoxLayout;
    superposition->addWidget(superPagesCB);
    superposition->addWidget(pagesBtn);
    superposition->addStretch(1);
    v->addLayout(superposition);
    v->addWidget(analyseurCB);
    v->addWidget(harmoniqueAffCB);
    auto* form = new QFormLayout;
    nbreRaiesUD = new QSpinBox(w);
    nbreRaiesUD->setRange(0, 16);
    form->addRow(QStringLiteral("Nombre de valeurs"), nbreRaiesUD);
    v->addLayout(form);
    v->addStretch(1);
    pages->addTab(w, QStringLiteral("Superposition"));
  }
  TboutonsFaits faits;
  auto* boutons = BoutonsDialogue(this, {.aide = aideOptionsFourier,
                                         .ok = QStringLiteral("OK"),
                                         .abandon = QStringLiteral("Annuler"),
                                         .libelleAide = QStringLiteral("Aide"),
                                         .nomAide = QStringLiteral("BtnHelp"),
                                         .sens = Qt::Vertical},
                                  &faits);
  helpBtn = faits.aide;
  h->addWidget(boutons);

  // The settings into the controls.
  fenetreRG->button(std::min<int>(FenetreFFT, 4))->setChecked(true);
  // The precision is shown in per mille and converted back by PrecisionDePourMille() in
  // applique().
  harmMinSE->setValue(PrecisionPourMille(PrecisionFFT));
  decalageSE->setValue(decalageSpectres);
  optimiseCB->setChecked(OptimiseNbreHarm);
  periodiqueCB->setChecked(Periodique);
  reglePeriodeCB->setChecked(ReglePeriode);
  // Button 1 is zero padding and button 0 interpolation; applique() tests for id 1 in the same
  // way.
  ajusteRG->button(complementZeroFFT ? 1 : 0)->setChecked(true);
  // A stored width outside the spin box's range is brought to the nearest end: 8 shows as 5, and 5
  // is what applique() then passes on.
  widthEcranSE->setValue(std::clamp(WidthEcran, 1, 5));
  nbreRaiesUD->setValue(std::clamp(NbreHarmAff, 0, 16));
  harmoniqueAffCB->setChecked(harmoniquesAff);
  TgrapheKor& g = f_.GrapheFrequence;
  superPagesCB->setChecked(g.superposePage);
  // The stored value must be one of the ids 0 to 2, because button() returns null for an unknown
  // id.
  ordonneeRG->button(f_.ordonneeFFTgr)->setChecked(true);
  // The box is ticked only for a decibel ordinate outside the sonogram, so in sonogram mode it
  // opens unticked whatever the graduation.
  decibelCB->setChecked(g.monde[1].Graduation == gdB && !f_.sonagramme);
  continuCB->setChecked(f_.ContinuInclus);
  // The threshold is kept twice: MiniDecibel holds the ratio that will be applied, and the field
  // shows it in dB. Code that changes one has to change the other, as miniDecibel() does.
  MiniDecibel = g.monde[1].MinidB;
  editMindB->setText(QString::number(MiniDecibelEnDB(MiniDecibel)));
  enveloppeCB->setChecked(f_.enveloppeSpectre);
  analyseurCB->setChecked(g.OptionGraphe.test(OgAnalyseurLogique));
  // Called directly because setChecked() emits no toggled signal when the box already has that
  // state, which would leave the threshold controls visible beside an unticked box.
  montreDB(decibelCB->isChecked());
  // Offers the variables that are not text, starting from index 1. Those already in ListeY are
  // preselected by name, so leaving the list alone keeps them chosen.
  for (int i = 1; i < NbreGrandeurs; ++i) {
    const Tgrandeur* q = grandeurs[i];
    if (!q || q->genreG != Variable || q->fonct.genreC == g_texte) continue;
    auto* item = new QListWidgetItem(enQt(q->nom), listeVariableBox);
    item->setSelected(std::find(f_.ListeY.begin(), f_.ListeY.end(), q->nom) != f_.ListeY.end());
  }
}

// Index 2 is the third tab added in the constructor; a tab inserted before it would shift this
// number.
void TOptionsFFTDlg::choisitPageOrdonnee() { pages->setCurrentIndex(2); }

// Copes with a document lacking either quantity: the missing name becomes an empty text, and the
// button is disabled when there is no frequency quantity to edit.
void TOptionsFFTDlg::majNomFrequence() {
  Tgrandeur* tri = indexVarTri < NbreGrandeurs ? grandeurs[indexVarTri] : nullptr;
  Tgrandeur* fq = NbreGrandeurs > 0 ? grandeurs[IndexFrequence] : nullptr;
  labelNomTemps_->setText(enQt("Grandeur inverse de " + (tri ? tri->nom : std::string()) + " : "));
  grandeurBtn->setText(enQt(fq ? fq->nom : std::string()));
  grandeurBtn->setEnabled(fq != nullptr);
}

void TOptionsFFTDlg::GrandeurFreqBtn() {
  if (NbreGrandeurs == 0 || !grandeurs[IndexFrequence]) return;
  TModifDlg d(this);
  d.Prepare(IndexFrequence);
  // The rest of the program is told only when the dialog is accepted. The name on the button is
  // read again in both cases.
  if (d.exec() == QDialog::Accepted) NotifieMaj(MajGrandeur, 0);
  majNomFrequence();
}

// Changes visibility alone; the threshold keeps its value while hidden and is still handed over by
// applique().
void TOptionsFFTDlg::montreDB(bool b) {
  labeldB_->setVisible(b);
  editMindB->setVisible(b);
  moinsdB_->setVisible(b);
  plusdB_->setVisible(b);
}

// Steps from the dB value on display to the one PasMiniDecibel() gives, up or down, then refreshes
// both the field and the ratio from that same number.
void TOptionsFFTDlg::miniDecibel(bool monte) {
  const int v = PasMiniDecibel(editMindB->text().toInt(), monte);
  editMindB->setText(QString::number(v));
  MiniDecibel = RatioMiniDecibel(v);
}

// Starts from the current common settings and replaces those that have a control here, so the
// others pass through unchanged. The graph is not touched until the last call, which receives the
// complete set of choices.
void TOptionsFFTDlg::applique() {
  TchoixOptionsFourier c;
  c.communs = ReglagesCommuns();
  c.communs.nbreHarmAff = nbreRaiesUD->value();
  c.communs.precisionFFT = PrecisionDePourMille(harmMinSE->value());
  // checkedId() is -1 when no button is checked, and the max turns that into the first choice: 3
  // stays 3, -1 becomes 0.
  c.communs.fenetreFFT = static_cast<std::uint8_t>(std::max(fenetreRG->checkedId(), 0));
  c.communs.complementZeroFFT = ajusteRG->checkedId() == 1;
  c.communs.widthEcran = widthEcranSE->value();
  c.communs.periodique = periodiqueCB->isChecked();
  c.harmoniquesAff = harmoniqueAffCB->isChecked();
  c.optimiseNbreHarm = optimiseCB->isChecked();
  c.reglePeriode = reglePeriodeCB->isChecked();
  c.decalageSpectres = decalageSE->value();
  c.enveloppe = enveloppeCB->isChecked();
  c.ordonnee = static_cast<TordonneeFFT>(std::max(ordonneeRG->checkedId(), 0));
  c.analyseur = analyseurCB->isChecked();
  c.superposePages = superPagesCB->isChecked();
  c.continu = continuCB->isChecked();
  c.decibel = decibelCB->isChecked();
  c.miniDecibel = MiniDecibel;
  // The names are collected in list order, not in the order they were clicked.
  for (int i = 0; i < listeVariableBox->count(); ++i)
    if (listeVariableBox->item(i)->isSelected()) c.quantites.push_back(enStd(listeVariableBox->item(i)->text()));
  // This is the top entry of the list, selected or not; it stays at its default when the list is
  // empty.
  if (listeVariableBox->count() > 0) c.premiere = enStd(listeVariableBox->item(0)->text());
  AppliqueOptionsFourier(f_, c);
}

// The graph is only read, to prefill the fields with the present limits. Labels use the frequency
// quantity's name and unit, such as "f Mini (Hz)"; without quantities the name is "f" and the
// brackets are empty.
TZoomManuelFFTdlg::TZoomManuelFFTdlg(const TgrapheKor& g, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ZoomManuelFFTdlg"));
  setWindowTitle(QStringLiteral("Echelle Manuelle FFT"));
  auto* form = new QFormLayout(this);
  const Tgrandeur* fq = NbreGrandeurs > 0 ? grandeurs[IndexFrequence] : nullptr;
  const std::string nom = fq ? fq->nom : std::string("f");
  const std::string unite = fq ? fq->nomUnite() : std::string();
  fminEdit = new QLineEdit(enQt(FormatValeur(g.monde[0].mini)), this);
  fminEdit->setObjectName(QStringLiteral("FminEdit"));
  fmaxEdit = new QLineEdit(enQt(FormatValeur(g.monde[0].maxi)), this);
  fmaxEdit->setObjectName(QStringLiteral("FmaxEdit"));
  // Only numbers are typed into the limits.
  for (QLineEdit* e : {fminEdit, fmaxEdit}) InstalleFiltreTouches(e, FiltreReel);
  form->addRow(enQt(nom + " Mini (" + unite + ")"), fminEdit);
  form->addRow(enQt(nom + " Maxi (" + unite + ")"), fmaxEdit);
  auto* boutons = new QDialogButtonBox(this);
  QPushButton* ok = boutons->addButton(QStringLiteral("Imposer l'échelle"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("OKBtn"));
  ok->setDefault(true);
  QPushButton* autoBtn = boutons->addButton(QStringLiteral("Echelle &automatique"), QDialogButtonBox::RejectRole);
  autoBtn->setObjectName(QStringLiteral("CancelBtn"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // Cancelling with Escape also ends in reject(), so the flag is what lets the caller tell a
  // request for the automatic scale from a plain cancel. It is set before reject() closes the
  // dialog.
  connect(autoBtn, &QPushButton::clicked, this, [this] {
    automatique_ = true;
    reject();
  });
  form->addRow(boutons);
}

// The limits are handed back as typed, with no conversion or check that the minimum lies below the
// maximum; an emptied field gives an empty string.
std::string TZoomManuelFFTdlg::texteMini() const { return fminEdit->text().toStdString(); }
std::string TZoomManuelFFTdlg::texteMaxi() const { return fmaxEdit->text().toStdString(); }
