// Preloaded (LD_PRELOAD) into a Qt program by bench/demarrage.py: marks
// the moment the program's first window has shown what it opened. Once a
// visible window has been painted and the event loop has nothing left to
// do (it is about to wait), the probe writes one line to standard error:
//   sonde: rss_kio=<resident memory> pic_kio=<its peak> objets=<shared objects mapped>
// and ends the process at once, so the script's clock (from the start of
// the process to its end) times the start-up alone. The same probe serves
// korvanel and its peer, so both are measured at the same moment.
//
// SONDE_IMAGE=<file.png>: also saves what the windows show then, to check
// by eye that the table is there.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

namespace {

long champStatus(const std::string& cle) {
  std::ifstream f("/proc/self/status");
  std::string ligne;
  while (std::getline(f, ligne))
    if (ligne.rfind(cle, 0) == 0) return std::strtol(ligne.c_str() + cle.size(), nullptr, 10);
  return -1;
}

// Distinct files of shared objects mapped into the process.
std::size_t objetsPartages() {
  std::ifstream f("/proc/self/maps");
  std::string ligne;
  std::set<std::string> fichiers;
  while (std::getline(f, ligne)) {
    const auto p = ligne.find('/');
    if (p == std::string::npos) continue;
    const std::string chemin = ligne.substr(p);
    if (chemin.find(".so") != std::string::npos) fichiers.insert(chemin);
  }
  return fichiers.size();
}

class Tsonde : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && !peint_) {
      if (auto* w = qobject_cast<QWidget*>(o); w && w->window()->isVisible()) {
        peint_ = true;
        auto* d = QAbstractEventDispatcher::instance();
        if (d) connect(d, &QAbstractEventDispatcher::aboutToBlock, this, &Tsonde::fin, Qt::DirectConnection);
      }
    }
    return false;
  }

 private:
  void fin() {
    if (const char* image = std::getenv("SONDE_IMAGE")) {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) {
          w->grab().save(QString::fromLocal8Bit(image));
          break;
        }
    }
    std::fprintf(stderr, "sonde: rss_kio=%ld pic_kio=%ld objets=%zu\n", champStatus("VmRSS:"),
                 champStatus("VmHWM:"), objetsPartages());
    std::fflush(stderr);
    ::_exit(0);
  }
  bool peint_ = false;
};

void installeSonde() { QCoreApplication::instance()->installEventFilter(new Tsonde); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installeSonde)
