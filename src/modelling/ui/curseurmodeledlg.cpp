// The model cursor table window.
#include "modelling/ui/curseurmodeledlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "graph/equivalences.h"
#include "graph/stylesgraphe.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/ui/chaineqt.h"

namespace {
// The position in the combo is cast directly to TPenStyle, so the order of these names must follow
// that enumeration.
const char* stylesTrait[] = {"Continu", "Tirets", "Points", "Tiret-point", "Tiret-point-point"};
// Red is in the low byte: 0x0000FF is red and 0xFF0000 is blue.
const std::array<TCouleur, 8> couleursTrait = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000,
                                               0x808080, 0x008080, 0x800080, 0x808000};
}  // namespace

TCurseurModeleDlg::TCurseurModeleDlg(QWidget* parent) : QDialog(parent) {
  // Not modal, so the graph stays usable while the table is open.
  setModal(false);
  auto* l = new QVBoxLayout(this);
  auto* haut = new QHBoxLayout;
  ModeleLabel = new QLabel(QString::fromUtf8(texteChoixModele));
  ModeleCombo = new QComboBox;
  haut->addWidget(ModeleLabel);
  haut->addWidget(ModeleCombo);
  l->addLayout(haut);
  Tableau = new QTableWidget(0, 3);
  Tableau->horizontalHeader()->hide();
  Tableau->verticalHeader()->hide();
  // The filter sees the table's keys before the table does, which lets it take Enter and the
  // graph's keys.
  Tableau->installEventFilter(this);
  l->addWidget(Tableau);
  auto* stylos = new QHBoxLayout;
  LigneCombo = new QComboBox;
  for (const char* s : stylesTrait) LigneCombo->addItem(QString::fromUtf8(s));
  ColorBox1 = new QComboBox;
  for (TCouleur c : couleursTrait) {
    // The number is stored as qulonglong, the type that FormActivate searches with and the handler
    // below reads back.
    ColorBox1->addItem(QString::number(c, 16), static_cast<qulonglong>(c));
    // Splits the colour from its low byte up: 0x008080 gives red 128, green 128, blue 0. The
    // swatch is shown beside the hexadecimal text.
    ColorBox1->setItemData(ColorBox1->count() - 1, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF),
                           Qt::DecorationRole);
  }
  stylos->addWidget(LigneCombo);
  stylos->addWidget(ColorBox1);
  l->addLayout(stylos);
  // Two rows of buttons: narrow, the table fits beside the curves.
  auto* boutons = new QGridLayout;
  TriBtn = new QPushButton(QStringLiteral("&Trier"));
  TriBtn->setToolTip(QStringLiteral("trier les tangentes selon l'abscisse"));
  RazBtn = new QPushButton(QStringLiteral("RàZ repères"));
  RazBtn->setToolTip(QStringLiteral("Remise à zéro"));
  RaztangenteBtn = new QPushButton(QStringLiteral("RàZ tangentes"));
  RaztangenteBtn->setToolTip(QStringLiteral("Remise à zéro des tangentes"));
  CopyBtn = new QPushButton(QStringLiteral("&Copier"));
  FermeBtn = new QPushButton(QStringLiteral("&Fermer"));
  HelpBtn = new QPushButton(QStringLiteral("Aide"));
  int rang = 0;
  for (auto* b : {TriBtn, RazBtn, RaztangenteBtn, CopyBtn, FermeBtn, HelpBtn}) {
    // Three buttons per row: the fourth, rank 3, starts the second row at column 0.
    boutons->addWidget(b, rang / 3, rang % 3);
    ++rang;
  }
  l->addLayout(boutons);

  // The mode is read at each call, so the pen combos always act on the pen of the mode in force at
  // that moment.
  auto stylosTangente = [this] {
    return curseur.mode == lrEquivalence || curseur.mode == lrTangente ||
           curseur.mode == lrEquivalenceManuelle;
  };
  connect(ModeleCombo, &QComboBox::activated, this, [this](int i) {
    // Typed cells are read back before the model changes, because Affiche then rebuilds the table
    // from the grid and would drop them.
    litGrille();
    curseur.ChangeModele(i);
    Affiche();
  });
  // The choice goes straight into the shared pen settings, not into members of the dialog; it is
  // written to the user's settings file only by the close button.
  connect(LigneCombo, &QComboBox::activated, this, [stylosTangente](int i) {
    (stylosTangente() ? styleTangente : styleReticule) = static_cast<TPenStyle>(i);
  });
  connect(ColorBox1, &QComboBox::activated, this, [this, stylosTangente] {
    (stylosTangente() ? couleurTangente : couleurReticule) =
        static_cast<TCouleur>(ColorBox1->currentData().toULongLong());
  });
  connect(TriBtn, &QPushButton::clicked, this, [this] {
    curseur.Trie();
    Affiche();
  });
  connect(RazBtn, &QPushButton::clicked, this, [this] {
    curseur.RazReperes();
    Affiche();
  });
  connect(RaztangenteBtn, &QPushButton::clicked, this, [this] {
    curseur.RazTangentes();
    Affiche();
  });
  connect(CopyBtn, &QPushButton::clicked, this, [this] {
    // Brings the typed cells into the grid, so that the copy includes them.
    litGrille();
    curseur.Copie();
  });
  connect(HelpBtn, &QPushButton::clicked, this, [] { AfficheAide(aideCurseurModele); });
  // Saves all the pen settings, including couleurMethTangente, which no control here changes, then
  // closes. Closing the window another way goes through closeEvent alone and does not write them.
  connect(FermeBtn, &QPushButton::clicked, this, [this] {
    TstylosCurseur s;
    s.styleTangente = styleTangente;
    s.styleReticule = styleReticule;
    s.couleurTangente = couleurTangente;
    s.couleurMethTangente = couleurMethTangente;
    s.couleurReticule = couleurReticule;
    EcritStylosCurseur(s, FichierIniUtilisateur);  // a failure is silent
    close();
  });
}

