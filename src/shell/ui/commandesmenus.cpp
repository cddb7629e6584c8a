// The main window's "&Pages" commands, new simulation documents, the
// "Options" command and the "&Aide" documents; the wiring of the Pages,
// Edition, Fenêtre, Options and Aide commands.
#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "editing/moteur.h"
#include "datawindow/ui/fvaleurs.h"
#include "docfiles/etatfichier.h"
#include "graph/ui/selectpagedlg.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "docfiles/clientacquisition.h"
#include "docfiles/configfenetres.h"
#include "docfiles/echange.h"
#include "docfiles/ecritkw3.h"
#include "editing/fichierlie.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "numeric/dossiers.h"
#include "numeric/enumerations.h"
#include "numeric/hooks.h"
#include "numeric/options.h"
#include "numeric/ui/boitemessage.h"
#include "numeric/ui/cadrefenetre.h"
#include "numeric/ui/chaineqt.h"
#include "shell/commandespages.h"
#include "shell/disposition.h"
#include "shell/menus.h"
#include "shell/optionsdialogue.h"
#include "shell/reglages.h"
#include "shell/ui/dialogueoptions.h"
#include "shell/ui/cartes.h"
#include "shell/ui/fenetreprincipale.h"
#include "acquisition/ui/fenetreson.h"
#include "video/optique.h"
#include "video/pointsimage.h"
#include "video/transfertvideo.h"
#include "video/ui/fenetrechrono.h"
#include "video/ui/fenetrecourbes.h"
#include "video/ui/fenetreoptique.h"
#include "video/ui/fenetrevideo.h"
#include "video/ui/panneaupointage.h"
#include "video/ui/pointagevideo.h"

namespace {

constexpr const char* messageInstallation = "Effectuer l'installation de Korvanel pour accéder à ";

// The child window that holds w, null when w is not in the area.
QMdiSubWindow* sousFenetreDe(QMdiArea* mdi, const QWidget* w) {
  for (QMdiSubWindow* s : mdi->subWindowList())
    if (s->widget() == w) return s;
  return nullptr;
}

}  // namespace

