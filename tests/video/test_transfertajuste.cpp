// A clip of known motion tracked, transferred, and fitted by the modelling
// engine of the graph window: the square moves at 100 pixels/s to the right
// and 20 pixels/s downward; with 0.01 m a pixel, x(t) has a slope of 1 m/s
// and y(t) (upward axis) one of -0.2 m/s.
#include <gtest/gtest.h>

#include <filesystem>

#include "docfiles/configfenetres.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "modelling/modelisation.h"
#include "modelling/optionsmodele.h"
#include "numeric/modules.h"
#include "video/aide_clips.h"
#include "video/correctionrs.h"
#include "video/mesurescorrection.h"
#include "video/pointage.h"
#include "video/sourceffmpeg.h"
#include "video/transfertvideo.h"

namespace fs = std::filesystem;

namespace {

class TransfertAjuste : public ::testing::Test {
protected:
  void SetUp() override {
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    CreeModeles();
    RazOptionsModele(12345);
    dossier = aideclips::DossierEssais("ajuste");
  }
  void TearDown() override {
    fs::remove_all(dossier);
    LibereModeles();
    RazCoeur();
  }
  // The slope of the model "<grandeur>=a*t+b" fitted on the current page.
  static double pente(const std::string& grandeur) {
    Tmodelisation mod;
    mod.lignesModele = {grandeur + "=a*t+b"};
    mod.CompileModele();
    EXPECT_TRUE(mod.etatModele.test(ModeleDefini));
    EXPECT_TRUE(mod.Modelise(true));
    for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
      if (parametres[rangParam(ParamNormal)][k]->nom == "a")
        return pages[pageCourante]->ValeurParam[ParamNormal][k];
    return NAN;
  }
  fs::path dossier;
};

TEST_F(TransfertAjuste, VitesseDuClipRetrouvee) {
  const fs::path clip = dossier / "carre.mp4";
  if (!aideclips::Fabrique(
          "\"color=c=white:s=320x240:r=25:d=2,format=rgb24[f];color=c=red:s=10x10:r=25,format=rgb24[c];"
          "[f][c]overlay=x='10+t*100':y='100+20*t':format=rgb:shortest=1\"",
          "-c:v libx264 -pix_fmt yuv420p -qp 0 " + aideclips::Cite(clip)))
    GTEST_SKIP() << "ffmpeg absent";
  TsourceFFmpeg source;
  std::string erreur;
  ASSERT_TRUE(source.ouvre(clip.string(), erreur)) << erreur;
  TmesuresCorrection store(CorrectionRS());
  TsessionPointage s(&store);
  s.source = &source;
  s.nomFichier = clip.string();
  s.ouvre(source.largeur(), source.hauteur(), source.nombreImages(), 1 / source.frequence());
  s.echelleTexte = "1.6";  // the default scale handles are 160 pixels apart
  s.mesureAuto = true;
  s.MesureBtnClick(true);
  s.relache(14, 104);
  s.ChoixCible();
  while (s.PasSuivi()) {
  }
  ASSERT_EQ(s.Nmes, 50);
  s.ecritReglages();
  bool nouveau = false;
  ASSERT_EQ(SauveData(s.mesures(), s.nomFichier, nouveau), TtransfertTable::nouveauDocument);
  ASSERT_TRUE(nouveau);
  ASSERT_EQ(pages[1]->nmes(), 50);
  EXPECT_EQ(pages[1]->NomFichierBitMapStocke(), clip.string());
  EXPECT_NEAR(pente("x"), 1.0, 0.01);
  EXPECT_NEAR(pente("y"), -0.2, 0.01);
}

}  // namespace
