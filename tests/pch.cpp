// Compiles the precompiled header of the tests of one kind.
int main() { return 0; }
