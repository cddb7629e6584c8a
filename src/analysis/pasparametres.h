// The step buttons of a parameter row, left to right, in the modelling
// panel of the variables graph window, the parameters graph and the Euler
// window: the text (and the plain one of the Euler window), the hint
// ("short|long") and the factor applied to the parameter's value.
#pragma once
#include <array>

struct TpasParametre {
  const char* texte;
  const char* texteSimple;
  const char* aide;
  double coeff;
};

inline constexpr std::array<TpasParametre, 5> PasParametres{{
    {"≪", "<<", "/2|Divise le paramètre par 2", 0.5},
    {"<", "<", "-2%|Diminue le paramètre de 2 %", 1 / 1.023},
    {"≫", ">>", "x2|Multiplie le paramètre par 2", 2},
    {">", ">", "+2%|Augmente le paramètre de 2 %", 1.023},
    {"±", "±", "|Changer le signe du paramètre", -1},
}};
// The sign button, the last one, does not repeat while held.
inline constexpr std::size_t PasSigne = 4;
