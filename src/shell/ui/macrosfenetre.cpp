// The main window's macro server: the local socket "Korvanel64" through
// which acquisition programs drive the program, up while the window is.
#include "docfiles/ui/serveurmacros.h"
#include "shell/ui/fenetreprincipale.h"

bool TFKorvanelMain::DemarreServeurMacros(const QString& chemin) {
  ArreteServeurMacros();
  serveurMacros_ = new TserveurMacros(this);
  if (serveurMacros_->demarre(chemin)) return true;
  // Another copy serves the socket (a second copy started with "/N").
  delete serveurMacros_;
  serveurMacros_ = nullptr;
  return false;
}

void TFKorvanelMain::ArreteServeurMacros() {
  if (!serveurMacros_) return;
  serveurMacros_->arrete();
  serveurMacros_->deleteLater();
  serveurMacros_ = nullptr;
}
