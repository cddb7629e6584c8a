/*
 * Life cycle of a quantity: identity, naming, binding to page vectors, and the choice of its unit
 * according to how it is defined.
 */
#include "document/grandeur.h"

#include "document/repertoire.h"
#include "numeric/utf8.h"

std::uint64_t NouvelIdentifiantGrandeur() {
  static std::uint64_t dernier = 0;
  return ++dernier;
}

TVecteur& TVecteurPartage::vecteur() const {
  if (p_) return *p_;
  // Swapping with a new vector drops whatever a caller wrote through the reference returned
  // earlier, and its memory too.
  TVecteur().swap(vide_);
  return vide_;
}

Tgrandeur::Tgrandeur() { fonct.genreC = g_experimentale; }

Tgrandeur::~Tgrandeur() = default;

void Tgrandeur::init(const std::string& N, const std::string& U, const std::string& E,
                     TgenreGrandeur Agenre) {
  // Comes first because it resets the unit, which setNomUnite may then set.
  Init();
  nom = N;
  fonct.expression = E;
  fonct.addrY = this;
  genreG = Agenre;
  if (!U.empty()) setNomUnite(U);
}

void Tgrandeur::DelieVecteurs() {
  valeur.delie();
  ValIncert.delie();
  valeurR.delie();
  valeurI.delie();
  valeurA.delie();
  lieeLigne = false;
}

void Tgrandeur::SetUnite() {
  switch (fonct.genreC) {
    case g_experimentale: {
      // An initial value y0 takes the unit of y.
      const std::size_t n = utf8::longueur(nom);
      // For y0, the base is y; the length is counted in characters, so accented names are cut
      // correctly.
      if (n >= 2 && nom.back() == '0') {
        const std::string base = utf8::sousChaine(nom, 0, n - 1);
        const int i = IndexNom(base);
        if (i != GrandeurInconnue && grandeurs[i] && grandeurs[i] != this)
          RecopieUnite(*grandeurs[i]);
      }
      break;
    }
    case g_forward:
    case g_texte: break;
    default:
      // Computed quantities take the unit inferred from their definition.
      InfereUniteGrandeur(*this);
      break;
  }
}
