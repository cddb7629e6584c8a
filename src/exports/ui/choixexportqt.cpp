#include "exports/ui/choixexportqt.h"

#include <QHBoxLayout>

TchoixExportQt::TchoixExportQt(bool latex, QWidget* parent) : QWidget(parent), latex_(latex) {
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  grandeurs = new QCheckBox("Expressions", this);
  grandeurs->setObjectName("GrandeursCB");
  l->addWidget(grandeurs);
  variab = new QGroupBox("&Variables", this);
  variab->setObjectName("VariabGB");
  auto* lv = new QHBoxLayout(variab);
  tableauVariab = new QCheckBox("Tableau", variab);
  tableauVariab->setObjectName("TableauVariabCB");
  modeleVariab = new QCheckBox("Modélisation", variab);
  modeleVariab->setObjectName("ModeleVariabCB");
  grapheVariab = new QCheckBox("Graphe", variab);
  grapheVariab->setObjectName("GrapheVariabCB");
  for (QCheckBox* c : {tableauVariab, modeleVariab, grapheVariab}) lv->addWidget(c);
  l->addWidget(variab);
  param = new QGroupBox("&Paramètres", this);
  param->setObjectName("ParamGB");
  auto* lp = new QHBoxLayout(param);
  tableauParam = new QCheckBox("Tableau", param);
  tableauParam->setObjectName("TableauParamCB");
  lp->addWidget(tableauParam);
  l->addWidget(param);
  autresLayout_ = new QVBoxLayout;
  l->addLayout(autresLayout_);
  pages = new QGroupBox("Options pages", this);
  pages->setObjectName("GraphePageRG");
  auto* lg = new QHBoxLayout(pages);
  pageCourante = new QRadioButton("Page courante", pages);
  choixPages = new QRadioButton("Choix des pages", pages);
  choixPages->setToolTip("Choix des pages superposées");
  lg->addWidget(pageCourante);
  lg->addWidget(choixPages);
  pageCourante->setChecked(true);
  l->addWidget(pages);
  lit(TchoixParties{});
}

void TchoixExportQt::prepare(TsourcesExport& s) {
  const TvisibiliteExport v = VisibiliteExport(s, latex_);
  tableauVariab->setVisible(v.tableauVariab);
  modeleVariab->setVisible(v.modeleVariab);
  if (!latex_ && !v.modeleVariab) modeleVariab->setChecked(false);
  grapheVariab->setVisible(s.graphe != nullptr);
  variab->setVisible(v.tableauVariab || v.modeleVariab || s.graphe);
  param->setVisible(v.tableauParam);
  pages->setVisible(v.pages);
  pageCourante->setChecked(true);
  for (Tautre& a : autres_) delete a.groupe;
  autres_.clear();
  for (const TpartieFenetre& f : s.autres) {
    Tautre a;
    a.groupe = new QGroupBox(QString::fromStdString(f.groupe), this);
    auto* h = new QHBoxLayout(a.groupe);
    a.graphe = new QCheckBox("Graphe", a.groupe);
    a.tableau = new QCheckBox("Tableau", a.groupe);
    a.modele = new QCheckBox("Modélisation", a.groupe);
    a.graphe->setChecked(f.graphe);
    a.tableau->setChecked(f.tableau);
    a.modele->setChecked(f.modelisation);
    a.graphe->setVisible(static_cast<bool>(f.grapheLatex) || static_cast<bool>(f.imprimeGraphe));
    a.tableau->setVisible(static_cast<bool>(f.tableaux));
    a.modele->setVisible(static_cast<bool>(f.modele));
    for (QCheckBox* c : {a.graphe, a.tableau, a.modele}) h->addWidget(c);
    autresLayout_->addWidget(a.groupe);
    autres_.push_back(a);
  }
}

TchoixParties TchoixExportQt::choix() const {
  TchoixParties c;
  c.grandeurs = grandeurs->isChecked();
  c.tableauVariab = tableauVariab->isChecked();
  c.modeleVariab = modeleVariab->isChecked();
  c.grapheVariab = grapheVariab->isChecked();
  c.tableauParam = tableauParam->isChecked();
  c.choixPages = choixPages->isChecked();
  return c;
}

void TchoixExportQt::lit(const TchoixParties& c) {
  grandeurs->setChecked(c.grandeurs);
  tableauVariab->setChecked(c.tableauVariab);
  modeleVariab->setChecked(c.modeleVariab);
  grapheVariab->setChecked(c.grapheVariab);
  tableauParam->setChecked(c.tableauParam);
}

void TchoixExportQt::litAutres(TsourcesExport& s) const {
  for (std::size_t i = 0; i < autres_.size() && i < s.autres.size(); ++i) {
    s.autres[i].graphe = autres_[i].graphe->isChecked();
    s.autres[i].tableau = autres_[i].tableau->isChecked();
    s.autres[i].modelisation = autres_[i].modele->isChecked();
  }
}
