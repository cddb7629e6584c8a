// "Ajout d'une page expérimentale": the columns of a table do not match the
// document's experimental variables; add the page anyway (1), open the table
// as a new document (6) or give up (2).
#pragma once
#include <QDialog>

#include <string>
#include <vector>

class QPushButton;
class QTableWidget;

class TAddPageExpDlg : public QDialog {
  Q_OBJECT
public:
  enum { resultatOK = 1, resultatAbandon = 2, resultatNouveauFichier = 6 };
  explicit TAddPageExpDlg(QWidget* parent = nullptr);
  // Row 0: the document's variables; row 1: the table's headings.
  void remplit(const std::vector<std::string>& actuelles, const std::vector<std::string>& ajoutees);

  QTableWidget* Grid;
  QPushButton* OKbtn;
  QPushButton* AddBtn;  // "Ajouter comme nouveau &fichier"
  QPushButton* escBtn;
};
