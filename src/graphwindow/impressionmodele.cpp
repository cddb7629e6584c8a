/*
 * Gathers the modelling printout as plain lines of text, then sends them in order to the line
 * printer, which carries the vertical position y from one line to the next.
 */
#include "graphwindow/impressionmodele.h"

#include "document/page.h"
#include "document/pagecourante.h"
#include "document/tables.h"
#include "numeric/impression.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"

std::vector<std::string> LignesImpressionModele(const std::vector<std::string>& lignesModele,
                                                bool superposePage) {
  std::vector<std::string> lignes{"Modélisation"};
  // The model as its box shows it (the decimal separator chosen).
  for (const std::string& l : lignesModele)
    if (!l.empty()) lignes.push_back(FormuleAffichee(l, separateurDecimal));
  // Results are copied as the page stores them; nothing is fitted again here. An empty page entry
  // adds no line, not even a title.
  auto resultatsPage = [&lignes](int numero) {
    const Tpage* p = pages[static_cast<std::size_t>(numero)];
    if (!p) return;
    lignes.push_back(p->TitrePage());
    for (const std::string& l : p->TexteResultatModele) lignes.push_back(l);
  };
  if (!superposePage) {
    // Without a valid current page, the printout stops after the heading and the model text.
    if (NumeroPageValide(pageCourante)) resultatsPage(pageCourante);
  } else {
    for (int k = 1; k <= NbrePages; ++k)
      if (pages[static_cast<std::size_t>(k)] && pages[static_cast<std::size_t>(k)]->Active) resultatsPage(k);
  }
  return lignes;
}

void ImprimeLignesModele(const std::vector<std::string>& lignes, int& y) {
  ImprDebutPage(y);
  for (const std::string& l : lignes) ImprLigne(l, y);
}
