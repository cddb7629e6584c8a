/*
 * Shows two rows, frequency then amplitude, each with a check box, an editable name, the formatted
 * value and an editable meaning. The dialog works on its own copy s_ of the data: the constructor
 * fills the widgets from it, and OK writes them back into it before handing it to
 * AppliqueSauveFrequence, whose result decides whether the dialog closes.
 */
#include "analysis/ui/sauvefrequencedlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/grandeur.h"
#include "numeric/formatnombre.h"
#include "numeric/ui/boutonsdialogue.h"

TSaveHarmoniqueDlg::TSaveHarmoniqueDlg(const TsauveFrequence& s, QWidget* parent) : QDialog(parent), s_(s) {
  setObjectName(QStringLiteral("SaveHarmoniqueDlg"));
  setWindowTitle(QStringLiteral("Sauvegarde de la fréquence courante"));
  auto* v = new QVBoxLayout(this);
  auto* boite = new QGroupBox(QStringLiteral("Paramètres"), this);
  boite->setToolTip(QStringLiteral("Cocher les paramètres à sauvegarder"));
  auto* g = new QGridLayout(boite);
  g->addWidget(new QLabel(QStringLiteral("Nom"), boite), 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Valeur"), boite), 0, 2);
  g->addWidget(new QLabel(QStringLiteral("Signification"), boite), 0, 3);
  const QString items[2] = {QStringLiteral("Fréquence"), QStringLiteral("Amplitude")};
  for (std::size_t i = 0; i < 2; ++i) {
    // Row 0 holds the headings, so entry i sits on row i + 1. The object names follow: entry 0
    // gets Edit1 and Edit5, entry 1 gets Edit2 and Edit6.
    const int r = static_cast<int>(i) + 1;
    coche[i] = new QCheckBox(items[i], boite);
    coche[i]->setChecked(s_.coche[i]);
    edit[i] = new QLineEdit(QString::fromStdString(s_.nom[i]), boite);
    edit[i]->setObjectName(QStringLiteral("Edit%1").arg(r));
    Tgrandeur* q = s_.grandeur[i];
    // Without a Tgrandeur to format it, the value falls back on FormatValeur.
    auto* valeur = new QLabel(QString::fromStdString(q ? q->formatNombre(s_.valeur[i]) : FormatValeur(s_.valeur[i])), boite);
    signif[i] = new QLineEdit(QString::fromStdString(s_.signif[i]), boite);
    signif[i]->setObjectName(QStringLiteral("Edit%1").arg(r + 4));
    g->addWidget(coche[i], r, 0);
    g->addWidget(edit[i], r, 1);
    g->addWidget(valeur, r, 2);
    g->addWidget(signif[i], r, 3);
  }
  v->addWidget(boite);
  v->addWidget(BoutonsDialogue(this, {.surOK = [this] { OKBtnClick(); }}));
}

void TSaveHarmoniqueDlg::OKBtnClick() {
  for (std::size_t i = 0; i < 2; ++i) {
    s_.coche[i] = coche[i]->isChecked();
    s_.nom[i] = edit[i]->text().trimmed().toStdString();
    s_.signif[i] = signif[i]->text().toStdString();
  }
  // echec receives the index of the name field to correct; if it stays at -1 the dialog remains
  // open with the focus where it was.
  int echec = -1;
  if (!AppliqueSauveFrequence(s_, echec)) {
    if (echec >= 0) edit[static_cast<std::size_t>(echec)]->setFocus();
    return;
  }
  accept();
}
