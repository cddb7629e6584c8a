// Planted clash of a file-local name with an external one: d.cpp of the
// same library defines this function with external linkage; in one unit
// the call is ambiguous.
namespace {
double moyenne(double a, double b) { return (a + b) / 2; }
}  // namespace
