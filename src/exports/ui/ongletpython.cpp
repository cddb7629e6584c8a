/*
 * Runs the user's Python script from a tab and shows its output. Affiche has to be called before a
 * run, since it creates the engine and connects its output to ecritConsole. CalcPythonBtnClick
 * then passes the script and a copy of the data window's memo to python_.Calcule, with a callback
 * that lets Qt events through so that Stop can work. Each edit of the script is copied to the data
 * window, FValeurs; texteConsole_ holds the console's text and the widget mirrors it.
 */
#include "exports/ui/ongletpython.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "datawindow/ui/fvaleurs.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/enumerations.h"
#include "numeric/hooks.h"

// The script with its line numbers in a margin on the left.
class TeditionScript : public QPlainTextEdit {
public:
  // The numbers are drawn by a child widget lying over the left viewport margin; the two signals
  // keep its width, scrolling and repainting in step with the text.
  explicit TeditionScript(QWidget* parent) : QPlainTextEdit(parent), numeros_(new Tnumeros(*this)) {
    numeros_->setObjectName("NumeroLigneMemo");
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { majMarge(); });
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& r, int dy) {
      // dy is the vertical scroll in pixels: the strip is shifted by as much. With no scroll, just
      // the band level with the changed text is redrawn.
      if (dy != 0) numeros_->scroll(0, dy);
      else numeros_->update(0, r.y(), numeros_->width(), r.height());
    });
    // An empty editor already has one block and sent no signal for it, so the first margin is set
    // directly.
    majMarge();
  }

protected:
  // In a scroll area this event follows the size of the viewport, so it also comes when majMarge
  // changes the margin, and the strip takes its new width here.
  void resizeEvent(QResizeEvent* e) override {
    QPlainTextEdit::resizeEvent(e);
    const QRect c = contentsRect();
    numeros_->setGeometry(QRect(c.left(), c.top(), largeur(), c.height()));
  }

private:
  class Tnumeros : public QWidget {
  public:
    explicit Tnumeros(TeditionScript& e) : QWidget(&e), e_(e) {}

  protected:
    void paintEvent(QPaintEvent* ev) override {
      QPainter p(this);
      p.fillRect(ev->rect(), QColor(235, 235, 235));
      p.setPen(Qt::darkGray);
      // Walks down from the first visible block, the bottom of one being the top of the next, and
      // stops below the area to repaint, so a long script costs no more than what is on screen.
      QTextBlock b = e_.firstVisibleBlock();
      int haut = qRound(e_.blockBoundingGeometry(b).translated(e_.contentOffset()).top());
      while (b.isValid() && haut <= ev->rect().bottom()) {
        const int bas = haut + qRound(e_.blockBoundingRect(b).height());
        // Blocks are numbered from 0, hence the 1 added; the 4 pixels keep the digits off the
        // text.
        if (b.isVisible())
          p.drawText(0, haut, width() - 4, e_.fontMetrics().height(), Qt::AlignRight,
                     QString::number(b.blockNumber() + 1));
        b = b.next();
        haut = bas;
      }
    }

  private:
    TeditionScript& e_;
  };

  // Counts decimal digits by dividing by 10: 1234 blocks give 4. A script of 7 lines gives 1,
  // raised to 2 so that the margin does not move at the tenth line.
  int largeur() const {
    int chiffres = 1;
    for (int n = std::max(1, blockCount()); n >= 10; n /= 10) ++chiffres;
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(2, chiffres);
  }
  void majMarge() { setViewportMargins(largeur(), 0, 0, 0); }
  Tnumeros* numeros_;
};

namespace {
// Trailing empty lines are dropped: the letter a followed by two line ends gives one line, and an
// empty text gives an empty vector.
std::vector<std::string> lignes(const QString& t) {
  std::vector<std::string> r;
  for (const QString& l : t.split('\n')) r.push_back(l.toStdString());
  while (!r.empty() && r.back().empty()) r.pop_back();
  return r;
}
QString texte(const std::vector<std::string>& l) {
  QStringList r;
  for (const std::string& s : l) r << QString::fromStdString(s);
  return r.join('\n');
}
}  // namespace

