// The start-up benchmark's peer: a plain Qt program that reads the value
// rows of a document written by bench_lecture (its first "VALEUR VAR"
// section, read as text) and shows the numbers in a QTableView, in a
// maximised window, as korvanel shows them in its data window.
//   pair_tableau_qt <document.kw3>
#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QTableView>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

class Tmodele : public QAbstractTableModel {
 public:
  Tmodele(std::vector<double> valeurs, int colonnes) : valeurs_(std::move(valeurs)), colonnes_(colonnes) {}
  int rowCount(const QModelIndex& = {}) const override {
    return colonnes_ ? static_cast<int>(valeurs_.size()) / colonnes_ : 0;
  }
  int columnCount(const QModelIndex& = {}) const override { return colonnes_; }
  QVariant data(const QModelIndex& i, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return QString::number(valeurs_[static_cast<std::size_t>(i.row() * colonnes_ + i.column())], 'g', 6);
  }

 private:
  std::vector<double> valeurs_;
  int colonnes_;
};

// The rows of the first value section: "&<n> VALEUR VAR" then n rows.
bool litValeurs(const char* nom, std::vector<double>& valeurs, int& colonnes) {
  std::ifstream f(nom, std::ios::binary);
  std::string ligne;
  long n = -1;
  while (std::getline(f, ligne))
    if (!ligne.empty() && ligne[0] == '&' && ligne.find("VALEUR") != std::string::npos &&
        ligne.find("VAR") != std::string::npos) {
      n = std::strtol(ligne.c_str() + 1, nullptr, 10);
      break;
    }
  if (n <= 0) return false;
  colonnes = 0;
  for (long r = 0; r < n && std::getline(f, ligne); ++r) {
    const char* p = ligne.data();
    const char* const fin = p + ligne.size();
    int c = 0;
    while (p < fin) {
      while (p < fin && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
      if (p >= fin) break;
      double v = 0;
      const auto r2 = std::from_chars(p, fin, v);
      if (r2.ec != std::errc()) return false;
      valeurs.push_back(v);
      p = r2.ptr;
      ++c;
    }
    if (r == 0) colonnes = c;
  }
  return colonnes > 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::vector<double> valeurs;
  int colonnes = 0;
  if (argc < 2 || !litValeurs(argv[1], valeurs, colonnes)) {
    std::fprintf(stderr, "pair_tableau_qt: document illisible\n");
    return 1;
  }
  QMainWindow fenetre;
  auto* vue = new QTableView;
  vue->setModel(new Tmodele(std::move(valeurs), colonnes));
  vue->verticalHeader()->setDefaultSectionSize(20);
  fenetre.setCentralWidget(vue);
  fenetre.showMaximized();
  return app.exec();
}
