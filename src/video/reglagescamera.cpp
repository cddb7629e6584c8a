/*
 * Keeps the state of the webcam windows in step with the camera behind ICamera, and runs the
 * preview and recording states on top of it. Choosing a camera goes from ListeCameras to
 * ChangeCamera, which opens the device and lists its formats before MajReglages reads its settings
 * into lignes. User changes go the other way, through ClicAuto and ChangeCurseur, which majEnCours
 * silences during a refresh. LitReglages has to come before ListeCameras for the stored camera and
 * format to be picked.
 */
#include "video/reglagescamera.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "video/transfertvideo.h"

// Row i goes with lignes[i], which is also indexed by TreglageCamera, so the order must follow
// that enumeration. Each cle names the setting in the ini sections; changing one loses the stored
// value.
const std::array<TdescriptionReglage, NbreReglagesCamera> reglagesCamera = {{
    {"BacklightCompensation", "Backlight compensation", "BLC"},
    {"Brightness", "Brightness", "B"},
    {"ColorEnable", "Color enable", "CE"},
    {"Contrast", "Contrast", "C"},
    {"Exposure", "Exposure", "E"},
    {"Focus", "Focus", "F"},
    {"Gain", "Gain", "Gain"},
    {"Gamma", "Gamma", "Gamma"},
    {"Hue", "Hue", "H"},
    {"Iris", "Iris", "I"},
    {"Pan", "Pan", "P"},
    {"Roll", "Roll", "R"},
    {"Saturation", "Saturation", "Sat"},
    {"Sharpness", "Sharpness", "S"},
    {"Tilt", "Tilt", "T"},
    {"WhiteBalance", "White balance", "Balance"},
    {"Zoom", "Zoom", "Z"},
}};

std::string TexteFormat(const TformatCamera& f) {
  std::string t = std::to_string(f.largeur) + "x" + std::to_string(f.hauteur);
  // tempsParImage counts units of 100 ns: 400000 gives 25Hz. Zero or less leaves the rate out and
  // avoids the division.
  if (f.tempsParImage > 0) t += " " + std::to_string(10000000 / f.tempsParImage) + "Hz";
  return t;
}

int FrequenceGraduation(const TplageCamera& p) {
  // Widened first, since Max - Min can exceed an int. A range 0..255 with step 1 gives 255 / 25 =
  // 10.
  const long long etendue = static_cast<long long>(p.Max) - p.Min;
  if (p.Delta > 0 && etendue / p.Delta > 25) return static_cast<int>(etendue / 25);
  return 1;
}

int AligneSurPas(int position, const TplageCamera& p) {
  if (p.Delta <= 0) return position;
  const long long depuisMin = static_cast<long long>(position) - p.Min;
  // With Min = -10 and Delta = 5, position 3 is 13 above Min, so 2 whole steps, giving 0.
  return static_cast<int>(p.Min + (depuisMin / p.Delta) * p.Delta);
}

TreglagesCamera::TreglagesCamera(ICamera& c, Tgenre g) : camera(c), genre(g) {
  if (genre == enregistrement) indexCBFormat = -1;
}

void TreglagesCamera::ListeCameras() {
  // The name is copied before the list is replaced; the selection is kept only if the same name is
  // still at the same index.
  const std::string texte = indexCamera >= 0 && indexCamera < static_cast<int>(cameras.size())
                                ? cameras[static_cast<std::size_t>(indexCamera)]
                                : std::string();
  const int index = indexCamera;
  cameras = camera.Peripheriques();
  indexCamera = -1;
  if (index >= 0 && index < static_cast<int>(cameras.size()) && cameras[static_cast<std::size_t>(index)] == texte)
    indexCamera = index;
  // Otherwise the stored NomCamera is looked for, the last one winning among equal names, and the
  // first camera is taken when none matches.
  if (!cameras.empty() && indexCamera < 0) {
    indexCamera = 0;
    for (std::size_t i = 0; i < cameras.size(); ++i)
      if (cameras[i] == NomCamera) indexCamera = static_cast<int>(i);
  }
  if (indexCamera >= 0) ChangeCamera();
  else {
    formats.clear();
    indexFormat = -1;
    formatsActifs = false;
    reglageActif = defautsActifs = previsualisationActive = false;
    if (withConfig) withConfig = false;
  }
}

void TreglagesCamera::ChangeCamera() {
  // The formats come first because ListeFormats opens the device that MajReglages then queries.
  // reglageActif is set last and so replaces the value MajReglages drew from the rows.
  ListeFormats();
  MajReglages();
  const bool choisi = camera.Peripherique() != -1;
  defautsActifs = choisi;
  previsualisationActive = choisi;
  reglageActif = choisi;
}

