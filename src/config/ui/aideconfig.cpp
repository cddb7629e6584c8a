/*
 * Builds the help window in one pass: the text is chosen from sujet when the dialog is constructed
 * and is not refreshed afterwards.
 */
#include "config/ui/aideconfig.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/aideconfig.h"

TAideDlg::TAideDlg(QWidget* parent, Sujet sujet, const std::string& machine) : QDialog(parent) {
  setObjectName(QStringLiteral("AideDlg"));
  setWindowTitle(QString::fromUtf8(titreAideConfig));
  auto* v = new QVBoxLayout(this);
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName(QStringLiteral("Memo"));
  Memo->setReadOnly(true);
  // machine matters only for the configuration text; for the colour help it may stay empty.
  Memo->setPlainText(QString::fromStdString(sujet == Sujet::couleurs ? TexteAideCouleurs() : TexteAideConfig(machine)));
  v->addWidget(Memo);
  auto* boutons = new QDialogButtonBox(this);
  boutons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("OKBtn"));
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  v->addWidget(boutons);
  resize(560, 420);
}
