// Strings between the core and Qt: any bytes come back as themselves (a
// file name that is not UTF-8 still names its file); UTF-8 is read as text.
#include <QTest>

#include <random>
#include <string>

#include "numeric/ui/chaineqt.h"

class TestChaineQt : public QObject {
  Q_OBJECT
private slots:
  void texteUtf8() {
    QCOMPARE(enQt("résultat µs ∑ 😀"), QString::fromUtf8("résultat µs ∑ 😀"));
    QCOMPARE(enStd(QString::fromUtf8("résultat µs ∑ 😀")), std::string("résultat µs ∑ 😀"));
  }

  void octetsQuelconquesAllerRetour() {
    // Latin-1, cut sequences, overlong forms, surrogates written in UTF-8,
    // bytes beyond U+10FFFF, and random bytes.
    std::vector<std::string> cas = {"r\xe9sultat.kw3", "/tmp/caf\xc3", "\xc3\xa9\xe9", "\xc0\xaf", "\xed\xa0\x80",
                                    "\xf4\x90\x80\x80", "\xff\xfe", std::string("a\0b\xe9", 4)};
    std::mt19937 alea(12345);
    for (int k = 0; k < 2000; ++k) {
      std::string s(alea() % 24, '\0');
      for (char& c : s) c = static_cast<char>(alea() % 256);
      cas.push_back(s);
    }
    for (const std::string& s : cas) QCOMPARE(enStd(enQt(s)), s);
    // A Latin-1 byte shows as one character of its own, the rest as text.
    const QString q = enQt("r\xe9sultat");
    QCOMPARE(q.size(), qsizetype{8});
    QCOMPARE(q.left(1), QString("r"));
    QCOMPARE(q.mid(2), QString("sultat"));
    QVERIFY(q.at(1) != QChar(u'é'));
  }
};

QTEST_APPLESS_MAIN(TestChaineQt)
#include "test_chaineqt.moc"
