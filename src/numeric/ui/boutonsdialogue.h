// The OK / Abandon / Aide row at the foot of a dialog. OK accepts the
// dialog, Abandon rejects it, Aide opens the dialog's help topic through the
// help hook (AfficheAide); each dialog keeps its captions, button names and,
// where it has one, its own OK, Abandon or help action.
#pragma once
#include <QDialogButtonBox>
#include <QString>

#include <functional>
#include <initializer_list>

class QDialog;
class QLineEdit;
class QPushButton;

struct TBoutonsDialogue {
  // Help topic of the Aide button; 0 and no surAide: no Aide button.
  int aide = 0;
  // Other action of the Aide button (a help window of the dialog's own).
  std::function<void()> surAide = {};
  // Replace accept() / reject() when the dialog checks its fields first.
  std::function<void()> surOK = {};
  std::function<void()> surAbandon = {};
  QString ok = QStringLiteral("&OK");
  QString abandon = QStringLiteral("&Abandon");
  QString libelleAide = QStringLiteral("&Aide");
  QString nomOK = QStringLiteral("OKBtn");
  QString nomAbandon = QStringLiteral("CancelBtn");
  QString nomAide = QStringLiteral("HelpBtn");
  Qt::Orientation sens = Qt::Horizontal;
};

// The buttons made, for a dialog that keeps them (aide null without help).
struct TboutonsFaits {
  QPushButton *ok = nullptr, *abandon = nullptr, *aide = nullptr;
};

// The row, a child of the dialog, its buttons wired (and handed to faits
// when given); the caller lays it out.
QDialogButtonBox* BoutonsDialogue(QDialog* dialogue, const TBoutonsDialogue& b = {}, TboutonsFaits* faits = nullptr);

// Return in a dialog that lays out buttons of its own: it clicks the first
// of actions not hidden; none of autres (help, syntax) ever takes it, even
// when it follows the focused field. Called again when the actions shown
// change.
void EntreeSurAction(std::initializer_list<QPushButton*> actions, std::initializer_list<QPushButton*> autres);

// A field where the user goes on typing after what it shows (an equation's
// header "y(t)="): the keyboard, the caret at its end, nothing selected.
// A dialog being shown hands its focus field a tab focus, which selects a
// line's whole text: a dialog calls this again once it is visible.
void SaisieEnFin(QLineEdit* champ);
