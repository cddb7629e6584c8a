// The check boxes shared by the LaTeX and print dialogs ("Expressions", the
// "&Variables" and "&Paramètres" groups, the pages panel) and the analysis
// windows' groups, built from the sources and read back into the choices.
#pragma once
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <vector>

#include "exports/sourcesexport.h"

class TchoixExportQt : public QWidget {
  Q_OBJECT
public:
  explicit TchoixExportQt(bool latex, QWidget* parent = nullptr);
  // Shows the boxes the sources allow (FormActivate) and adds a group per
  // analysis window.
  void prepare(TsourcesExport& sources);
  // The state of the boxes.
  TchoixParties choix() const;
  void lit(const TchoixParties& c);
  // The analysis windows' choices written back into the sources.
  void litAutres(TsourcesExport& sources) const;

  QCheckBox *grandeurs, *tableauVariab, *modeleVariab, *grapheVariab, *tangente, *tableauParam;
  QGroupBox *variab, *param, *pages;
  QRadioButton *pageCourante, *choixPages;
  // "Choix des pages": the page choice, captioned for printing or saving.
  QPushButton* pagesBtn;

private:
  bool latex_;
  QVBoxLayout* autresLayout_;
  struct Tautre {
    QGroupBox* groupe;  // null: the boxes sit in the "&Paramètres" group
    QCheckBox *graphe, *tableau, *modele;
  };
  std::vector<Tautre> autres_;
};