TongletPython::TongletPython(QWidget* parent) : QWidget(parent) {
  setObjectName("PythonSheet");
  auto* l = new QVBoxLayout(this);
  auto* barre = new QHBoxLayout;
  calculer_ = new QPushButton("Calculer", this);
  calculer_->setObjectName("CalcPythonBtn");
  stop_ = new QPushButton("Stop", this);
  stop_->setObjectName("StopPythonBtn");
  stop_->setEnabled(false);
  auto* aide = new QPushButton("Aide", this);
  auto* chemins = new QPushButton("Chemins Lib, DLL", this);
  chemins->setObjectName("PythonDllBtn");
  auto* efface = new QPushButton("Efface console", this);
  efface->setObjectName("EffaceConsoleBtn");
  versionLabel_ = new QLabel("Version de Python :", this);
  versionLabel_->setObjectName("PythonVersionLabel");
  versions_ = new QComboBox(this);
  versions_->setObjectName("cbPyVersions");
  versions_->setEnabled(false);
  for (QWidget* w : std::initializer_list<QWidget*>{calculer_, stop_, aide, chemins, efface, versionLabel_, versions_})
    barre->addWidget(w);
  barre->addStretch(1);
  l->addLayout(barre);
  auto* separe = new QSplitter(Qt::Horizontal, this);
  auto* gauche = new QSplitter(Qt::Vertical, separe);
  source_ = new TeditionScript(gauche);
  source_->setObjectName("MemoSource");
  source_->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont mono("Monospace");
  mono.setStyleHint(QFont::TypeWriter);
  source_->setFont(mono);
  source_->setTabStopDistance(4 * QFontMetricsF(mono).horizontalAdvance(' '));
  console_ = new QPlainTextEdit(gauche);
  console_->setObjectName("MemoResultat");
  console_->setReadOnly(true);
  console_->setFont(mono);
  console_->setStyleSheet("background: black; color: white;");
  liste_ = new QListWidget(separe);
  liste_->setObjectName("ListeGrandeurPython");
  separe->setStretchFactor(0, 4);
  separe->setStretchFactor(1, 1);
  l->addWidget(separe, 1);
  connect(calculer_, &QPushButton::clicked, this, &TongletPython::CalcPythonBtnClick);
  connect(stop_, &QPushButton::clicked, this, &TongletPython::StopBtnClick);
  connect(aide, &QPushButton::clicked, this, [] { AfficheAideMot("Python"); });
  connect(efface, &QPushButton::clicked, this, &TongletPython::effaceConsole);
  connect(chemins, &QPushButton::clicked, this, &TongletPython::PythonDllBtnClick);
  connect(liste_, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
    source_->insertPlainText(it->text());
    source_->setFocus();
  });
  connect(source_, &QPlainTextEdit::textChanged, this, [this] {
    if (FValeurs) FValeurs->setMemoSource(lignes(source_->toPlainText()));
  });
}

TongletPython::~TongletPython() = default;

// The buffer, the column and the widget are reset together, because ecritConsole relies on the
// first two to cut and place the next output.
void TongletPython::effaceConsole() {
  texteConsole_.efface();
  colonneConsole_ = 0;
  console_->clear();
}

void TongletPython::Affiche() {
  // The engine is tried for once, whether or not that succeeds; after a failure, later showings go
  // straight to the message.
  if (!essaye_) {
    essaye_ = true;
    if (fabriqueMoteurPython()) moteur_ = fabriqueMoteurPython()();
    if (moteur_) moteur_->sortie = [this](const std::string& t, std::uint64_t perdus) { ecritConsole(t, perdus); };
  }
  if (!moteur_) {
    versionLabel_->setText("Python non trouvé ; installer une distribution 64 bits)");
    effaceConsole();
    ajouteLigneConsole(std::string(messagePythonAbsent) + "\n" + messageDistributionPython);
    calculer_->setEnabled(false);
  } else if (versions_->count() == 0) {
    versions_->addItem(QString::fromStdString(moteur_->version()));
    versions_->setCurrentIndex(0);
    versionLabel_->setText("Version de Python :");
  }
  if (FValeurs) {
    std::vector<std::string> s = FValeurs->MemoSource();
    // The starting script is just displayed: with the signals blocked below, textChanged does not
    // copy it to the data window, whose script stays empty until the first edit.
    if (s.empty()) s = ScriptPythonInitial();
    const QSignalBlocker b(source_);
    // setPlainText would lose the cursor position and the undo history, so it is skipped when the
    // text is already the same.
    if (lignes(source_->toPlainText()) != s) source_->setPlainText(texte(s));
  }
  majListe();
  if (!moteur_) {
    // The tab cannot be used: said in two boxes, then back to the sheet.
    AfficheErreur(messagePythonAbsent);
    AfficheErreur(messageDistributionPython);
    if (FValeurs && FValeurs->isAncestorOf(this)) FValeurs->ActiveOnglet(Tonglet::expressions);
  }
}