void TreglagesCamera::ListeFormats() {
  if (indexCamera < 0) return;
  // The camera is stopped before the device changes and restarted at the end if it was running.
  // That restart passes no file name, so it is a preview.
  const bool enMarcheAvant = enMarche;
  ArreteCamera();
  std::string erreur;
  formats.clear();
  indexFormat = -1;
  std::vector<TformatCamera> liste;
  bool ok = camera.ChoisitPeripherique(indexCamera, erreur);
  if (ok) liste = camera.Formats();
  if (!ok && genre == enregistrement && !cameras.empty()) {
    // Back to the first camera, the stored format forgotten.
    indexCamera = 0;
    indexCBFormat = -1;
    ok = camera.ChoisitPeripherique(0, erreur);
    if (ok) liste = camera.Formats();
  }
  if (!ok) AfficheErreur(erreur);
  formatsActifs = camera.Peripherique() != -1;
  if (formatsActifs) {
    for (const TformatCamera& f : liste) formats.push_back(TexteFormat(f));
    const int n = static_cast<int>(formats.size());
    // With 4 formats and a stored index of 7, the recording window takes format 0 and the snapshot
    // window selects none.
    if (genre == enregistrement) {
      if (n > 0) indexFormat = indexCBFormat >= 0 && indexCBFormat < n ? indexCBFormat : 0;
    } else if (indexCBFormat >= 0 && indexCBFormat < n) {
      indexFormat = indexCBFormat;
    }
  }
  if (enMarcheAvant) DemarreCamera();
}

void TreglagesCamera::ChangeFormat(int index) {
  if (camera.Peripherique() < 0) return;
  indexFormat = index >= 0 && index < static_cast<int>(formats.size()) ? index : -1;
  if (indexFormat >= 0) indexCBFormat = indexFormat;
  if (indexFormat >= 0 && enMarche) DemarreCamera();
}

void TreglagesCamera::AfficheReglage(TreglageCamera r) {
  TligneReglage& l = lignes[r];
  const TplageCamera p = camera.Plage(r);
  l.autoCoche = camera.Auto(r);
  l.mini = p.Min;
  // Keeps maxi at or above mini, which the clamp of position below requires.
  l.maxi = std::max(p.Min, p.Max);
  l.pas = p.Delta > 0 ? p.Delta : 1;
  l.graduation = FrequenceGraduation(p);
  l.position = std::clamp(camera.Valeur(r), l.mini, l.maxi);
  l.libelleActif = true;
  const bool autoPossible = p.Auto && p.Manual;
  l.autoActif = autoPossible;
  if (genre == capture) {
    l.visible = true;
    l.autoVisible = autoPossible;
  }
  l.curseurActif = !l.autoCoche;
  avecReglage = true;
}

void TreglagesCamera::MajReglages() {
  if (majEnCours) return;
  // Blocks ClicAuto and ChangeCurseur while rows are refilled, so control handlers fired by the
  // refresh do not write back to the camera. Rows are first disabled, then AfficheReglage enables
  // the supported ones.
  majEnCours = true;
  avecReglage = false;
  for (TligneReglage& l : lignes) {
    l.curseurActif = false;
    l.autoActif = false;
    if (genre == enregistrement) l.libelleActif = false;
  }
  if (camera.Peripherique() == -1) {
    if (genre == capture) reglageActif = false;
  } else {
    for (int i = 0; i < NbreReglagesCamera; ++i) {
      const auto r = static_cast<TreglageCamera>(i);
      if (camera.Supporte(r)) AfficheReglage(r);
      else if (genre == capture) lignes[r].visible = false;
    }
    if (genre == capture) reglageActif = avecReglage;
  }
  if (genre == capture && !reglageActif && withConfig) withConfig = false;
  majEnCours = false;
}

void TreglagesCamera::ClicAuto(TreglageCamera r, bool coche) {
  if (majEnCours) return;
  lignes[r].autoCoche = coche;
  std::string erreur;
  if (!camera.FixeAuto(r, coche, erreur)) AfficheErreur(erreur);
  // Reading the camera again brings the box of a supported setting back to its real state if the
  // change was refused.
  MajReglages();
}

void TreglagesCamera::ChangeCurseur(TreglageCamera r, int position) {
  if (majEnCours) return;
  const int valeur = AligneSurPas(position, camera.Plage(r));
  // The row keeps the raw position while the camera receives the aligned value. A refused focus is
  // silent in the snapshot window.
  lignes[r].position = position;
  std::string erreur;
  if (!camera.FixeValeur(r, valeur, erreur) && !(genre == capture && r == rcFocus)) AfficheErreur(erreur);
}

void TreglagesCamera::ValeursParDefaut() {
  for (int i = 0; i < NbreReglagesCamera; ++i) {
    const auto r = static_cast<TreglageCamera>(i);
    if (!camera.Supporte(r)) continue;
    std::string erreur;
    if (!camera.FixeValeur(r, camera.Plage(r).Default, erreur)) {
      AfficheErreur(erreur);
      // Stops at the first refusal; settings already changed stay so, and the refresh below shows
      // them.
      break;
    }
  }
  MajReglages();
}

