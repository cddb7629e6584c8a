#include "import/hdf5.h"

#include <hdf5.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "docfiles/litkw3.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "editing/operationspages.h"
#include "import/contrat.h"
#include "numeric/etatdocument.h"
#include "numeric/fichiertexte.h"
#include "numeric/options.h"
#include "numeric/processus.h"

namespace {

constexpr std::size_t MaxObjetsHdf5 = 10000;
constexpr int ProfondeurMaxHdf5 = 64;
constexpr std::int64_t PointsMaxHdf5 = 65536;
// Channels kept: one quantity each beside t.
constexpr std::size_t MaxVoiesHdf5 = MaxGrandeurs - 1;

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

// What the library gave: the time base and the thinned samples of each
// channel. It crosses the pipe from the reading process as it is.
struct Tlu {
  bool base = false;
  TbaseTemps tb;
  std::vector<std::vector<double>> voies;
};

// A scalar numeric attribute of the object, opened by its name (the
// attributes are never iterated: a damaged attribute table is then never
// walked), read as a native int64 or double.
bool attributScalaire(hid_t objet, const char* nom, hid_t typeNatif, void* valeur) {
  const hid_t a = H5Aopen_by_name(objet, ".", nom, H5P_DEFAULT, H5P_DEFAULT);
  if (a < 0) return false;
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
  H5Aclose(a);
  return ok;
}

// The time-base attributes of a group, in the order of their names:
// NumPoints, XDispOrigin, XInc, XOrg (XOrg only while the origin is 0).
void attributsBase(hid_t groupe, TbaseTemps& B) {
  std::int64_t n = 0;
  if (attributScalaire(groupe, "NumPoints", H5T_NATIVE_INT64, &n) && n > 0 && n < (std::int64_t{1} << 62)) {
    B.NumPoints = n;
    B.pas = n / PointsMaxHdf5 + 1;
  }
  double v = 0;
  if (attributScalaire(groupe, "XDispOrigin", H5T_NATIVE_DOUBLE, &v) && std::isfinite(v)) B.origine = v;
  if (attributScalaire(groupe, "XInc", H5T_NATIVE_DOUBLE, &v) && std::isfinite(v)) B.XInc = v;
  if (attributScalaire(groupe, "XOrg", H5T_NATIVE_DOUBLE, &v) && std::isfinite(v) && B.origine == 0) B.origine = v;
}

// Largest chunk read for a dataset: a chunk is inflated whole, so it may
// not hold far more than the samples kept.
std::uint64_t chunkMax(hsize_t gardes, std::size_t octetsValeur) {
  return std::max<std::uint64_t>(4ull << 20, 64ull * gardes * octetsValeur);
}

bool chunkAdmis(hid_t d, hsize_t gardes, std::size_t octetsValeur) {
  const hid_t plist = H5Dget_create_plist(d);
  if (plist < 0) return false;
  bool ok = true;
  if (H5Pget_layout(plist) == H5D_CHUNKED) {
    hsize_t dims[H5S_MAX_RANK] = {0};
    const int rang = H5Pget_chunk(plist, H5S_MAX_RANK, dims);
    if (rang < 1) ok = false;
    else {
      long double octets = static_cast<long double>(octetsValeur);
      for (int i = 0; i < rang; ++i) octets *= static_cast<long double>(dims[i]);
      ok = octets <= static_cast<long double>(chunkMax(gardes, octetsValeur));
    }
  }
  H5Pclose(plist);
  return ok;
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
    const std::size_t octetsValeur = H5Tget_size(type);
    hsize_t dims[1] = {0};
    if ((classe == H5T_INTEGER || classe == H5T_FLOAT) && octetsValeur > 0 && octetsValeur <= 16 &&
        H5Sget_simple_extent_ndims(espace) == 1 && H5Sget_simple_extent_dims(espace, dims, nullptr) == 1) {
      const std::int64_t n = B.NumPoints / B.pas;
      const hsize_t pas = static_cast<hsize_t>(B.pas);
      const hsize_t lus = std::min<hsize_t>(static_cast<hsize_t>(n), dims[0] == 0 ? 0 : (dims[0] - 1) / pas + 1);
      v.assign(static_cast<std::size_t>(n), std::numeric_limits<double>::quiet_NaN());
      if (lus == 0) ok = true;
      else if (chunkAdmis(d, lus, octetsValeur)) {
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

// The library's part of the read: the first group with a time base, then
// every dataset read against it.
void litHdf5(const std::string& nom, Tlu& L) {
  H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
  if (H5Fis_hdf5(nom.c_str()) <= 0) return;
  const hid_t fichier = H5Fopen(nom.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
  if (fichier < 0) return;
  Tparcours P;
  H5O_info_t racine;
  if (H5Oget_info2(fichier, &racine, H5O_INFO_BASIC) >= 0) P.vus.insert(racine.addr);
  P.groupes.push_back("/");
  H5Literate(fichier, H5_INDEX_NAME, H5_ITER_NATIVE, nullptr, visite, &P);
  TbaseTemps B;
  for (const std::string& g : P.groupes) {
    const hid_t groupe = H5Gopen2(fichier, g.c_str(), H5P_DEFAULT);
    if (groupe < 0) continue;
    attributsBase(groupe, B);
    H5Gclose(groupe);
    if (B.NumPoints > 0 && B.XInc > 0) {
      L.tb = B;
      L.base = true;
      break;
    }
  }
  if (L.base)
    for (const std::string& chemin : P.donnees) {
      if (L.voies.size() >= MaxVoiesHdf5) break;
      std::vector<double> v;
      if (litDonnees(fichier, chemin, L.tb, v)) L.voies.push_back(std::move(v));
    }
  H5Fclose(fichier);
}

// ---- The reading process -------------------------------------------------------------

// The library runs in a child process: a crash, a runaway allocation or a
// loop inside it ends that process only, and the open document stays.
constexpr int DelaiLectureHdf5 = 20;                       // seconds
// The child's whole memory, what it shares with the program included: its
// new allocations stop that far above what it holds at its start, and never
// less than MemoireLectureHdf5Mini above it.
constexpr std::uint64_t MemoireLectureHdf5 = 768ull << 20;
constexpr std::uint64_t MemoireLectureHdf5Mini = 64ull << 20;
constexpr std::uint32_t MarqueHdf5 = 0x4B483546;           // "KH5F"

void ajoute(std::string& s, const void* p, std::size_t n) { s.append(static_cast<const char*>(p), n); }

std::string serialise(const Tlu& L) {
  std::string s;
  const std::uint32_t voies = static_cast<std::uint32_t>(L.voies.size());
  const std::uint8_t base = L.base ? 1 : 0;
  ajoute(s, &MarqueHdf5, sizeof MarqueHdf5);
  ajoute(s, &base, 1);
  ajoute(s, &L.tb.NumPoints, 8);
  ajoute(s, &L.tb.pas, 8);
  ajoute(s, &L.tb.XInc, 8);
  ajoute(s, &L.tb.origine, 8);
  ajoute(s, &voies, 4);
  for (const auto& v : L.voies) {
    const std::uint32_t n = static_cast<std::uint32_t>(v.size());
    ajoute(s, &n, 4);
    ajoute(s, v.data(), v.size() * sizeof(double));
  }
  return s;
}

// Every count is checked against what a read can give before anything is
// made of it.
bool deserialise(const std::string& s, Tlu& L) {
  std::size_t i = 0;
  auto lit = [&](void* p, std::size_t n) {
    if (s.size() - i < n) return false;
    std::memcpy(p, s.data() + i, n);
    i += n;
    return true;
  };
  std::uint32_t marque = 0, voies = 0;
  std::uint8_t base = 0;
  if (!lit(&marque, 4) || marque != MarqueHdf5 || !lit(&base, 1) || !lit(&L.tb.NumPoints, 8) ||
      !lit(&L.tb.pas, 8) || !lit(&L.tb.XInc, 8) || !lit(&L.tb.origine, 8) || !lit(&voies, 4))
    return false;
  L.base = base == 1;
  if (voies > MaxVoiesHdf5 || L.tb.NumPoints < 0 || L.tb.pas < 1) return false;
  if (L.base && L.tb.NumPoints / L.tb.pas > PointsMaxHdf5) return false;
  for (std::uint32_t k = 0; k < voies; ++k) {
    std::uint32_t n = 0;
    if (!lit(&n, 4) || n > PointsMaxHdf5 || s.size() - i < n * sizeof(double)) return false;
    std::vector<double> v(n);
    lit(v.data(), n * sizeof(double));
    L.voies.push_back(std::move(v));
  }
  return i == s.size();
}

[[noreturn]] void enfant(const std::string& nom, int ecriture) {
  Tlu L;
  litHdf5(nom, L);
  const std::string s = serialise(L);
  std::size_t fait = 0;
  while (fait < s.size()) {
    const ssize_t n = ::write(ecriture, s.data() + fait, s.size() - fait);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ::_exit(2);
    fait += static_cast<std::size_t>(n);
  }
  ::_exit(0);
}

enum class Tissue { lu, echec, rate };

// Runs the read in a child process and takes its answer from the pipe.
Tissue litDansEnfant(const std::string& nom, Tlu& L) {
  // A fault there is the reader's failure, not the program's; its whole
  // memory within MemoireLectureHdf5.
  TlimitesEnfant limites;
  limites.secondesProcesseur = DelaiLectureHdf5;
  limites.memoire = MemoireLectureHdf5;
  limites.memoireMini = MemoireLectureHdf5Mini;
  limites.echecSilencieux = true;
  TprocessusEnfant lecteur;
  if (!lecteur.lance(1, [&nom](const std::vector<int>& ecritures) { enfant(nom, ecritures[0]); }, limites))
    return Tissue::rate;
  // The answer's size is bounded: the header and MaxVoiesHdf5 channels.
  const std::size_t maxOctets = 64 + MaxVoiesHdf5 * (4 + PointsMaxHdf5 * sizeof(double));
  std::string s;
  const bool complet = lecteur.litTout(0, s, maxOctets, std::chrono::seconds(DelaiLectureHdf5 + 2));
  lecteur.fermeTube(0);
  if (complet) lecteur.attends();
  else lecteur.tue();
  const int statut = lecteur.statut();
  const bool sain = complet && WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
  if (!sain || !deserialise(s, L)) return Tissue::echec;
  return Tissue::lu;
}

}  // namespace

bool LitFichierHdf5(const std::string& NomFichier) {
  erreurLecture = messageDonneesIncorrectes;
  FixeModeAcquisition(acqFichier);
  Tlu L;
  switch (litDansEnfant(NomFichier, L)) {
    case Tissue::rate: erreurLecture = messageErreurLectureFichier; return false;
    case Tissue::echec: erreurLecture = messageFormatFichierIncorrect; return false;
    case Tissue::lu: break;
  }
  if (!L.base) return false;
  const TcodeGrandeur t = AjouteExperimentale("t", Variable);
  FixeSignification(t, "temps");
  FixeUnite(t, "s");
  if (!IndexGrandeurValide(t) || !AjoutePage()) return false;
  Tpage& p = *PageCourante();
  const TbaseTemps& B = L.tb;
  const int n = static_cast<int>(B.NumPoints / B.pas);
  p.setNmes(n);
  if (p.nmes() != n) return false;
  for (int i = 0; i < n; ++i) EcritValeur(p, t, i, B.origine + i * B.XInc * static_cast<double>(B.pas));
  for (const std::vector<double>& v : L.voies) {
    const TcodeGrandeur q = AjouteExperimentale("V" + std::to_string(NbreVariab), Variable);
    if (!IndexGrandeurValide(q)) break;
    FixeSignification(q, "tension");
    FixeUnite(q, "V");
    for (int i = 0; i < p.nmes() && static_cast<std::size_t>(i) < v.size(); ++i) EcritValeur(p, q, i, v[static_cast<std::size_t>(i)]);
  }
  return p.nmes() > 0;
}
