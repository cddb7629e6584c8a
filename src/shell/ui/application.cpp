/*
 * Sets up what the program needs around its windows: a check that the hooks were installed, Qt's
 * translations, regional settings and the application object. NoteHooksParDefaut has to run before
 * the windows install their hooks and HooksManquants after, since the second compares the current
 * types with those the first recorded in typesParDefaut. In the application object, notify
 * surrounds the delivery of events, and eventFilter sees key presses before their widget does; it
 * may replace one with a key press carrying another character.
 */
#include "shell/ui/application.h"

#include <QKeyEvent>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

#include <csignal>
#include <exception>
#include <typeinfo>

#include "docfiles/clientacquisition.h"
#include "docfiles/echange.h"
#include "docfiles/exporttableau.h"
#include "docfiles/rtf.h"
#include "numeric/formatregional.h"
#include "numeric/hooks.h"
#include "numeric/ui/boitemessage.h"
#include "shell/ui/fenetreprincipale.h"

namespace {

// The type of the callable held by each hook before installation. Callables cannot be compared
// with each other, but their target types can; type_info objects live until the program ends, so
// plain pointers are enough.
struct TtypesParDefaut {
  const std::type_info* erreur = nullptr;
  const std::type_info* confirmation = nullptr;
  const std::type_info* maj = nullptr;
  const std::type_info* dossier = nullptr;
  const std::type_info* lisPP = nullptr;
  const std::type_info* ecritPP = nullptr;
  // The exchange module's dialogs, rich clipboard and acquisition client.
  const std::type_info* nomsColonnes = nullptr;
  const std::type_info* ajoutPage = nullptr;
  const std::type_info* selectionColonnes = nullptr;
  const std::type_info* pressePapierRiche = nullptr;
  const std::type_info* acquisition = nullptr;
};
TtypesParDefaut typesParDefaut;

}  // namespace

// Resets the hooks first, so that the types recorded are those of the defaults and not of
// something installed earlier.
void NoteHooksParDefaut() {
  RazHooks();
  const THooksKorvanel& h = hooks();
  typesParDefaut = {&h.afficheErreur.target_type(), &h.confirmation.target_type(),
                    &h.notifieMaj.target_type(),    &h.choisitDossier.target_type(),
                    &h.lisPressePapier.target_type(), &h.ecritPressePapier.target_type()};
  // These keep the defaults that the core's reset installed.
  typesParDefaut.nomsColonnes = &dialogueNomsColonnes.target_type();
  typesParDefaut.ajoutPage = &dialogueAjoutPage.target_type();
  typesParDefaut.selectionColonnes = &dialogueSelectionColonnes.target_type();
  typesParDefaut.pressePapierRiche = &ecritPressePapierRiche.target_type();
  typesParDefaut.acquisition = &ClientAcquisition.transport.envoie.target_type();
}

QString HooksManquants() {
  const THooksKorvanel& h = hooks();
  QStringList manque;
  // A hook counts as missing when no default was recorded, when its type is still the default's,
  // or when it is empty: target_type() of an empty std::function is typeid(void).
  auto verifie = [&](const std::type_info& actuel, const std::type_info* defaut, const char* nom) {
    if (!defaut || actuel == *defaut || actuel == typeid(void)) manque << nom;
  };
  verifie(h.afficheErreur.target_type(), typesParDefaut.erreur, "afficheErreur");
  verifie(h.confirmation.target_type(), typesParDefaut.confirmation, "confirmation");
  verifie(h.notifieMaj.target_type(), typesParDefaut.maj, "notifieMaj");
  verifie(h.choisitDossier.target_type(), typesParDefaut.dossier, "choisitDossier");
  verifie(h.lisPressePapier.target_type(), typesParDefaut.lisPP, "lisPressePapier");
  verifie(h.ecritPressePapier.target_type(), typesParDefaut.ecritPP, "ecritPressePapier");
  verifie(dialogueNomsColonnes.target_type(), typesParDefaut.nomsColonnes, "dialogueNomsColonnes");
  verifie(dialogueAjoutPage.target_type(), typesParDefaut.ajoutPage, "dialogueAjoutPage");
  verifie(dialogueSelectionColonnes.target_type(), typesParDefaut.selectionColonnes, "dialogueSelectionColonnes");
  verifie(ecritPressePapierRiche.target_type(), typesParDefaut.pressePapierRiche, "ecritPressePapierRiche");
  const TtransportAcquisition& t = ClientAcquisition.transport;
  // All four transport functions are compared with the single type recorded from envoie.
  for (const auto& [actuel, nom] : {std::pair{&t.repond.target_type(), "transport.repond"},
                                    std::pair{&t.envoie.target_type(), "transport.envoie"},
                                    std::pair{&t.demarre.target_type(), "transport.demarre"},
                                    std::pair{&t.minuterie.target_type(), "transport.minuterie"}})
    verifie(*actuel, typesParDefaut.acquisition, nom);
  return manque.join(", ");
}

