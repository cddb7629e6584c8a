// Rules of the single-instance guard: the switch, the command line handed
// over, the decision and the socket messages.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "numeric/instanceunique.h"

namespace fs = std::filesystem;

TEST(InstanceUnique, TexteDeLaLigneDeCommande) {
  struct Cas {
    std::vector<std::string> parametres;
    std::string attendu;
  };
  // Only short switches are dropped, since "/home/a" also begins with a slash yet is kept. The
  // rest is joined with one space, so an unquoted path split by the shell is rebuilt even around a
  // switch: "/home/a", "/N", "b/essai.kw3" gives "/home/a b/essai.kw3".
  const Cas cas[] = {
      {{}, ""},
      {{"/N", "/O-"}, ""},
      {{"/home/a b/essai.kw3"}, "/home/a b/essai.kw3"},
      {{"/home/a", "/N", "b/essai.kw3"}, "/home/a b/essai.kw3"},
      {{"mon", "document", "/n", "long.kw3"}, "mon document long.kw3"},
      {{"/O", "/x+", "/tmp/x.kxml"}, "/tmp/x.kxml"},
  };
  for (const Cas& c : cas) EXPECT_EQ(TexteLigneCommande(c.parametres), c.attendu);
}

TEST(InstanceUnique, Decision) {
  using D = TdecisionInstance;
  // With false as first argument the answer is demarre whatever the switches; "/N" counts only
  // when it is true.
  EXPECT_EQ(DecideInstance(false, {"/N"}), D::demarre);
  EXPECT_EQ(DecideInstance(false, {}), D::demarre);
  EXPECT_EQ(DecideInstance(true, {"/N"}), D::demarreSeconde);
  EXPECT_EQ(DecideInstance(true, {"x.kw3", "/n"}), D::demarreSeconde);
  // The switch must match whole, in either case and at any place: "/n" after a file name counts,
  // "/N+" and "/Nx" do not.
  EXPECT_EQ(DecideInstance(true, {"/N+"}), D::transmet);
  EXPECT_EQ(DecideInstance(true, {"/Nx"}), D::transmet);
  EXPECT_EQ(DecideInstance(true, {}), D::transmet);
}

TEST(InstanceUnique, MessagesAllerRetour) {
  const std::string noms[] = {"/tmp/a.kw3", "/tmp/deux mots/é.kxml", "/tmp/x\\y\nz.kw3"};
  for (const std::string& n : noms) {
    const std::string m = MessageInstance(n);
    // The line feed ends a message, so the one inside the third name has to travel escaped, as
    // does its backslash.
    EXPECT_EQ(m.find('\n'), m.size() - 1);
    const auto lu = LitMessageInstance(m);
    ASSERT_TRUE(lu.has_value());
    EXPECT_EQ(*lu, n);
  }
  EXPECT_EQ(MessageInstance(""), "ACTIVE\n");
  // An empty string here means a valid message without a file, which differs from the empty
  // optional given for the refused texts below.
  EXPECT_EQ(LitMessageInstance("ACTIVE\r\n"), std::string());
  const char* refuses[] = {"", "OUVRE ", "OUVRIR x", "OUVRE a\\", "OUVRE a\\t", "ACTIVER"};
  for (const char* r : refuses) EXPECT_FALSE(LitMessageInstance(r).has_value()) << r;
}

TEST(InstanceUnique, CheminDuSocket) {
  // The value is copied at once because setenv may invalidate the pointer; afterwards ancien only
  // tells unset from set.
  const char* ancien = std::getenv("XDG_RUNTIME_DIR");
  const std::string garde = ancien ? ancien : "";
  // The user's own runtime folder.
  const fs::path run = fs::temp_directory_path() / ("korvanel-test-run-" + std::to_string(::getpid()));
  fs::create_directories(run);
  fs::permissions(run, fs::perms::owner_all);
  setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  EXPECT_EQ(CheminSocketInstance(), (run / "korvanel-instance").string());
  // A relative folder, or one others may write into (the shared /tmp, a
  // folder open to the group), is not taken: the private folder of the program.
  fs::permissions(run, fs::perms::group_write, fs::perm_options::add);
  // The last folder is the one accepted above, now refused for its group write permission alone.
  for (const std::string& refuse : {std::string("relatif"), std::string("/tmp"), run.string()}) {
    SCOPED_TRACE(refuse);
    setenv("XDG_RUNTIME_DIR", refuse.c_str(), 1);
    const std::string prive = CheminSocketInstance();
    ASSERT_FALSE(prive.empty());
    EXPECT_EQ(prive[0], '/');
    EXPECT_NE(prive, "/tmp/korvanel-instance");
    EXPECT_NE(prive, (run / "korvanel-instance").string());
    EXPECT_NE(prive.find("korvanel-instance"), std::string::npos);
  }
  fs::remove_all(run);
  if (ancien)
    setenv("XDG_RUNTIME_DIR", garde.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
}
