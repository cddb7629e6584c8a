#include "numeric/ui/dialoguefichier.h"

#include <QComboBox>
#include <QFileDialog>
#include <QProxyStyle>

#include <algorithm>

namespace {

// A list that drops down: the style hint of a popup over the box is off.
class StyleListeDeroulante : public QProxyStyle {
public:
  int styleHint(StyleHint h, const QStyleOption* o, const QWidget* w, QStyleHintReturn* r) const override {
    return h == QStyle::SH_ComboBox_Popup ? 0 : QProxyStyle::styleHint(h, o, w, r);
  }
};

}  // namespace

void ListeTypesStable(QFileDialog& d) {
  auto* types = d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  if (!types) return;  // a native dialog: its list is the platform's
  auto* style = new StyleListeDeroulante;
  style->setParent(types);
  types->setStyle(style);
}

QString ChoixFichierOuverture(QWidget* parent, const QString& titre, const QString& dossier,
                              const QStringList& filtres, int& indexFiltre) {
  QFileDialog d(parent, titre, dossier);
  d.setNameFilters(filtres);
  d.selectNameFilter(filtres.value(indexFiltre, filtres.value(0)));
  ListeTypesStable(d);
  d.setFileMode(QFileDialog::ExistingFile);
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  indexFiltre = std::max(0, static_cast<int>(filtres.indexOf(d.selectedNameFilter())));
  return d.selectedFiles().first();
}
