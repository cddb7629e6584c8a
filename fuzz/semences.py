#!/usr/bin/env python3
"""Builds the seed corpus of each fuzz target from the tests' fixtures.

Run once by hand from the repository root (python3 fuzz/semences.py); the
corpus folders it fills are kept in the repository. Every string literal of
the named test files becomes one seed (with the target's choice byte in
front where the target reads one); the document fixtures of tests/data are
copied whole.
"""
import hashlib
import pathlib
import re
import shutil

RACINE = pathlib.Path(__file__).resolve().parent.parent
CORPUS = RACINE / "fuzz" / "corpus"

LITTERAL = re.compile(rb'"((?:[^"\\\n]|\\.)*)"')
# Literals written one after the other make one string.
SUITE = re.compile(rb'"(?:[^"\\\n]|\\.)*"(?:\s*"(?:[^"\\\n]|\\.)*")*')


def litteraux(fichier):
    """The string literals of a C++ source, escapes decoded, as bytes."""
    resultat = []
    for suite in SUITE.finditer(fichier.read_bytes()):
        octets = bytearray()
        for m in LITTERAL.finditer(suite.group(0)):
            decode(m.group(1), octets)
        resultat.append(bytes(octets))
    return resultat


def decode(brut, octets):
    """Appends the bytes of one literal's text, escapes decoded."""
    i = 0
    while i < len(brut):
        c = brut[i]
        if c != 0x5C:
            octets.append(c)
            i += 1
            continue
        e = brut[i + 1:i + 2]
        if e == b"x":
            j = i + 2
            while j < len(brut) and j < i + 4 and chr(brut[j]) in "0123456789abcdefABCDEF":
                j += 1
            octets.append(int(brut[i + 2:j], 16))
            i = j
            continue
        octets += {b"n": b"\n", b"t": b"\t", b"r": b"\r", b"0": b"\0"}.get(e, e)
        i += 2


def ecrit(cible, entrees):
    dossier = CORPUS / cible
    dossier.mkdir(parents=True, exist_ok=True)
    vues = set()
    for e in entrees:
        if e in vues:
            continue
        vues.add(e)
        nom = hashlib.sha1(e).hexdigest()[:16]
        (dossier / nom).write_bytes(e)
    print(cible, len(vues))


def depuis(fichiers, prefixes, maxi=200):
    entrees = []
    for f in fichiers:
        for t in litteraux(RACINE / f):
            if 0 < len(t) <= maxi:
                for p in prefixes:
                    entrees.append(p + t)
    return entrees


# Formulas: plain definitions ('0'), models to fit ('3'), first-order
# differential equations ('1'), degrees with unit prefixes ('R' = 82).
ecrit("formule", depuis(
    ["tests/document/test_compilateur.cpp", "tests/document/test_lexeur.cpp",
     "tests/document/test_derivee.cpp", "tests/document/test_incertitude.cpp",
     "tests/document/test_unitecalc.cpp", "tests/document/test_evaluateur.cpp"],
    [b"0"]) + depuis(["tests/document/test_modeles.cpp"], [b"3", b"1"]) +
    depuis(["tests/document/test_unitecalc.cpp"], [b"R"]))

# Numbers: format byte 0 (default format, ','), 0x80 (default, '.'),
# 0x04 (date), 0x07 (degrees and minutes).
ecrit("nombre", depuis(
    ["tests/numeric/test_litnombre.cpp", "tests/numeric/test_formatnombre.cpp"],
    [b"\x00", b"\x80"]) + depuis(["tests/numeric/test_litnombre.cpp"], [b"\x04", b"\x07"]))

# Units: one unit, and pairs of units of the unit tests.
unites = [t for f in ["tests/numeric/test_uniteker.cpp", "tests/numeric/test_uniteaffiche.cpp"]
          for t in litteraux(RACINE / f) if 0 < len(t) <= 40]
ecrit("unite", [b"\x00" + u for u in unites] +
      [b"\x05" + a + b"\n" + b for a, b in zip(unites, unites[1:])])

# Documents: the fixtures of tests/data and of fuzz/documents (documents the
# writers made from the tests' fixtures), and the documents written out in
# the reader tests.
for cible, motif, tests, marque in [
        ("kw3", "*.kw3", ["tests/docfiles/test_kw3.cpp", "tests/docfiles/test_fusion.cpp"], b"\xa3"),
        ("kxml", "*.kxml", ["tests/docfiles/test_xmldoc.cpp"], b"<Korvanel")]:
    entrees = [f.read_bytes() for d in ["tests/data", "fuzz/documents"]
               for f in sorted((RACINE / d).rglob(motif))]
    entrees += [t for f in tests for t in litteraux(RACINE / f) if marque in t]
    ecrit(cible, entrees)

# Legacy documents: the documents written out by the reader's tests (their
# header line starts them).
ecrit("kvd", [t for t in litteraux(RACINE / "tests/docfiles/test_litkvd.cpp") if b"KORVANEL" in t])

# Text tables: the tables of the import tests, with the extension byte in
# front (0 .txt, 1 .dat, 2 none, 3 .TXT).
tables = [t for f in ["tests/docfiles/test_importetableau.cpp", "tests/docfiles/test_fusion.cpp",
                      "tests/docfiles/test_exporttableau.cpp"]
          for t in litteraux(RACINE / f) if b"\n" in t and len(t) <= 2000]
ecrit("tableau", [bytes([k % 4]) + t for k, t in enumerate(tables)])

# Macro lines: those of the macro tests (a command word and its bar).
ecrit("macro", [t for t in litteraux(RACINE / "tests/docfiles/test_macros.cpp") if b"|" in t and len(t) <= 300])
