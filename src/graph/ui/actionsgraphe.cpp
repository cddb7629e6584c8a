/*
 * Gives a graph window its copy, save and print commands, and supplies the file and print dialogs
 * behind them. A triggered action asks the window's Tsource for what to act on; a drawn TgrapheKor
 * is preferred, and the picture callback serves when there is none. Saving runs from the choice of
 * a name, through the overwrite question, to the encoders VersFichier and ImageVersFichier. The
 * dialogs only return a name, and an empty one stands for a cancelled choice all along that path.
 */
#include "graph/ui/actionsgraphe.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

#include "graph/reglagestrace.h"
#include "graph/ui/exportgraphe.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/ui/dialoguefichier.h"
#include "numeric/ui/impressionqt.h"

namespace {

// The save dialog d shown: the name chosen (with the extension its
// default suffix adds to a bare name), or empty when cancelled. Whether
// an existing file is replaced is RemplacementPermis's, asked once.
std::string NomEnregistrementChoisi(QFileDialog& d) {
  d.setOption(QFileDialog::DontConfirmOverwrite);
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  return d.selectedFiles().first().toStdString();
}

}  // namespace

std::string ChoixFichierImage(QWidget* parent, const QString& titre) {
  QFileDialog d(parent, titre, QString::fromStdString(RepertoireData));
  d.setObjectName(QStringLiteral("SaveDialog"));
  d.setAcceptMode(QFileDialog::AcceptSave);
  // filtres and suffixes run in parallel: choosing "Bitmap (*.bmp)" gives k = 2 and the suffix
  // "bmp", so a typed "courbe" comes back as "courbe.bmp". A new format needs an entry at the same
  // place in both lists, and an extension that ImageVersFichier knows.
  const QStringList filtres{QStringLiteral("JPEG (*.jpg *.jpeg)"), QStringLiteral("PNG (*.png)"),
                            QStringLiteral("Bitmap (*.bmp)")};
  const QStringList suffixes{QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("bmp")};
  d.setNameFilters(filtres);
  d.selectNameFilter(filtres[1]);
  ListeTypesStable(d);
  // filterSelected follows the user's choices, so the suffix matching the filter preselected above
  // has to be set by hand.
  d.setDefaultSuffix(suffixes[1]);
  // The lists are copied into the lambda, while d is held by reference; d is also the connection's
  // context, so the lambda cannot run after the dialog is gone. A filter text not in the list
  // leaves the suffix as it was.
  QObject::connect(&d, &QFileDialog::filterSelected, &d, [&d, filtres, suffixes](const QString& f) {
    const qsizetype k = filtres.indexOf(f);
    if (k >= 0) d.setDefaultSuffix(suffixes[k]);
  });
  return NomEnregistrementChoisi(d);
}

std::string ChoixFichierEnregistrement(QWidget* parent, const QString& titre, const QString& initial,
                                       const QString& filtre, const QString& suffixe) {
  QFileDialog d(parent, titre, initial);
  d.setObjectName(QStringLiteral("SaveDialog"));
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setNameFilter(filtre);
  d.setDefaultSuffix(suffixe);
  return NomEnregistrementChoisi(d);
}

std::string ChoixFichierRemplacable(QWidget* parent, const QString& titre, const QString& initial,
                                    const QString& filtre, const QString& suffixe) {
  const std::string nom = ChoixFichierEnregistrement(parent, titre, initial, filtre, suffixe);
  // The test for an empty name comes first, so a cancelled dialog is not followed by the overwrite
  // question.
  return !nom.empty() && RemplacementPermis(nom) ? nom : std::string();
}

std::string ChoixFichierPython(QWidget* parent, const QString& titre, const QString& dossier) {
  return ChoixFichierRemplacable(parent, titre, dossier, QStringLiteral("Python (*.py)"), QStringLiteral("py"));
}

bool RemplacementPermis(const std::string& nomFichier) {
  const QFileInfo f(QString::fromStdString(nomFichier));
  // exists() follows links and is false for a link whose target is missing; isSymLink() catches
  // that case, so such a name is asked about too.
  if (!f.exists() && !f.isSymLink()) return true;
  return Confirmation(f.fileName().toStdString() + " existe déjà. Le remplacer ?");
}

bool ImprimeAvecDialogue(QWidget* parent, bool paysage,
                         const std::function<bool(QPrinter&, QPainter&, int&)>& corps) {
  // The dialog runs before the printer is fetched and the job started, so a cancelled one starts
  // no job. The lambda below adds the printer to the arguments that corps receives.
  if (!ParametreImprimante(parent)) return false;
  QPrinter& p = ImprimanteCourante();
  return ImprimeTravail(p, paysage, [&](QPainter& peintre, int& y) { return corps(p, peintre, y); });
}

TactionsDocument CreeActionsDocument(QObject& proprietaire) {
  auto cree = [&proprietaire](const char* nom, const QString& texte) {
    // The owner is the action's QObject parent and frees it; TactionsDocument holds plain
    // pointers, which must not be used once the owner is destroyed.
    auto* a = new QAction(texte, &proprietaire);
    a->setObjectName(QString::fromLatin1(nom));
    a->setCheckable(true);
    return a;
  };
  TactionsDocument d;
  d.incertitudes = cree("AffIncert", QStringLiteral("Tracé des incertitudes"));
  d.incertitudes->setIconText(QStringLiteral("Incert."));
  d.chi2 = cree("IncertChi2Item", QStringLiteral("Calcul avec incertitudes, χ²"));
  return d;
}

