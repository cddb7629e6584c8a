#include "acquisition/ui/fenetreson.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressDialog>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>

#include "acquisition/decodeson.h"
#include "acquisition/transfertson.h"
#include "document/tables.h"
#include "numeric/dossiers.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/options.h"

namespace {

constexpr const char* titreSon = "Korvanel : lecture de fichier son";
constexpr int Marge = 2;  // pixels left free on each side of the whole sound's plot

}  // namespace

// A plot of the sound: the whole sound with the extract's band (avecBande),
// or the extract alone. Each pixel column shows the lowest and highest
// sample it covers.
class TvueSon : public QWidget {
public:
  TvueSon(TFenetreSon* f, bool entier) : QWidget(f), f_(f), entier_(entier) {
    setMouseTracking(entier);
    setMinimumHeight(120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }

protected:
  void resizeEvent(QResizeEvent*) override {
    if (entier_) f_->selection_.place(Marge, width() - 1 - Marge);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const TvecteurSon& s = f_->son_;
    if (f_->nomFichier_.isEmpty() || s.NbrePoints() < 2) return;
    const TselectionSon& sel = f_->selection_;
    const int gauche = entier_ ? Marge : 0, colonnes = width() - (entier_ ? 2 * Marge : 0);
    const int debut = entier_ ? 0 : sel.debut(), fin = entier_ ? s.NbrePoints() - 1 : sel.fin();
    if (entier_) {
      // The extract's band under the curve.
      p.setPen(QPen(QColor(0, 128, 128), 3));
      p.setBrush(QColor(192, 192, 192));
      p.drawRect(QRect(QPoint(sel.debutPB(), -2), QPoint(sel.finPB(), height())));
    } else {
      p.setPen(QPen(Qt::black, 2));
      p.drawRect(rect().adjusted(1, 1, -1, -1));
    }
    const double milieu = height() / 2.0, echelle = height() / 2.0 - 2;
    auto trace = [&](const std::vector<float>& v, const QColor& c) {
      p.setPen(c);
      const auto env = EnveloppeSon(v, debut, fin, colonnes);
      for (std::size_t k = 0; k < env.size(); ++k) {
        const int x = gauche + static_cast<int>(k);
        p.drawLine(x, static_cast<int>(milieu - env[k].second * echelle), x,
                   static_cast<int>(milieu - env[k].first * echelle));
      }
    };
    trace(s.valeur, Qt::blue);
    if (s.stereo) trace(s.valeurBis, Qt::red);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (!entier_ || f_->nomFichier_.isEmpty()) return;
    f_->selection_.presse(e->position().toPoint().x());
    curseur(f_->selection_.glisseEnCours());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!entier_ || f_->nomFichier_.isEmpty()) return;
    TselectionSon& sel = f_->selection_;
    const int x = e->position().toPoint().x();
    if (sel.glisseEnCours() != TselectionSon::Tglisse::aucun) {
      sel.glisse(x);
      update();
    } else {
      curseur(sel.prise(x));
    }
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (!entier_ || f_->nomFichier_.isEmpty()) return;
    f_->selection_.relache(e->position().toPoint().x());
    f_->appliqueSelection();
  }

private:
  void curseur(TselectionSon::Tglisse g) {
    using G = TselectionSon::Tglisse;
    setCursor(g == G::deplace ? Qt::OpenHandCursor : g == G::aucun ? Qt::ArrowCursor : Qt::SplitHCursor);
  }
  TFenetreSon* f_;
  bool entier_;
};

TFenetreSon::TFenetreSon(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("WaveForm");
  setWindowTitle(titreSon);
  auto* barre = new QToolBar(this);
  auto bouton = [&](const char* nom, const char* texte, const char* bulle) {
    auto* b = new QToolButton(barre);
    b->setObjectName(nom);
    b->setText(texte);
    b->setToolTip(bulle);
    barre->addWidget(b);
    return b;
  };
  connect(bouton("OpenFileBtn", "Ouvrir", "Ouvrir un fichier son"), &QToolButton::clicked, this,
          &TFenetreSon::ouvrirDialogue);
  traiter_ = bouton("KorvanelBtn", "Traiter", "Envoyer l'extrait au document");
  traiter_->setEnabled(false);
  connect(traiter_, &QToolButton::clicked, this, [this] { Transfere(); });
  barre->addSeparator();
  moins_ = bouton("ZoomMoinsBtn", "Zoom +", "Taille de la sélection / Zoom : sélection plus étroite");
  plus_ = bouton("ZoomPlusBtn", "Zoom -", "Taille de la sélection / Zoom : sélection plus large");
  connect(moins_, &QToolButton::clicked, this, [this] {
    if (selection_.retrecit()) appliqueSelection();
  });
  connect(plus_, &QToolButton::clicked, this, [this] {
    if (selection_.elargit()) appliqueSelection();
  });
  barre->addSeparator();
  connect(bouton("ExitBtn", "Quitter", "Fermer la fenêtre"), &QToolButton::clicked, this, &QWidget::close);

  auto* infos = new QHBoxLayout;
  dureeTotale_ = new QLabel(this);
  dureeTotale_->setObjectName("DureeTot");
  frequence_ = new QLabel(this);
  frequence_->setObjectName("FreqLabel");
  frequenceKor_ = new QLabel(this);
  frequenceKor_->setObjectName("FreqKorLabel");
  duree_ = new QLabel(this);
  duree_->setObjectName("DureeLabel");
  for (QLabel* l : {dureeTotale_, frequence_, frequenceKor_, duree_}) infos->addWidget(l);
  infos->addStretch();

  vue_ = new TvueSon(this, true);
  vue_->setObjectName("PaintBox");
  zoom_ = new TvueSon(this, false);
  zoom_->setObjectName("PaintBoxZoom");
  auto* l = new QVBoxLayout(this);
  l->addWidget(barre);
  l->addLayout(infos);
  l->addWidget(vue_, 1);
  l->addWidget(zoom_, 1);
  resize(900, 600);
}

