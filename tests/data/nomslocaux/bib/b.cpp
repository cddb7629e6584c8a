// See a.cpp.
namespace {
double aide(double x) { return x; }
}  // namespace
constexpr int ongletManuel = 2;
