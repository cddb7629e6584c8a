// Modal dialogs answered in window tests: the print dialog (the run's
// printer writing a PDF file) and the picture save dialog.
#pragma once
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <functional>
#include <utility>

#include "graph/ui/actionsgraphe.h"
#include "numeric/ui/impressionqt.h"

// While it lives, each modal dialog of type D that shows is handed to
// reponse (again at each tick until it closes); vus counts the dialogs.
template <class D>
class TreponseDialogue {
public:
  explicit TreponseDialogue(std::function<void(D*)> reponse) : reponse_(std::move(reponse)) {
    QObject::connect(&minuterie_, &QTimer::timeout, [this] {
      auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
      if (!d) return;
      if (d != dernier_) ++vus;
      dernier_ = d;
      reponse_(d);
    });
    minuterie_.start(10);
  }
  int vus = 0;

private:
  QTimer minuterie_;
  QPointer<D> dernier_;
  std::function<void(D*)> reponse_;
};

// The next print dialog: accepted on the run's printer set to write pdf,
// or cancelled.
struct TimpressionPdf : TreponseDialogue<QPrintDialog> {
  explicit TimpressionPdf(const QString& pdf, bool accepte = true)
      : TreponseDialogue<QPrintDialog>([accepte](QPrintDialog* d) { accepte ? d->accept() : d->reject(); }) {
    QPrinter& p = ImprimanteCourante();
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(pdf);
  }
};

// The next save dialog: nom typed and accepted (an empty name cancels).
struct TenregistrementImage : TreponseDialogue<QFileDialog> {
  explicit TenregistrementImage(const QString& nom)
      : TreponseDialogue<QFileDialog>([nom](QFileDialog* d) {
          if (nom.isEmpty()) {
            d->reject();
            return;
          }
          // The name typed, as the user does (the directory's listing,
          // loaded by a thread, is not waited for).
          if (auto* l = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) l->setText(nom);
          else d->selectFile(nom);
          static_cast<QDialog*>(d)->accept();  // QFileDialog::accept, protected there
        }) {}
};

// The local menu that demande opens, read as it shows (a popup is not
// modal: looked for among the popups) and closed: its actions' object
// names, or their texts.
inline QStringList MenuLocalOuvert(const std::function<void()>& demande, bool textes = false) {
  QStringList vus;
  QTimer attente;
  QObject::connect(&attente, &QTimer::timeout, [&vus, textes] {
    if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (QAction* a : m->actions()) vus << (textes ? a->text() : a->objectName());
      m->close();
    }
  });
  attente.start(10);
  demande();
  return vus;
}