bool TreglagesCamera::DemarreCamera(const std::string& fichier) {
  MajReglages();
  if (indexFormat < 0 || camera.Peripherique() < 0) return false;
  ArreteCamera();
  const std::vector<TformatCamera> liste = camera.Formats();
  std::string erreur;
  // The index was chosen from an earlier listing, so it is checked against the list just read.
  if (indexFormat >= static_cast<int>(liste.size()) ||
      !camera.Demarre(liste[static_cast<std::size_t>(indexFormat)], fichier, erreur)) {
    enMarche = false;
    AfficheErreur(messageImpossibleActiverCamera);
    return false;
  }
  // The camera itself has the last word on whether it runs.
  enMarche = camera.Active();
  return enMarche;
}

void TreglagesCamera::ArreteCamera() {
  if (camera.Active()) camera.Arrete();
  enMarche = false;
}

void TreglagesCamera::BasculeConfig() { withConfig = !withConfig; }

void TreglagesCamera::LitReglages(const TiniMemoire& ini) {
  majEnCours = true;
  for (int i = 0; i < NbreReglagesCamera; ++i) {
    TligneReglage& l = lignes[static_cast<std::size_t>(i)];
    const std::string cle = reglagesCamera[static_cast<std::size_t>(i)].cle;
    // The current state serves as default, so a missing key changes nothing. Values only reach the
    // rows here; the next MajReglages replaces those of supported settings with the camera's own.
    l.autoCoche = ini.ReadBool("CameraCB", cle, l.autoCoche);
    l.position = static_cast<int>(ini.ReadIntegerBorne("CameraTB", cle, l.position, -1000000000, 1000000000));
  }
  majEnCours = false;
  indexCBFormat = static_cast<int>(
      ini.ReadIntegerBorne("CameraTB", "CBFormat", genre == enregistrement ? -1 : 0, -1, 1000000));
  NomCamera = ini.ReadString("CameraTB", "CBCamera", "");
}

void TreglagesCamera::EcritReglages(TiniMemoire& ini) const {
  for (int i = 0; i < NbreReglagesCamera; ++i) {
    const TligneReglage& l = lignes[static_cast<std::size_t>(i)];
    const std::string cle = reglagesCamera[static_cast<std::size_t>(i)].cle;
    ini.WriteBool("CameraCB", cle, l.autoCoche);
    ini.WriteInteger("CameraTB", cle, l.position);
  }
  ini.WriteInteger("CameraTB", "CBFormat", indexFormat);
  // With no camera selected the stored name is written back, so a session without the camera does
  // not forget it.
  ini.WriteString("CameraTB", "CBCamera",
                  indexCamera >= 0 && indexCamera < static_cast<int>(cameras.size())
                      ? cameras[static_cast<std::size_t>(indexCamera)]
                      : NomCamera);
}

// nom is copied, then moved: this relies on nomFichierCapture being declared before premierNom_ in
// the class.
TetatEnregistrement::TetatEnregistrement(TreglagesCamera& l, std::string nom)
    : logique(l), nomFichierCapture(nom), premierNom_(std::move(nom)) {}

void TetatEnregistrement::Previsualisation() {
  // A click during a recording matches neither case and is ignored.
  if (etat == ePreview) {
    logique.ArreteCamera();
    etat = eNone;
  } else if (etat == eNone) {
    etat = logique.DemarreCamera() ? ePreview : eNone;
  }
}

void TetatEnregistrement::Capture() {
  if (etat == eRecord) {
    logique.ArreteCamera();
    etat = eNone;
    acqFaite = true;
  } else if (etat == eNone) {
    if (logique.indexFormat < 0 || logique.camera.Peripherique() < 0) return;
    // A file already there (an earlier recording, the user's clip) stays:
    // the recording takes the next free name. An empty one is reused.
    namespace fs = std::filesystem;
    std::error_code ec;
    // The search restarts from the first name each time, so suffixes do not pile up as "-1-1".
    nomFichierCapture = premierNom_;
    for (int k = 1; fs::exists(nomFichierCapture, ec) && k < 10000; ++k) {
      if (fs::is_regular_file(nomFichierCapture, ec) && fs::file_size(nomFichierCapture, ec) == 0 && !ec) break;
      nomFichierCapture = InsereAvantExtension(premierNom_, "-" + std::to_string(k));
    }
    // With ec, a failure here does not throw; the result of DemarreCamera decides the state.
    fs::create_directories(fs::path(nomFichierCapture).parent_path(), ec);
    etat = logique.DemarreCamera(nomFichierCapture) ? eRecord : eNone;
  }
}

std::string TetatEnregistrement::textePrevisualisation() const {
  return etat == eNone ? "Prévisualisation" : etat == ePreview ? "Stop" : "";
}

std::string TetatEnregistrement::texteCapture() const {
  return etat == eNone ? "Capture" : etat == eRecord ? "Stop" : "";
}
