// The elementary functions of formulas, row by row and by blocks of rows,
// from one vector math library (SLEEF's functions within 1 ulp): the block
// form runs on the widest vector unit of the processor, the row form is the
// same algorithm on one lane with the same fused multiply-adds, so a value is
// the same to the bit whichever walk computed it.
#pragma once

enum class TfonctionVect : unsigned char {
  sinus, cosinus, tangente, exponentielle, logNeperien, logDecimal,
  arcSinus, arcCosinus, arcTangente, sinusH, cosinusH, tangenteH,
  nombre
};

// f(x) for one row (radians); a NaN result is always the positive quiet NaN.
double AppelVect(TfonctionVect f, double x);
// out[k] = f(x[k]) for k in 0..n-1 (radians), NaN as above; out may be x. Non-finite
// operands give what the library gives: callers that want NaN for them set
// it themselves.
void BlocVect(TfonctionVect f, const double* x, double* out, int n);
// The vector unit the blocks run on: "avx512f", "avx2" or "sse2".
const char* UniteVect();
// The processor has AVX2 (with or without FMA): the loops built for it
// without fused multiply-adds (the page blocks, the spectrum) may run.
bool ProcesseurAvx2();
