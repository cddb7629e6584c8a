// What the window tests of openings, merges and saves share: a file's
// bytes read and written, the open document's state and values, and a
// responder that answers every modal box in turn and records its text.
#pragma once
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "datawindow/ui/fvaleurs.h"
#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"

inline QByteArray contenu(const QString& nom) {
  QFile f(nom);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

inline void ecrit(const QString& nom, const QByteArray& octets) {
  QFile f(nom);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(octets);
}

// What the open document shows: its quantities, its sheet, its pages and
// the computed column z (= 2x + y) of page 1.
struct Tetat {
  int grandeurs = 0;
  std::vector<std::string> feuille;
  int pages = 0;
  int lignes = 0;
  std::vector<double> z;
  std::string nom;
  bool modifie = false;
  bool operator==(const Tetat&) const = default;
};

inline Tetat etat() {
  Tetat e;
  e.grandeurs = NbreGrandeurs;
  if (fenetresDocument.valeurs) e.feuille = fenetresDocument.valeurs->Memo();
  e.pages = NbrePages;
  if (NbrePages > 0 && pages[1]) {
    e.lignes = pages[1]->nmes();
    const TcodeGrandeur z = IndexNom("z");
    if (z != GrandeurInconnue) {
      const TVecteur& v = pages[1]->ValeurVar[static_cast<std::size_t>(z)];
      e.z.assign(v.begin(), v.begin() + std::min<std::ptrdiff_t>(e.lignes, static_cast<std::ptrdiff_t>(v.size())));
    }
  }
  e.nom = nomFichierDocument;
  e.modifie = ModifFichier;
  return e;
}

inline QString texte(const Tetat& e) {
  QString t = QString("%1 grandeurs, %2 lignes de feuille, %3 pages, %4 points, z:")
                  .arg(e.grandeurs)
                  .arg(e.feuille.size())
                  .arg(e.pages)
                  .arg(e.lignes);
  for (double v : e.z) t += " " + QString::number(v);
  return t + " [" + QString::fromStdString(e.nom) + "] modifié " + QString::number(e.modifie);
}

// Answers every modal box while it runs: message boxes by the button named
// in reponses (in turn; "ok" or the first button when none is left), other
// dialogs by the action given. Records the texts of the boxes.
class Trepondeur : public QObject {
public:
  QStringList textes;
  QStringList reponses;
  std::function<void(QWidget*)> dialogue;
  Trepondeur() {
    connect(&minuterie_, &QTimer::timeout, this, [this] { repond(); });
    minuterie_.start(30);
  }

private:
  void repond() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || w == dernier_) return;
    if (auto* b = qobject_cast<QMessageBox*>(w)) {
      dernier_ = w;
      textes << b->text();
      const QString nom = reponses.isEmpty() ? QString("ok") : reponses.takeFirst();
      if (auto* bouton = b->findChild<QPushButton*>(nom)) bouton->click();
      else b->accept();
      return;
    }
    if (dialogue) {
      dernier_ = w;
      dialogue(w);
    }
  }
  QTimer minuterie_;
  QPointer<QWidget> dernier_;
};

// Every value of the document by quantity name: each page's rows of a
// variable, each page's value of a constant.
inline std::map<std::string, std::vector<double>> toutesLesValeurs() {
  std::map<std::string, std::vector<double>> v;
  for (int q = 0; q < NbreGrandeurs; ++q) {
    const Tgrandeur* g = grandeurs[static_cast<std::size_t>(q)];
    if (!g) continue;
    std::vector<double>& l = v[g->nom];
    for (int p = 1; p <= NbrePages; ++p) {
      const Tpage& page = *pages[static_cast<std::size_t>(p)];
      if (g->genreG == Variable) {
        const TVecteur& c = page.ValeurVar[static_cast<std::size_t>(q)];
        for (int i = 0; i < page.nmes() && static_cast<std::size_t>(i) < c.size(); ++i) l.push_back(c[static_cast<std::size_t>(i)]);
      } else if (g->genreG == Constante) {
        l.push_back(page.ValeurConst[static_cast<std::size_t>(q)]);
      }
    }
  }
  return v;
}

// Every text of the document: each quantity's name, unit and meaning, the
// sheet, the model text and each page's comment.
inline QStringList textesDocument() {
  QStringList t;
  for (int q = 0; q < NbreGrandeurs; ++q)
    if (const Tgrandeur* g = grandeurs[static_cast<std::size_t>(q)])
      t << QString::fromStdString(g->nom + " | " + g->nomUnite() + " | " + g->fonct.expression);
  if (fenetresDocument.valeurs)
    for (const std::string& l : fenetresDocument.valeurs->Memo()) t << QString::fromStdString(l);
  PrendTexteModele();
  for (int i = 0; i < TexteModele.Count(); ++i) t << QString::fromStdString(TexteModele[i]);
  for (int p = 1; p <= NbrePages; ++p) t << QString::fromStdString(pages[static_cast<std::size_t>(p)]->CommentaireP);
  return t;
}

// The same double, NaN included.
inline bool memesValeurs(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
  return true;
}

