#include "import/hdf5.h"

#include <hdf5.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "docfiles/litkw3.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "editing/operationspages.h"
#include "import/contrat.h"
#include "numeric/fichiertexte.h"
#include "numeric/options.h"

namespace {

constexpr std::size_t MaxObjetsHdf5 = 10000;
constexpr int ProfondeurMaxHdf5 = 64;
constexpr std::int64_t PointsMaxHdf5 = 65536;

struct Tparcours {
  std::vector<std::string> groupes, donnees;
  std::set<haddr_t> vus;
  int profondeur = 0;
  std::string chemin;
};

herr_t visite(hid_t loc, const char* nom, const H5L_info_t* info, void* donnees) {
  auto& P = *static_cast<Tparcours*>(donnees);
  // Only hard links: soft and external links are not followed.
  if (info->type != H5L_TYPE_HARD) return 0;
  if (P.groupes.size() + P.donnees.size() >= MaxObjetsHdf5) return 1;
  H5O_info_t o;
  if (H5Oget_info_by_name2(loc, nom, &o, H5O_INFO_BASIC, H5P_DEFAULT) < 0) return 0;
  // Each object once, whatever the number of links to it.
  if (!P.vus.insert(o.addr).second) return 0;
  const std::string chemin = P.chemin + "/" + nom;
  if (o.type == H5O_TYPE_GROUP) {
    P.groupes.push_back(chemin);
    if (P.profondeur >= ProfondeurMaxHdf5) return 0;
    const std::string avant = P.chemin;
    P.chemin = chemin;
    ++P.profondeur;
    const herr_t r = H5Literate_by_name(loc, nom, H5_INDEX_NAME, H5_ITER_NATIVE, nullptr, visite, donnees, H5P_DEFAULT);
    --P.profondeur;
    P.chemin = avant;
    return r > 0 ? r : 0;
  }
  if (o.type == H5O_TYPE_DATASET) P.donnees.push_back(chemin);
  return 0;
}

struct TbaseTemps {
  std::int64_t NumPoints = 0;
  std::int64_t pas = 1;
  double XInc = 0;
  double origine = 0;
};

// A scalar numeric attribute read as a native int64 or double.
bool attributScalaire(hid_t a, hid_t typeNatif, void* valeur) {
  const hid_t espace = H5Aget_space(a);
  const hid_t type = H5Aget_type(a);
  bool ok = false;
  if (espace >= 0 && type >= 0) {
    const H5T_class_t classe = H5Tget_class(type);
    const bool numerique = classe == H5T_INTEGER || classe == H5T_FLOAT;
    ok = numerique && H5Sget_simple_extent_npoints(espace) == 1 && H5Aread(a, typeNatif, valeur) >= 0;
  }
  if (type >= 0) H5Tclose(type);
  if (espace >= 0) H5Sclose(espace);
  return ok;
}

herr_t attribut(hid_t objet, const char* nom, const H5A_info_t*, void* donnees) {
  auto& B = *static_cast<TbaseTemps*>(donnees);
  const std::string n = nom;
  if (n != "NumPoints" && n != "XInc" && n != "XOrg" && n != "XDispOrigin") return 0;
  const hid_t a = H5Aopen(objet, nom, H5P_DEFAULT);
  if (a < 0) return 0;
  if (n == "NumPoints") {
    std::int64_t v = 0;
    if (attributScalaire(a, H5T_NATIVE_INT64, &v) && v > 0 && v < (std::int64_t{1} << 62)) {
      B.NumPoints = v;
      B.pas = v / PointsMaxHdf5 + 1;
    }
  } else {
    double v = 0;
    if (attributScalaire(a, H5T_NATIVE_DOUBLE, &v) && std::isfinite(v)) {
      if (n == "XInc") B.XInc = v;
      else if (n == "XOrg") {
        if (B.origine == 0) B.origine = v;
      } else B.origine = v;
    }
  }
  H5Aclose(a);
  return 0;
}

// The thinned samples of a one-dimensional numeric dataset.
bool litDonnees(hid_t fichier, const std::string& chemin, const TbaseTemps& B, std::vector<double>& v) {
  const hid_t d = H5Dopen2(fichier, chemin.c_str(), H5P_DEFAULT);
  if (d < 0) return false;
  bool ok = false;
  const hid_t espace = H5Dget_space(d);
  const hid_t type = H5Dget_type(d);
  if (espace >= 0 && type >= 0) {
    const H5T_class_t classe = H5Tget_class(type);
    hsize_t dims[1] = {0};
    if ((classe == H5T_INTEGER || classe == H5T_FLOAT) && H5Sget_simple_extent_ndims(espace) == 1 &&
        H5Sget_simple_extent_dims(espace, dims, nullptr) == 1) {
      const std::int64_t n = B.NumPoints / B.pas;
      const hsize_t pas = static_cast<hsize_t>(B.pas);
      const hsize_t lus = std::min<hsize_t>(static_cast<hsize_t>(n), dims[0] == 0 ? 0 : (dims[0] - 1) / pas + 1);
      v.assign(static_cast<std::size_t>(n), std::numeric_limits<double>::quiet_NaN());
      if (lus == 0) ok = true;
      else {
        hsize_t debut[1] = {0}, stride[1] = {pas}, compte[1] = {lus};
        const hid_t memoire = H5Screate_simple(1, compte, nullptr);
        ok = memoire >= 0 &&
             H5Sselect_hyperslab(espace, H5S_SELECT_SET, debut, stride, compte, nullptr) >= 0 &&
             H5Dread(d, H5T_NATIVE_DOUBLE, memoire, espace, H5P_DEFAULT, v.data()) >= 0;
        if (memoire >= 0) H5Sclose(memoire);
      }
    }
  }
  if (type >= 0) H5Tclose(type);
  if (espace >= 0) H5Sclose(espace);
  H5Dclose(d);
  return ok;
}

}  // namespace