TFenetreSon::~TFenetreSon() { effaceTemporaire(); }

void TFenetreSon::effaceTemporaire() {
  if (!temporaire_.empty()) std::remove(temporaire_.c_str());
  temporaire_.clear();
}

// Closing hides the window; the decoded file goes.
void TFenetreSon::closeEvent(QCloseEvent* e) {
  raz();
  effaceTemporaire();
  QWidget::closeEvent(e);
}

void TFenetreSon::raz() {
  setWindowTitle(titreSon);
  nomFichier_.clear();
  son_.vide();
  traiter_->setEnabled(false);
  update();
}

void TFenetreSon::ouvrirDialogue() {
  const QString filtre =
      "Fichiers son (*.wav *.mp3 *.aac *.mp4 *.m4a);;Fichiers WAV (*.wav);;Fichier MP3 (*.mp3);;"
      "Fichier AAC (*.aac);;Fichier MP4 (*.mp4 *.m4a)";
  const QString dossier = dernierDossier_.isEmpty() ? QString::fromStdString(RepertoireSon) : dernierDossier_;
  const QString nom = QFileDialog::getOpenFileName(this, "Ouvrir un fichier son", dossier, filtre);
  if (nom.isEmpty()) return;
  dernierDossier_ = QFileInfo(nom).absolutePath();
  OuvreFichier(nom);
}

bool TFenetreSon::OuvreFichier(const QString& nom) { return Charge(nom) && Montre(); }

bool TFenetreSon::Charge(const QString& nom) {
  traiter_->setEnabled(false);
  std::string lu = nom.toStdString();
  try {
    if (QFileInfo(nom).suffix().toUpper() != "WAV") {
      // Decoded into a file of the program's own, removed at close.
      effaceTemporaire();
      temporaire_ = NomFichierTemporaire("son", ".wav");
      setWindowTitle("Conversion ." + QFileInfo(nom).suffix().toUpper() + " -> .WAV ...");
      QProgressDialog progres("Conversion en WAV...", "Annuler", 0, 100, this);
      progres.setWindowModality(Qt::WindowModal);
      progres.setMinimumDuration(500);
      std::string erreur;
      const bool ok = DecodeEnWav(lu, temporaire_, erreur, [&](int p) {
        progres.setValue(p);
        QApplication::processEvents();
        return !progres.wasCanceled();
      });
      if (!ok) throw EWavError(erreur);
      lu = temporaire_;
    }
    son_.lit(lu);
    if (son_.NbrePoints() == 0) throw EWavError("Problème de lecture du fichier .wav");
  } catch (const std::exception& e) {
    AfficheErreur(e.what());
    raz();
    return false;
  }
  nomFichier_ = nom;
  return true;
}

bool TFenetreSon::Montre() {
  if (nomFichier_.isEmpty()) return false;
  setWindowTitle(QString(titreSon) + " [" + QFileInfo(nomFichier_).fileName() + "]" +
                 (son_.fichierTronque ? " (trop long donc tronqué)" : ""));
  selection_.initialise(son_.NbrePoints(), Marge, vue_->width() - 1 - Marge);
  dureeTotale_->setText(QString::fromStdString(selection_.libelleDuree(son_.freqAudio)));
  frequence_->setText(QString("Fech=%1 Hz").arg(son_.freqAudio));
  // A short sound goes to the document without being shown.
  if (son_.NbrePoints() < 44100) return Transfere();
  traiter_->setEnabled(true);
  appliqueSelection();
  return true;
}

void TFenetreSon::appliqueSelection() {
  duree_->setText(QString::fromStdString(selection_.libelleDuree(son_.freqAudio)));
  frequenceKor_->setText(QString::fromStdString(
      LibelleFreqKor(ChoixPasKor(static_cast<int>(son_.freqAudio), selection_.debut(), selection_.fin()))));
  vue_->update();
  zoom_->update();
}

bool TFenetreSon::Transfere() {
  std::string erreur;
  const bool nouveau = pageCourante == 0;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = TransfertSon(son_, selection_.debut(), selection_.fin(), erreur);
  QApplication::restoreOverrideCursor();
  if (!ok) {
    AfficheErreur(erreur);
    return false;
  }
  hide();
  if (apresTransfert) apresTransfert(nouveau);
  return true;
}
