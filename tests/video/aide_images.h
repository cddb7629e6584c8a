// Helpers of the picture windows' tests: a blank picture with a thick curve
// drawn pixel by pixel, and a Python module run by python3 to compare its
// arrays with the values the window shows.
#pragma once
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "numeric/dossiers.h"
#include "video/imagergb.h"

namespace aide {

inline TimageRGB imageBlanche(int l, int h) {
  TimageRGB im(l, h);
  std::fill(im.octets.begin(), im.octets.end(), std::uint8_t{255});
  return im;
}

// A dark disc of radius r at (x, y).
inline void disque(TimageRGB& im, int x, int y, int r, std::uint8_t rouge = 20, std::uint8_t vert = 20,
                   std::uint8_t bleu = 200) {
  for (int j = -r; j <= r; ++j)
    for (int i = -r; i <= r; ++i)
      if (i * i + j * j <= r * r && im.dedans(x + i, y + j)) {
        std::uint8_t* p = im.pixel(x + i, y + j);
        p[0] = rouge;
        p[1] = vert;
        p[2] = bleu;
      }
}

inline std::string python() {
  return std::system("/usr/bin/python3 -c 'import numpy' >/dev/null 2>&1") == 0 ? "/usr/bin/python3" : "python3";
}

inline bool pythonPresent() { return std::system((python() + " -c 'import numpy' >/dev/null 2>&1").c_str()) == 0; }

inline std::string liste(const std::vector<double>& v) {
  std::string s = "[";
  for (double x : v) {
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, x);
    s.append(b, r.ptr);
    s += ',';
  }
  return s + "]";
}

// Runs the module lines with python3 and checks that each named array holds
// the expected values (within 1e-12 relative: the module writes 15 digits).
// 0 when it imports and matches.
inline int verifiePython(const std::vector<std::string>& lignes,
                         const std::vector<std::pair<std::string, std::vector<double>>>& tableaux) {
  const std::string dossier = RepertoireTempPrive();
  // Names of this process only: test programs run side by side share the
  // private folder.
  const std::string suffixe = std::to_string(::getpid());
  const std::string nom = JoinChemin(dossier, "module_image_" + suffixe + ".py");
  {
    std::ofstream f(nom, std::ios::binary);
    for (const std::string& l : lignes) f << l << '\n';
  }
  std::string script =
      "import sys, importlib.util, numpy as np\n"
      "s = importlib.util.spec_from_file_location('m', sys.argv[1]); m = importlib.util.module_from_spec(s)\n"
      "s.loader.exec_module(m)\nok = True\n";
  for (const auto& [n, v] : tableaux)
    script += "a = np.array(" + liste(v) + ", dtype=float)\nok = ok and m." + n + ".shape == a.shape and np.allclose(m." +
              n + ", a, rtol=1e-12, atol=0, equal_nan=True)\n";
  script += "sys.exit(0 if ok else 1)\n";
  const std::string py = JoinChemin(dossier, "verifie_image_" + suffixe + ".py");
  std::ofstream(py) << script;
  const int r = std::system((python() + " " + py + " " + nom).c_str());
  std::remove(py.c_str());
  std::remove(nom.c_str());
  return r;
}

}  // namespace aide
