// Planted globals for the floor check's self-test.
struct Tpage;
extern Tpage* pages[3];
extern int pageCourante;