void TongletPython::PythonDllBtnClick() {
  const std::string bibliotheque = moteur_ ? moteur_->bibliotheque() : std::string();
  if (bibliotheque.empty()) {
    AfficheErreur(messageAucuneDllPython);
    return;
  }
  ajouteLigneConsole("Python DLL: " + bibliotheque);
  QStringList dossiers;
  // moteur_ cannot be null here: without it the library name is empty and the method has returned.
  for (const std::string& d : moteur_->dossiersModules())
    if (!d.empty()) dossiers << QString::fromStdString(d);
  ajouteLigneConsole(("Lib and Dlls: " + dossiers.join(QDir::listSeparator())).toStdString());
}

void TongletPython::ecritConsole(const std::string& texte, std::uint64_t perdus) {
  const std::string t = CoupeLignesConsole(texte, colonneConsole_);
  const std::size_t avant = texteConsole_.fin().size();
  const std::uint64_t perdusAvant = texteConsole_.perdus();
  texteConsole_.ajoute(t, perdus);
  // The piece is appended alone if nothing was dropped and the buffer grew by exactly its length:
  // 100 bytes plus 20 must give 120. Otherwise the widget no longer matches the start of the
  // buffer and is filled again.
  if (texteConsole_.perdus() == perdusAvant && texteConsole_.fin().size() == avant + t.size()) {
    // insertPlainText writes at the cursor, which a click in the console may have moved.
    console_->moveCursor(QTextCursor::End);
    console_->insertPlainText(QString::fromStdString(t));
  } else {
    // Earlier output dropped: the console shows the note and what is kept.
    console_->setPlainText(QString::fromStdString(texteConsole_.texte()));
  }
  console_->moveCursor(QTextCursor::End);
}

// The line break goes before the line, except when nothing has been written yet. Output that was
// dropped still counts as written, hence the test on perdus.
void TongletPython::ajouteLigneConsole(const std::string& ligne) {
  ecritConsole(texteConsole_.fin().empty() && texteConsole_.perdus() == 0 ? ligne : "\n" + ligne, 0);
}

void TongletPython::majListe() {
  liste_->clear();
  for (const std::string& n : python_.ListeGrandeurs()) liste_->addItem(QString::fromStdString(n));
}

bool TongletPython::CalcPythonBtnClick() {
  // enCours_ is tested although the button is disabled: events are handled during the run, and
  // this public method could be called again from one of them.
  if (!moteur_ || enCours_ || NbrePages < 1) return false;
  // The script writes its results into the document: not under a computation.
  if (!DocumentLibre()) return false;
  enCours_ = true;
  calculer_->setEnabled(false);
  stop_->setEnabled(true);
  const std::vector<std::string> script = lignes(source_->toPlainText());
  std::vector<std::string> feuille = FValeurs ? FValeurs->Memo() : std::vector<std::string>{};
  const std::size_t avant = feuille.size();
  bool ok = false;
  // An exception must not leave the method, or enCours_ would stay true and block later runs.
  try {
    // Each call gives Qt up to 20 ms for pending events, which is how a click on Stop gets
    // through.
    ok = python_.Calcule(*moteur_, script, feuille, [] { QApplication::processEvents(QEventLoop::AllEvents, 20); });
  } catch (const std::exception& e) {
    AfficheErreur("Problème Python non prévu !");
    ajouteLigneConsole(e.what());
  }
  if (FValeurs) {
    FValeurs->coeur().modifPython = true;
    if (feuille.size() != avant) FValeurs->setMemo(feuille);
    FValeurs->coeur().tableau.MajGridVariab = true;
  }
  stop_->setEnabled(false);
  calculer_->setEnabled(true);
  enCours_ = false;
  majListe();
  NotifieMaj(MajValeur);
  return ok;
}

// Called from within CalcPythonBtnClick, through the events it lets in; outside a run it does
// nothing.
void TongletPython::StopBtnClick() {
  if (moteur_ && enCours_) moteur_->interromps();
}