bool LitFichierHdf5(const std::string& NomFichier) {
  erreurLecture = messageDonneesIncorrectes;
  ModeAcquisition = acqFichier;
  H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
  if (H5Fis_hdf5(NomFichier.c_str()) <= 0) return false;
  const hid_t fichier = H5Fopen(NomFichier.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
  if (fichier < 0) return false;
  Tparcours P;
  H5O_info_t racine;
  if (H5Oget_info2(fichier, &racine, H5O_INFO_BASIC) >= 0) P.vus.insert(racine.addr);
  P.groupes.push_back("/");
  H5Literate(fichier, H5_INDEX_NAME, H5_ITER_NATIVE, nullptr, visite, &P);
  TbaseTemps B, tb;
  bool base = false;
  for (const std::string& g : P.groupes) {
    const hid_t groupe = H5Gopen2(fichier, g.c_str(), H5P_DEFAULT);
    if (groupe < 0) continue;
    const herr_t r = H5Aiterate2(groupe, H5_INDEX_NAME, H5_ITER_INC, nullptr, attribut, &B);
    H5Gclose(groupe);
    if (base || r < 0 || B.NumPoints <= 0 || NbreVariab > 0 || !(B.XInc > 0)) continue;
    const TcodeGrandeur t = AjouteExperimentale("t", Variable);
    FixeSignification(t, "temps");
    FixeUnite(t, "s");
    if (!IndexGrandeurValide(t) || !AjoutePage()) break;
    Tpage& p = *PageCourante();
    const int n = static_cast<int>(B.NumPoints / B.pas);
    p.setNmes(n);
    if (p.nmes() != n) break;
    for (int i = 0; i < n; ++i) EcritValeur(p, t, i, B.origine + i * B.XInc * static_cast<double>(B.pas));
    tb = B;
    base = true;
  }
  if (base) {
    for (const std::string& chemin : P.donnees) {
      std::vector<double> v;
      if (!litDonnees(fichier, chemin, tb, v)) continue;
      const TcodeGrandeur q = AjouteExperimentale("V" + std::to_string(NbreVariab), Variable);
      if (!IndexGrandeurValide(q)) break;
      FixeSignification(q, "tension");
      FixeUnite(q, "V");
      Tpage& p = *PageCourante();
      for (int i = 0; i < p.nmes() && static_cast<std::size_t>(i) < v.size(); ++i) EcritValeur(p, q, i, v[static_cast<std::size_t>(i)]);
    }
  }
  H5Fclose(fichier);
  Tpage* p = PageCourante();
  return p && p->nmes() > 0;
}