void TFKorvanelMain::creeCommandes() {
  const Tactions& a = actions_;
  // Pages
  // "&Acquisition" of the window menu adds a page the same way: it brings
  // back the window (or program) the document's data come from.
  for (QAction* c : {a.pageNouvelle, a.pageAjout, a.acquisition})
    connect(c, &QAction::triggered, this, &TFKorvanelMain::PageAddClick);
  // The data window's "Nouvelle page" button is the same command.
  commandeAjoutPage = [this] { PageAddClick(); };
  connect(a.pageClip, &QAction::triggered, this, &TFKorvanelMain::CollerPageItemClick);
  connect(a.collerPage, &QAction::triggered, this, &TFKorvanelMain::CollerPageItemClick);
  connect(a.pageSupprimer, &QAction::triggered, this, &TFKorvanelMain::PageDelClick);
  for (QAction* c : {a.pageSelectionner, a.choixPages})
    connect(c, &QAction::triggered, this, &TFKorvanelMain::PageSelectItemClick);
  connect(a.pageGrouper, &QAction::triggered, this, &TFKorvanelMain::PageGrouperItemClick);
  connect(a.grouperColonnes, &QAction::triggered, this, &TFKorvanelMain::GrouperColonnesItemClick);
  // "&Pages" when it opens (MenuPageClick).
  connect(menuPages_, &QMenu::aboutToShow, this, [this] {
    const TetatMenuPage e = EtatMenuPage();
    fixe(actions_.pageSupprimer, e.supprimer);
    fixe(actions_.pageGrouper, e.grouper);
    fixe(actions_.grouperColonnes, e.grouper);
    fixe(actions_.pageNouvelle, e.nouvelle);
    actions_.pageNouvelle->setText(QString::fromStdString(e.captionPremier));
    actions_.pageNouvelle->setVisible(e.premierVisible);
    fixe(actions_.pageClip, e.pressePapiers);
    actions_.pageClip->setVisible(e.pressePapiers);
  });
  // The page comment is edited in the page bar.
  commentaire_->setReadOnly(false);
  connect(commentaire_, &QLineEdit::textEdited, this, [](const QString& t) {
    CommentaireEditChange(t.toStdString());
    // A changed comment is a change of the document: closing asks about it.
    FixeModifFichier(true);
  });
  // The graph button always brings the graph window.
  if (auto* b = qobject_cast<QToolButton*>(panelStatut_->widgetForAction(a.graphe)))
    connect(b, &QToolButton::pressed, this, [this] { boutonGraphe_ = true; });
  // New documents
  connect(a.nouveauSimulation, &QAction::triggered, this, &TFKorvanelMain::NewSimulationItemClick);
  for (QAction* c : acqItems_) {
    presentes_.insert(c);
    fixe(c, true);
    connect(c, &QAction::triggered, this, [this, c] { AcqItemClick(c->data().toInt()); });
  }
  // Edition
  connect(menuEdition_, &QMenu::aboutToShow, this, &TFKorvanelMain::MenuEditionClick);
  connect(a.couper, &QAction::triggered, this, &TFKorvanelMain::CutItemClick);
  connect(a.copier, &QAction::triggered, this, &TFKorvanelMain::CopyItemClick);
  connect(a.coller, &QAction::triggered, this, &TFKorvanelMain::PasteItemClick);
  connect(a.supprimer, &QAction::triggered, this, &TFKorvanelMain::DeleteItemClick);
  connect(a.annuler, &QAction::triggered, this, &TFKorvanelMain::AnnulerItemClick);
  connect(a.restaurer, &QAction::triggered, this, &TFKorvanelMain::RestaurerItemClick);
  // "&En-tête d'impression": the header of printouts.
  connect(a.enTete, &QAction::triggered, this, [this] {
    bool ok = false;
    const QString t = QInputDialog::getText(this, "Impression", "En-tête", QLineEdit::Normal,
                                            QString::fromStdString(NomUtilisateur), &ok);
    if (ok) FixeNomUtilisateur(t.toStdString());
  });
  // "Recalculer" (F4): new draws of the random values.
  connect(a.recalculer, &QAction::triggered, this, [] {
    if (FValeurs) FValeurs->RandomBtnClick();
  });
  // "Réinitialisation": the data window's update, then the graph window's
  // model reset (its own questions).
  connect(a.reinitialisation, &QAction::triggered, this, [this] {
    if (FValeurs) FValeurs->MajBtnClick();
    for (QMdiSubWindow* s : mdi_->subWindowList())
      if (auto* g = qobject_cast<TFgrapheVariab*>(s->widget())) {
        g->coeur().RaZModele();
        g->update();
      }
  });
  // Fenêtre: the arrangements are radio items tagged 0..4.
  auto* groupe = new QActionGroup(this);
  const std::pair<QAction*, int> dispositions[] = {{a.maximise, dispositionMaximisee},
                                                   {a.cascade, dispositionCascade},
                                                   {a.mosaiqueV, dispositionVerticale},
                                                   {a.mosaiqueH, dispositionHorizontale},
                                                   {a.manuel, dispositionManuelle}};
  for (const auto& [c, d] : dispositions) {
    c->setCheckable(true);
    c->setData(d);
    groupe->addAction(c);
    connect(c, &QAction::triggered, this, [this, d = d] { WindowClick(d); });
  }
  majDisposition();
  // Options
  actions_.options->setEnabled(true);
  connect(a.options, &QAction::triggered, this, &TFKorvanelMain::OptionsItemClick);
  // Aide
  // The help's table of contents (its own message when it is not installed).
  connect(a.aideSommaire, &QAction::triggered, this, [] { AfficheAide(0); });
  connect(a.documentation, &QAction::triggered, this,
          [this] { LanceDocument(QString::fromStdString(FichierDocPdf)); });
  connect(a.docModele, &QAction::triggered, this,
          [this] { LanceDocument(QString::fromStdString(FichierModelisationPdf)); });
  connect(a.web, &QAction::triggered, this, [this] { LanceDocument(QString::fromStdString(reglages.adresseSite)); });
  connect(a.liste, &QAction::triggered, this, [this] { LanceDocument(QString::fromStdString(reglages.adresseListe)); });
  for (QAction* c : {a.aideSommaire, a.documentation, a.docModele, a.web, a.liste, a.nouveauSimulation, a.enTete,
                     a.recalculer})
    fixe(c, true);
}

bool TFKorvanelMain::LanceDocument(const QString& chemin) {
  const bool web = chemin.startsWith("http://") || chemin.startsWith("https://");
  if (web) {
    const std::string message = "Aucun navigateur n'a pu ouvrir l'adresse " + enStd(chemin);
    if (OuvreAvecBureau(QUrl(chemin), [message](const std::string& pourquoi) {
          AfficheErreur(message + " (" + pourquoi + ")");
        }))
      return true;
    AfficheErreur(message);
    return false;
  }
  if (QFileInfo::exists(chemin)) return OuvreDocumentAide(chemin);
  AfficheErreur(messageInstallation + enStd(chemin));
  return false;
}

