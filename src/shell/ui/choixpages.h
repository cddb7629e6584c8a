// The page choice dialog: one check box per page ("Page n : comment"); OK
// makes the checked pages active. Captioned for selection or grouping; its
// status line warns that grouping does not superimpose.
#pragma once
#include <QDialog>

class QLabel;
class QListWidget;

class TChoixPagesDlg : public QDialog {
  Q_OBJECT
public:
  explicit TChoixPagesDlg(QWidget* parent = nullptr);
  // Fills the list from the document and shows the status line or not.
  void prepare(const QString& titre, bool avecStatut);
  // The choice applied to the pages (AppliqueChoixPages).
  bool applique() const;
  QListWidget* liste() const { return liste_; }

private:
  QListWidget* liste_ = nullptr;
  QLabel* statut_ = nullptr;
};

inline constexpr const char* titreChoixPages = "Choix des pages actives";
inline constexpr const char* titreGrouperPages = "Choix des pages à regrouper en une seule";
inline constexpr const char* avertissementGrouper = "Attention : regroupe ne superpose pas";
