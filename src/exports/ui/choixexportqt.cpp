#include "exports/ui/choixexportqt.h"

#include <QHBoxLayout>
#include <tuple>

#include "graph/ui/selectpagedlg.h"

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
  tangente = new QCheckBox(variab);
  tangente->setObjectName("TangenteCB");
  for (QCheckBox* c : {tableauVariab, modeleVariab, grapheVariab, tangente}) lv->addWidget(c);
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
  pagesBtn = new QPushButton("Choix", pages);
  pagesBtn->setObjectName("PagesBtn");
  pagesBtn->setAutoDefault(false);
  pagesBtn->setToolTip(latex ? "Choix des pages enregistrées" : "Choix des pages superposées");
  lg->addWidget(pageCourante);
  lg->addWidget(choixPages);
  lg->addWidget(pagesBtn);
  pageCourante->setChecked(true);
  pagesBtn->setVisible(false);
  connect(choixPages, &QRadioButton::toggled, pagesBtn, &QWidget::setVisible);
  // The print dialog's choice announces no superposition; the LaTeX
  // export's neither, whatever window asked for pages last.
  connect(pagesBtn, &QPushButton::clicked, this, [this] {
    ChoixDesPages(this, latex_ ? "Choix des pages à sauver" : "Choix des pages à imprimer", true);
  });
  l->addWidget(pages);
  lit(TchoixParties{});
}

void TchoixExportQt::prepare(TsourcesExport& s) {
  const TvisibiliteExport v = VisibiliteExport(s, latex_);
  tableauVariab->setVisible(v.tableauVariab);
  // A hidden box keeps the user's choice (kept in the settings); only what
  // shows is printed or exported.
  modeleVariab->setVisible(v.modeleVariab);
  grapheVariab->setVisible(s.graphe != nullptr);
  tangente->setText(QString::fromStdString(CaptionTableauConstructions(latex_)));
  tangente->setVisible(v.tangente);
  variab->setVisible(v.tableauVariab || v.modeleVariab || s.graphe);
  tableauParam->setVisible(v.tableauParam);
  bool grapheParam = false;
  pages->setVisible(v.pages);
  pageCourante->setChecked(true);
  for (Tautre& a : autres_) {
    if (a.groupe) delete a.groupe;
    else
      for (QCheckBox* c : {a.graphe, a.tableau, a.modele}) delete c;
  }
  autres_.clear();
  for (const TpartieFenetre& f : s.autres) {
    Tautre a;
    // The parameters graph's boxes join the parameter table's group.
    const bool dansParam = f.groupe == param->title().toStdString();
    grapheParam = grapheParam || dansParam;
    a.groupe = dansParam ? nullptr : new QGroupBox(QString::fromStdString(f.groupe), this);
    QWidget* parent = dansParam ? static_cast<QWidget*>(param) : a.groupe;
    QBoxLayout* h = dansParam ? static_cast<QBoxLayout*>(param->layout()) : new QHBoxLayout(a.groupe);
    a.graphe = new QCheckBox("Graphe", parent);
    // The parameter table is the group's own box.
    a.tableau = dansParam ? nullptr : new QCheckBox("Tableau", parent);
    a.modele = new QCheckBox("Modélisation", parent);
    if (dansParam) {
      a.graphe->setObjectName("GrapheParamCB");
      a.modele->setObjectName("ModeleParamCB");
    }
    for (const auto& [c, coche, offerte] :
         {std::tuple{a.graphe, f.graphe, static_cast<bool>(f.grapheLatex) || static_cast<bool>(f.imprimeGraphe)},
          std::tuple{a.tableau, f.tableau, static_cast<bool>(f.tableaux)},
          std::tuple{a.modele, f.modelisation, static_cast<bool>(f.modele)}})
      if (c) {
        c->setChecked(coche);
        c->setVisible(offerte);
        h->addWidget(c);
      }
    if (a.groupe) autresLayout_->addWidget(a.groupe);
    autres_.push_back(a);
  }
  param->setVisible(v.tableauParam || grapheParam);
}

TchoixParties TchoixExportQt::choix() const {
  TchoixParties c;
  c.grandeurs = grandeurs->isChecked();
  c.tableauVariab = tableauVariab->isChecked();
  c.modeleVariab = modeleVariab->isChecked();
  c.grapheVariab = grapheVariab->isChecked();
  c.tableauParam = tableauParam->isChecked();
  c.tangente = tangente->isChecked();
  c.choixPages = choixPages->isChecked();
  return c;
}

void TchoixExportQt::lit(const TchoixParties& c) {
  grandeurs->setChecked(c.grandeurs);
  tableauVariab->setChecked(c.tableauVariab);
  modeleVariab->setChecked(c.modeleVariab);
  grapheVariab->setChecked(c.grapheVariab);
  tableauParam->setChecked(c.tableauParam);
  tangente->setChecked(c.tangente);
}

void TchoixExportQt::litAutres(TsourcesExport& s) const {
  for (std::size_t i = 0; i < autres_.size() && i < s.autres.size(); ++i) {
    s.autres[i].graphe = autres_[i].graphe->isChecked();
    s.autres[i].tableau = autres_[i].tableau ? autres_[i].tableau->isChecked() : tableauParam->isChecked();
    s.autres[i].modelisation = autres_[i].modele->isChecked();
  }
}