// ---- Pages -----------------------------------------------------------------------------------

void TFKorvanelMain::ajouteVierge() {
  const TpageAjoutee r = AjoutePageVierge();
  if (!r.ajoutee) return;
  if (r.constantes && FValeurs) FValeurs->ActiveOnglet(Tonglet::parametres);
  EnvoieMaj(MajAjoutPage);
  if (r.constantes) GrandeursOpen(true);
}

void TFKorvanelMain::rameneFenetre(QWidget* w, bool maximise, bool restaure) {
  if (!w) return;
  if (QMdiSubWindow* s = sousFenetreDe(mdi_, w)) {
    if (maximise)
      s->showMaximized();
    else if (restaure && s->isMinimized())
      s->showNormal();
    s->show();
    mdi_->setActiveSubWindow(s);
  } else {
    // A window of its own (the board, picture, video and sound windows).
    if (maximise) {
      MontreMaximisee(w);
      return;
    }
    if (restaure && w->isMinimized()) w->showNormal();
    w->show();
    w->raise();
    w->activateWindow();
  }
}

QWidget* TFKorvanelMain::fenetreAjoutPage(int mode) {
  switch (mode) {
    case acqOptique: return fenetreOptique();
    case acqSon: return fenetreSon();
    case acqChronophoto: return fenetreChrono();
    case acqCourbes: return fenetreCourbes();
    default: return FenetreCarteDuMode(*this, mode);
  }
}

void TFKorvanelMain::PageAddClick() {
  if (!DocumentLibre()) return;
  const TactionAjoutPage a = ActionAjoutPage(ModeAcquisition);
  switch (a.genre) {
    case TajoutPage::pageVierge:
    case TajoutPage::fusion:
      // Each marks the document modified when it added a page: a refusal
      // leaves the flag as it was.
      if (a.genre == TajoutPage::fusion) fusionner();
      else ajouteVierge();
      UpdateMenuItems();
      return;
    case TajoutPage::programmeAcquisition:
      if (!ProgrammeAcquisition.empty()) FocusAcquisition();
      break;
    case TajoutPage::simulation:
      PageNewSimulItemClick();
      break;
    case TajoutPage::video:
      reglages.MenuPermis |= 1u << moduleVideo;
      // A reopened video document has no video window yet: it is made, with
      // the clip the current page is linked to, the scale and axes the page
      // was measured with and its measured points.
      if (TffmpegForm* v = fenetreVideo(); !v->source() && pageCourante > 0 && pages[pageCourante]) {
        Tpage& p = *pages[pageCourante];
        const std::string lie = p.NomFichierBitMap();
        if (!lie.empty() && ExtensionVideo(lie) && v->OuvreFichier(QString::fromStdString(lie)))
          if (TpanneauPointage* pointage = PanneauPointage(v))
            pointage->appliqueReperes(p.reperesVideo, MesuresDeLaPage(p));
      }
      rameneFenetre(fenetreVideo(), true, false);
      // Bringing a window back changes nothing in the document: its
      // transfer marks it modified when it adds a page.
      UpdateMenuItems();
      return;
    case TajoutPage::fenetre:
      // The picture, sound and board windows: made when the document was
      // reopened, then brought forward.
      rameneFenetre(fenetreAjoutPage(ModeAcquisition), a.maximise, a.restaure);
      UpdateMenuItems();
      return;
  }
  // Each way above marks the document when it changes it (bringing the
  // acquisition program forward changes nothing).
  UpdateMenuItems();
}

void TFKorvanelMain::PageNewSimulItemClick() {
  if (!DocumentLibre()) return;
  const TpageAjoutee r = AjoutePageSimulee();
  if (!r.ajoutee) return;
  if (r.constantes && FValeurs) FValeurs->ActiveOnglet(Tonglet::parametres);
  EnvoieMaj(MajAjoutPage);
  if (r.constantes) GrandeursOpen(true);
}

void TFKorvanelMain::PageDelClick() {
  if (!DocumentLibre()) return;
  if (!SupprimePageCourante()) return;
  EnvoieMaj(MajSupprPage);
}