bool ChargeTraductionsQt() {
  // The application is the parent and so owns the translator, which must outlive this function:
  // installTranslator keeps only a pointer. It is deleted here only when loading fails.
  auto* traducteur = new QTranslator(QCoreApplication::instance());
  if (!traducteur->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete traducteur;
    return false;
  }
  QCoreApplication::installTranslator(traducteur);
  return true;
}

TKorvanelApplication::TKorvanelApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // A file-size limit (ulimit -f) would kill the program in the middle of a
  // save, its work lost: ignored, the write fails instead and the save says
  // so, the older file kept.
  ::signal(SIGXFSZ, SIG_IGN);
  setApplicationName("Korvanel");
  setApplicationDisplayName("Korvanel");
  // A filter set on the application object sees the events of every object in its thread, hence
  // the test for widgets in eventFilter.
  installEventFilter(this);
}

bool TKorvanelApplication::notify(QObject* receveur, QEvent* evenement) {
  try {
    return QApplication::notify(receveur, evenement);
  } catch (const std::exception& e) {
    // An empty what() would show a blank box, so a general text replaces it.
    BoiteErreur(QString::fromUtf8(*e.what() ? e.what() : "Erreur inattendue"), 0);
  } catch (...) {
    BoiteErreur(QStringLiteral("Erreur inattendue"), 0);
  }
  // Reached only after an exception: the event is reported as not handled.
  return false;
}

// Returning false lets the key go on to its widget; true swallows it, once its replacement has
// been sent.
bool TKorvanelApplication::eventFilter(QObject* objet, QEvent* evenement) {
  if (evenement->type() != QEvent::KeyPress || envoiSynthetique_ || !objet->isWidgetType())
    return QApplication::eventFilter(objet, evenement);
  auto* touche = static_cast<QKeyEvent*>(evenement);
  if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) {
    // Noted on each Enter press, so the main window can tell the keypad's key from the main one;
    // the key itself still goes through.
    if (FKorvanelMain) FKorvanelMain->KeypadReturn = touche->modifiers() & Qt::KeypadModifier;
    return false;
  }
  if (!FKorvanelMain) return false;
  const Qt::KeyboardModifiers mod = touche->modifiers();
  // Alt is excluded because some systems report AltGr as Ctrl+Alt, and AltGr types ordinary
  // characters.
  const bool ctrl = (mod & Qt::ControlModifier) && !(mod & (Qt::AltModifier | Qt::MetaModifier));
  char32_t lettre = 0;
  bool majuscule = mod & Qt::ShiftModifier;
  if (ctrl) {
    // With Ctrl held, text() gives a control character or nothing, so the letter comes from the
    // key code: Ctrl+G is 6 places after A and gives 'g'.
    if (touche->key() >= Qt::Key_A && touche->key() <= Qt::Key_Z)
      lettre = static_cast<char32_t>(U'a' + (touche->key() - Qt::Key_A));
  } else {
    const QString t = touche->text();
    if (t.isEmpty()) return false;
    lettre = t.at(0).unicode();
  }
  if (!lettre) return false;
  const auto remplace = FKorvanelMain->clavierGrec.Caractere(lettre, ctrl, majuscule);
  if (!remplace) return false;
  const QString texte = QString::fromUcs4(&*remplace, 1);
  // Key code 0 and no modifiers: the widget receives only a text to insert, and the Ctrl of the
  // original cannot trigger a shortcut.
  QKeyEvent nouvelle(QEvent::KeyPress, 0, Qt::NoModifier, texte);
  // sendEvent comes back through this filter before it returns; the flag lets the replacement pass
  // without being translated again.
  envoiSynthetique_ = true;
  QApplication::sendEvent(objet, &nouvelle);
  envoiSynthetique_ = false;
  return true;
}

// Decimal separator and regional settings (dates, times, list separator)
// from the user's locale; French where it says nothing usable. Month names
// are French whatever the locale: the program speaks French.
void AppliqueLocale(const QLocale& locale) {
  const QLocale francais(QLocale::French);
  TfaitsLocale faits;
  faits.formatDate = locale.dateFormat(QLocale::ShortFormat).toStdString();
  faits.formatHeure = locale.timeFormat(QLocale::LongFormat).toStdString();
  // Any separator other than a point becomes a comma, the French one.
  faits.separateurDecimal = locale.decimalPoint().at(0).toLatin1() == '.' ? '.' : ',';
  for (int m = 1; m <= 12; ++m) {
    // Qt numbers the months from 1, the arrays from 0: January (1) goes to index 0.
    faits.moisCourts[static_cast<std::size_t>(m - 1)] = francais.monthName(m, QLocale::ShortFormat).toStdString();
    faits.moisLongs[static_cast<std::size_t>(m - 1)] = francais.monthName(m, QLocale::LongFormat).toStdString();
  }
  AppliqueReglagesRegionaux(faits);
}
