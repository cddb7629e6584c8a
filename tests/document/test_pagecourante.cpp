// The one test of a page number: the pages of the document, or nothing
// (the windows' and the computations' copies of it were merged here).
#include "document/aide_document.h"
#include "document/pagecourante.h"

namespace {

using PageCourante = DocumentTest;

TEST_F(PageCourante, PageDuDocumentOuRien) {
  EXPECT_EQ(PageCouranteOuRien(), nullptr);  // no page yet
  Tpage* p1 = nouvellePage(3);
  Tpage* p2 = nouvellePage(2);
  struct Cas {
    int n;
    Tpage* attendue;
  };
  for (const Cas& c : {Cas{0, nullptr}, Cas{1, p1}, Cas{2, p2}, Cas{3, nullptr}, Cas{-1, nullptr}}) {
    EXPECT_EQ(PageNumero(c.n), c.attendue) << c.n;
    EXPECT_EQ(NumeroPageValide(c.n), c.attendue != nullptr) << c.n;
  }
  // The range alone: a number of the document whose slot is empty.
  pages[2] = nullptr;
  EXPECT_TRUE(NumeroPageValide(2));
  EXPECT_EQ(PageNumero(2), nullptr);
  pages[2] = p2;
  EXPECT_EQ(PageCouranteOuRien(), p2);
  pageCourante = 1;
  EXPECT_EQ(PageCouranteOuRien(), p1);
  for (int n : {0, 3, MaxPages + 1}) {
    pageCourante = n;
    EXPECT_EQ(PageCouranteOuRien(), nullptr) << n;
  }
  pageCourante = 2;
}

}  // namespace
