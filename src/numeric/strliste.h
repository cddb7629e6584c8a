// The program's string list and the animation parameter of the graph windows.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

// String list: the names offered in the axis choices (constants prefixed
// "Cte:", separator line of sixteen underscores), the lists of the settings.
// Comparisons are case-sensitive.
class TstrListe {
public:
  static constexpr std::string_view separateur = "________________";

  TstrListe() = default;
  explicit TstrListe(bool trie, bool ignoreDoublons = true)
      : trie_(trie), ignoreDoublons_(ignoreDoublons) {}

  // Appends (or inserts in order in a sorted list); returns the index, or
  // the index of the existing item when duplicates are ignored.
  int Add(const std::string& s);
  void Insert(int index, const std::string& s);  // unsorted lists only
  void Delete(int index);
  void Clear() { items_.clear(); }
  int Count() const { return static_cast<int>(items_.size()); }
  bool empty() const { return items_.empty(); }
  // Exact match; -1 when absent.
  int IndexOf(std::string_view s) const;
  // Index of item, an item containing "Cte:" compared without its first four
  // characters; for the separator line, the index before it. -1 when absent.
  int MyIndexOf(std::string_view item) const;

  std::string& operator[](int i) { return items_.at(static_cast<std::size_t>(i)); }
  const std::string& operator[](int i) const { return items_.at(static_cast<std::size_t>(i)); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  const std::vector<std::string>& items() const { return items_; }
  bool trie() const { return trie_; }

private:
  std::vector<std::string> items_;
  bool trie_ = false;
  bool ignoreDoublons_ = false;
};

// Widgets a window binds to an animated parameter (never owned here).
class QGroupBox;
class QSlider;

// One animated parameter of a graph window: a model parameter (or constant)
// swept from DebutA to FinA by PasA, linearly or geometrically.
class TparamAnimation {
public:
  QGroupBox* groupBoxA = nullptr;
  QSlider* sliderA = nullptr;
  QGroupBox* groupBoxF = nullptr;
  QSlider* sliderF = nullptr;
  std::string nomA;
  int codeA = 255;
  double ValeurA;
  double DebutA;
  double FinA;
  double PasA;
  bool Active = false;
  bool VariationLog = false;
  bool Ainitialiser = false;

  TparamAnimation() { init(); }
  // Empty name, codeA 255, values NaN, flags false; controls unchanged.
  void init();
  // Number of slider steps between DebutA and FinA (at most 8192); may
  // correct DebutA, FinA and PasA.
  int sliderMaxValue();
  // Seven lines of the open text document: PasA, nomA, DebutA, FinA,
  // Active, VariationLog, ValeurA.
  void ecritFichier() const;
  // Reads a sub-section of NbreItem lines written by ecritFichier. A
  // malformed integer line raises EEntreeSortie.
  void litFichier(int NbreItem);
  // Children "valeur", "debut", "fin", "pas", "Log", "active", "Nom".
  void storeXML(pugi::xml_node noeud) const;
  void loadXML(pugi::xml_node noeud);
};

inline constexpr int NbreParamAnimes = 13;
// The thirteen animated parameters (created by the variables graph window).
extern TparamAnimation* paramAnimes[NbreParamAnimes];
// Frees the objects of paramAnimes and empties the array.
void RazParamAnimes();