// Rebuilds each cell from the core's grid. setItem takes ownership of the new item and deletes the
// one it replaces.
void TCurseurModeleDlg::Affiche() {
  majEnCours_ = true;
  const auto& g = curseur.grille;
  Tableau->setRowCount(static_cast<int>(g.size()));
  for (int r = 0; r < static_cast<int>(g.size()); ++r)
    for (int c = 0; c < 3; ++c) {
      auto* it = new QTableWidgetItem(enQt(g[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
      // The first two rows are read-only, which is why litGrille starts at row 2.
      if (r < 2) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
      Tableau->setItem(r, c, it);
    }
  majEnCours_ = false;
}

// The reverse of Affiche for the editable rows. The loop is bounded by both the table and the
// grid, and a cell without an item leaves the grid's value unchanged.
void TCurseurModeleDlg::litGrille() {
  auto& g = curseur.grille;
  for (int r = 2; r < Tableau->rowCount() && r < static_cast<int>(g.size()); ++r)
    for (int c = 0; c < 3; ++c)
      if (QTableWidgetItem* it = Tableau->item(r, c))
        g[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = it->text().toStdString();
}

// Remplit and Active must run first: the title, hints, combo items and pen choice read below are
// taken from the core after them.
void TCurseurModeleDlg::FormActivate() {
  curseur.Remplit();
  curseur.Active();
  if (!curseur.titre.empty()) setWindowTitle(enQt(curseur.titre));
  Tableau->setToolTip(enQt(curseur.aideGrille));
  ModeleLabel->setVisible(curseur.comboVisible);
  ModeleCombo->setVisible(curseur.comboVisible);
  ModeleCombo->clear();
  for (const std::string& s : curseur.itemsCombo) ModeleCombo->addItem(enQt(s));
  const bool tangente = curseur.stylosTangente;
  LigneCombo->setToolTip(enQt(curseur.aideStylo));
  // The remainder keeps the index inside the five entries: a style numbered 5 would show the first
  // one.
  LigneCombo->setCurrentIndex(static_cast<int>(tangente ? styleTangente : styleReticule) % LigneCombo->count());
  const TCouleur couleur = tangente ? couleurTangente : couleurReticule;
  const int i = ColorBox1->findData(static_cast<qulonglong>(couleur));
  // A colour that is not in the list leaves the combo's selection alone; the pen itself keeps its
  // colour.
  if (i >= 0) ColorBox1->setCurrentIndex(i);
  Affiche();
}

bool TCurseurModeleDlg::eventFilter(QObject* objet, QEvent* e) {
  if (objet == Tableau && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // While a cell is edited its editor has the focus and keeps its keys.
    QWidget* focus = QApplication::focusWidget();
    // An open cell editor is a child of the table, so focus on a descendant other than the table
    // itself means that a cell is being edited.
    const bool edition = focus && focus != Tableau && Tableau->isAncestorOf(focus);
    // The graph's handler, when one is set, gets the key first and can consume it, even Enter.
    if (toucheGraphe && !edition && toucheGraphe(*k)) return true;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      // Entree works on the grid, so the typed text has to be there before the call.
      litGrille();
      const int r = Tableau->currentRow(), c = Tableau->currentColumn();
      // When the core accepts the entry, the table is redrawn and the cursor moves down one row in
      // the same column; on the last row it stays. Without a current cell, both indexes passed are
      // -1.
      if (curseur.Entree(r, c)) {
        Affiche();
        if (r + 1 < Tableau->rowCount()) Tableau->setCurrentCell(r + 1, c);
      }
      // Enter is consumed even when the entry is refused; otherwise QDialog could take it as a
      // press on its default button.
      return true;
    }
  }
  return QDialog::eventFilter(objet, e);
}

// The last typed cells are read before Ferme, so that the core closes with the values shown in the
// table.
void TCurseurModeleDlg::closeEvent(QCloseEvent* e) {
  litGrille();
  curseur.Ferme();
  QDialog::closeEvent(e);
}