void TFKorvanelMain::choixPages(bool grouper) {
  if (!DocumentLibre()) return;
  // The dialog's OK sets the pages' flags and sends MajSelectPage itself.
  const QString titre = QString::fromUtf8(grouper ? titreGrouperPages : titreChoixPages);
  const QString statut = grouper ? QString::fromUtf8(avertissementGrouper) : QString();
  if (!ChoixDesPages(this, titre, false, statut) || !grouper) return;
  // The grouping sends its own update code.
  if (GroupePagesAvecCopie()) AffichePage();
  UpdateMenuItems();
}

void TFKorvanelMain::PageSelectItemClick() { choixPages(false); }
void TFKorvanelMain::PageGrouperItemClick() { choixPages(true); }

void TFKorvanelMain::GrouperColonnesItemClick() {
  if (!DocumentLibre()) return;
  if (GroupeColonnesAvecCopie()) AffichePage();
  UpdateMenuItems();
}

void TFKorvanelMain::CollerPageItemClick() {
  if (!DocumentLibre()) return;
  if (pressePapierVideRefuse()) return;
  if (pageCourante == 0) {
    FileNewClipItemClick();
    return;
  }
  erreurLecture.clear();
  FormDDE.AjoutePressePapier();
  // A refused text says why, and leaves the document as it was.
  const bool refuse = !erreurLecture.empty();
  if (refuse) AfficheErreur(erreurLecture);
  erreurLecture.clear();
  EnvoieMaj(MajFichier);
  UpdateMenuItems();
}

void TFKorvanelMain::NewSimulationItemClick() {
  if (!DocumentLibre()) return;
  if (!commandes_.VerifSauve()) return;
  if (!NouvelleSimulation()) return;
  GrandeursOpen(true);
  panelStatut_->setVisible(true);
  EnvoieMaj(MajFichier);
  titre(commandes_.Caption());
  UpdateMenuItems();
}

void TFKorvanelMain::MajMenuAcquisition() {
  const int n = static_cast<int>(ListeAcquisition.size());
  acqSeparateur_->setVisible(n > 0);
  for (int i = 0; i < NbreAcqItems; ++i) {
    acqItems_[i]->setVisible(i < n);
    if (i < n) acqItems_[i]->setText(QString::fromStdString(NomServiceAcquisition(ListeAcquisition[static_cast<std::size_t>(i)])));
  }
}

void TFKorvanelMain::AcqItemClick(int i) {
  // Only a program of the user's list, as it stands now.
  if (i < 0 || i >= static_cast<int>(ListeAcquisition.size())) return;
  FixeProgrammeAcquisition(ListeAcquisition[static_cast<std::size_t>(i)]);
  FocusAcquisition();
}

// ---- Options ---------------------------------------------------------------------------------

void TFKorvanelMain::OptionsItemClick() {
  TOptionsDlg d(this);
  const char ancienSeparateur = separateurDecimal;
  if (d.execSurOnglet(0) != QDialog::Accepted) return;
  const bool donnees = FValeurs != nullptr;
  for (TactionOptions action : ActionsApresOptions(d.logique().modifs, donnees)) {
    switch (action) {
      case TactionOptions::majMenuMru:
        MajMenuMru();
        break;
      case TactionOptions::precisionGrandeurs:
        AppliquePrecisionGlobale();
        FValeurs->coeur().tableau.MajGridVariab = true;
        break;
      case TactionOptions::majSeparateur:
        FValeurs->ChangeSeparateur(ancienSeparateur);
        for (QMdiSubWindow* s : mdi_->subWindowList())
          if (auto* r = dynamic_cast<TrecepteurMaj*>(s->widget()); r && s->widget() != FValeurs)
            r->ChangeSeparateur(ancienSeparateur);
        EnvoieMaj(MajUnite);
        break;
      case TactionOptions::recalculUnites:
        FValeurs->PosteCalcul(calculRecalcul);
        break;
      case TactionOptions::recalculDerivees:
        RecalculGeneral();
        EnvoieMaj(MajValeur);
        break;
      case TactionOptions::majPolice:
        EnvoieMaj(MajPolice);
        break;
      case TactionOptions::majGraphe:
        envoieGraphe(MajOptionsGraphe);
        break;
      case TactionOptions::majDeriveeGraphe:
        envoieGraphe(MajLissage);
        break;
      case TactionOptions::majPreferences:
        EnvoieMaj(MajMenus);
        break;
    }
  }
  MontreOngletMathPlayer(FValeurs);
  UpdateMenuItems();
}
