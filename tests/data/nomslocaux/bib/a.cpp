// Planted clash for the file-local name check: this file and b.cpp of one
// library each define the same helpers.
namespace {
int aide(int x) { return x; }
enum Onglet { ongletManuel, ongletPredefini };
}  // namespace
