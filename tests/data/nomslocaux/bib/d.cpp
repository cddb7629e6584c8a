// See c.cpp.
double moyenne(double a, double b, double c) { return (a + b + c) / 3; }