// ---- The commands of a window -------------------------------------------------------------------

TactionsGraphe* TactionsGraphe::Principal(const QWidget* fenetre) {
  if (!fenetre) return nullptr;
  // The constructor makes each set a direct child of its window, so a search without recursion
  // finds the window's own sets and leaves out those of graph windows nested inside it.
  for (TactionsGraphe* a : fenetre->findChildren<TactionsGraphe*>(Qt::FindDirectChildrenOnly))
    if (!a->secondaire_) return a;
  return nullptr;
}

TactionsGraphe::TactionsGraphe(QWidget& fenetre, Tsource source)
    : QObject(&fenetre), fenetre_(fenetre), source_(std::move(source)) {
  setObjectName(QStringLiteral("ActionsGraphe"));
  auto cree = [this](const char* nom, const QString& texte) {
    auto* a = new QAction(texte, &fenetre_);
    a->setObjectName(QString::fromLatin1(nom));
    // A shortcut given to the action works only while the focus is in this window or its children,
    // so several graph windows can use the same key. This context needs the action to be added to
    // the widget, as is done next.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    fenetre_.addAction(a);
    return a;
  };
  copier = cree("CopierItem", QStringLiteral("Copier graphe"));
  copier->setStatusTip(QStringLiteral("Copier le graphe dans le presse-papiers"));
  // format is read when the action is triggered, so a change to the field applies from the next
  // copy on.
  connect(copier, &QAction::triggered, this, [this] { Copie(format); });
  enregistrer = cree("EnregistrerGrapheItem", QStringLiteral("Enregistrer graphe"));
  connect(enregistrer, &QAction::triggered, this, [this] { Enregistre(); });
  imprimer = cree("ImprimeGrItem", QStringLiteral("&Imprimer graphe"));
  imprimer->setStatusTip(QStringLiteral("Imprimer le graphe"));
  connect(imprimer, &QAction::triggered, this, [this] { Imprime(); });
}

void TactionsGraphe::AppliqueModuleImpression(std::initializer_list<QAction*> boutons) {
  const bool permis = ModuleGraphePermis(moduleBoutonsImpression);
  // Null entries are skipped. The set's own print action follows the permission even when the list
  // is empty.
  for (QAction* a : boutons)
    if (a) {
      a->setVisible(permis);
      a->setEnabled(permis);
    }
  imprimer->setVisible(permis);
  imprimer->setEnabled(permis);
}

TgrapheKor* TactionsGraphe::graphe() const {
  // The callback is asked at each use instead of keeping the pointer, so the window may change its
  // graph between two commands. A graph whose grapheOK is false counts as none.
  TgrapheKor* g = source_.graphe ? source_.graphe() : nullptr;
  return g && g->grapheOK ? g : nullptr;
}

bool TactionsGraphe::Copie(TgrapheClipBoard f) {
  if (TgrapheKor* g = graphe()) {
    VersPressePapier(*g, f);
    return true;
  }
  if (!source_.image) return false;
  const QImage image = source_.image();
  // A null picture returns before the clipboard is touched, which keeps its former content.
  if (image.isNull()) return false;
  ImageVersPressePapier(image, f);
  return true;
}

bool TactionsGraphe::EnregistreSous(const std::string& nomFichier) {
  TgrapheKor* g = graphe();
  if (nomFichier.empty() || (!g && !source_.image)) return false;
  // A bare name is written with ".PNG": that is the file asked about.
  std::string nom = nomFichier;
  // With "courbe" the question is about "courbe.PNG"; ImageVersFichier then finds a suffix and
  // adds nothing more.
  if (QFileInfo(QString::fromStdString(nom)).suffix().isEmpty()) nom += ".PNG";
  if (!RemplacementPermis(nom)) return false;
  if (g) return VersFichier(*g, nom);
  return ImageVersFichier(source_.image, nom);
}

bool TactionsGraphe::Enregistre() {
  // Tested before the dialog opens, so the user is not asked for a name when there is nothing to
  // save. EnregistreSous repeats the test because it can be called directly.
  if (!graphe() && !source_.image) return false;
  return EnregistreSous(ChoixFichierImage(&fenetre_));
}

bool TactionsGraphe::Imprime() { return source_.imprime && source_.imprime(); }

void TactionsGraphe::AjouteAuMenu(QMenu& menu) const {
  if (!menu.isEmpty()) menu.addSeparator();
  menu.addAction(copier);
  menu.addAction(enregistrer);
  menu.addAction(imprimer);
}

void TactionsGraphe::MenuLocalSur(QWidget& vue, const QString& nom, std::function<void(QMenu&)> debut) {
  vue.setContextMenuPolicy(Qt::CustomContextMenu);
  // The menu is rebuilt at each right click, so debut can add entries that suit the current state.
  // debut and nom are copied because they are used long after this call returns. The three actions
  // belong to the window and outlive the local menu.
  connect(&vue, &QWidget::customContextMenuRequested, this, [this, &vue, nom, debut](const QPoint& p) {
    QMenu menu(&vue);
    menu.setObjectName(nom);
    if (debut) debut(menu);
    AjouteAuMenu(menu);
    menu.exec(vue.mapToGlobal(p));
  });
}
