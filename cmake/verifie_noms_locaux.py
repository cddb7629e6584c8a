#!/usr/bin/env python3
"""Fails when a file-local name is defined in two files of one library, or
in one file while another file of the library gives it external linkage.

The scripts compile each library as unity units (several .cpp files
included into one): two files of a library that each define a helper, a
constant, a type or a macro of the same name then clash, or worse, a call
silently picks the other file's overload. Whether two such files fall into
the same unit depends only on how the files sort, so a new file can break
the build far from itself. This check looks at every pair, whatever the
batching.

A library is one folder of src/ (its .cpp files at the top), its ui/ folder
being another. Files that CMake compiles alone (SKIP_UNITY_BUILD_INCLUSION
or compile options of their own, set in the folder's CMakeLists.txt) are
left out.

What counts as file-local, at namespace scope of a .cpp file:
  - everything declared in an anonymous namespace (functions, variables,
    types, aliases, enumerators of unscoped enums);
  - static functions and variables, const and constexpr variables;
  - types, aliases and unscoped enumerators defined in the .cpp (an alias
    of the same type in two files is allowed: C++ allows it in one unit);
  - macros (#define) not #undef-ed later in the file.
Names are compared within their namespace. Overloads within one file are
fine; the same name in two files is reported, whatever the signatures. A
file-local name is also compared with the functions and variables that the
other files of the library declare or define with external linkage: in one
unit the two meet ("redefinition", or a call that becomes ambiguous).

Usage: verifie_noms_locaux.py <src folder>; exit 1 with the list on a clash.
"""
import os
import re
import sys

MOTS_CLES = {
    "alignas", "auto", "bool", "char", "class", "const", "consteval", "constexpr",
    "constinit", "double", "enum", "explicit", "extern", "float", "friend", "inline",
    "int", "long", "mutable", "namespace", "noexcept", "operator", "register",
    "short", "signed", "static", "struct", "template", "thread_local", "typedef",
    "typename", "union", "unsigned", "using", "virtual", "void", "volatile",
    "decltype", "final", "override", "return", "sizeof", "new", "delete", "this",
    "true", "false", "nullptr", "if", "else", "for", "while", "do", "switch",
    "case", "default", "break", "continue", "goto", "try", "catch", "throw",
    "public", "private", "protected", "static_assert", "requires", "concept",
    "co_await", "co_return", "co_yield", "wchar_t", "char8_t", "char16_t", "char32_t",
}

JETON = re.compile(r"""
    (?P<id>[A-Za-z_][A-Za-z_0-9]*)
  | (?P<nombre>\.?[0-9](?:[0-9A-Za-z_.']|[eEpP][+-])*)
  | (?P<op>::|->|\S)
""", re.X)


def sans_commentaires(texte):
    """The text without comments, string and character literals (kept as
    empty literals), line by line so that line numbers hold."""
    sortie = []
    i, n = 0, len(texte)
    while i < n:
        c = texte[i]
        if texte.startswith("//", i):
            j = texte.find("\n", i)
            i = n if j < 0 else j
        elif texte.startswith("/*", i):
            j = texte.find("*/", i + 2)
            j = n if j < 0 else j + 2
            sortie.append("\n" * texte.count("\n", i, j))
            i = j
        elif c == 'R' and texte.startswith('R"', i) and (i == 0 or not (texte[i - 1].isalnum() or texte[i - 1] == '_')):
            fin_delim = texte.find("(", i + 2)
            delim = texte[i + 2:fin_delim]
            fin = texte.find(")" + delim + '"', fin_delim)
            fin = n if fin < 0 else fin + len(delim) + 2
            sortie.append('""' + "\n" * texte.count("\n", i, fin))
            i = fin
        elif c in "\"'":
            if c == "'" and i > 0 and texte[i - 1].isalnum():
                debut = i
                while debut > 0 and (texte[debut - 1].isalnum() or texte[debut - 1] in "'._"):
                    debut -= 1
                if texte[debut].isdigit():
                    sortie.append(c)  # digit separator 1'000
                    i += 1
                    continue
            j = i + 1
            while j < n and texte[j] != c:
                if texte[j] == "\\":
                    j += 1
                elif texte[j] == "\n":
                    break
                j += 1
            sortie.append(c + c)
            i = j + 1
        else:
            sortie.append(c)
            i += 1
    return "".join(sortie)


def macros(texte):
    """Macros defined and not undefined later, with their line."""
    definies = {}
    for num, ligne in enumerate(texte.split("\n"), 1):
        m = re.match(r"\s*#\s*define\s+([A-Za-z_]\w*)", ligne)
        if m:
            definies[m.group(1)] = num
        m = re.match(r"\s*#\s*undef\s+([A-Za-z_]\w*)", ligne)
        if m:
            definies.pop(m.group(1), None)
    return definies


def jetons(texte):
    """Tokens with their line, preprocessor lines left out (line
    continuations included)."""
    resultat = []
    lignes = texte.split("\n")
    num = 0
    suite = False
    for ligne in lignes:
        num += 1
        if suite or re.match(r"\s*#", ligne):
            suite = ligne.rstrip().endswith("\\")
            continue
        for m in JETON.finditer(ligne):
            resultat.append((m.group(0), num, m.lastgroup))
    return resultat


def saute_chevrons(t, i):
    """Index past the <...> group that starts at t[i] == '<'."""
    prof = 0
    while i < len(t):
        v = t[i][0]
        if v == "<":
            prof += 1
        elif v == ">":
            prof -= 1
            if prof == 0:
                return i + 1
        elif v in ";{}":
            return i
        i += 1
    return i


def saute_groupe(t, i, ouvre, ferme):
    prof = 0
    while i < len(t):
        v = t[i][0]
        if v == ouvre:
            prof += 1
        elif v == ferme:
            prof -= 1
            if prof == 0:
                return i + 1
        i += 1
    return i


# The kind of the names a file declares with external linkage (functions and
# variables): several files may share them (overloads, a declaration and its
# definition), but not with a file-local name.
EXTERNE = "externe"


def noms_de_declaration(decl, anonyme):
    """Names a namespace-scope declaration (tokens up to its ';' or its
    body's '{') declares: [(name, line, kind)], kind EXTERNE for a function
    or variable of external linkage, else the file-local kind."""
    if not decl:
        return []
    # template<...> prefix
    while decl and decl[0][0] == "template":
        if len(decl) > 1 and decl[1][0] == "<":
            decl = decl[saute_chevrons(decl, 1):]
        else:
            decl = decl[1:]
    if not decl:
        return []
    mots = [v for v, _, _ in decl]
    premier = mots[0]
    if premier in ("using",):
        if len(mots) > 2 and mots[2] == "=" and mots[1] != "namespace":
            # the same alias of the same type may stand in several files
            return [(mots[1], decl[1][1], "alias de " + " ".join(mots[3:]))]
        return []
    if premier in ("extern", "friend", "static_assert", "namespace"):
        return []
    if premier == "typedef":
        # the last identifier before ';' (or inside (*name) for pointers)
        ids = [(v, l) for v, l, k in decl if k == "id" and v not in MOTS_CLES]
        return [(ids[-1][0], ids[-1][1], "alias")] if ids else []
    statique = "static" in mots[:4]
    constante = any(m in ("const", "constexpr", "constinit") for m in mots[:4])
    # Function: the identifier before the first '(' at angle-depth 0, unless
    # qualified (A::f) — a member or a function of a named namespace.
    i = 0
    prof_chevrons = 0
    while i < len(decl):
        v = decl[i][0]
        if v == "<" and i > 0 and decl[i - 1][2] == "id":
            i = saute_chevrons(decl, i)
            continue
        if v == "(":
            break
        if v in ("=", "{", "[", ";", ":"):
            break
        i += 1
    if i < len(decl) and decl[i][0] == "(" and i > 0:
        nom, ligne, genre = decl[i - 1]
        if genre != "id" or nom in MOTS_CLES or decl[i - 2][0] == "operator" if i >= 2 else False:
            return []
        if i >= 2 and decl[i - 2][0] in ("::", "~"):
            return []
        # `T nom(args);` could be a variable with parentheses; rare at namespace scope.
        if anonyme or statique:
            return [(nom, ligne, "fonction")]
        return [(nom, ligne, EXTERNE)]
    # A type definition: struct/class/union/enum Name ... (body follows)
    if premier in ("struct", "class", "union", "enum"):
        j = 1
        if premier == "enum" and j < len(mots) and mots[j] in ("class", "struct"):
            j += 1
        while j < len(mots) and mots[j] in ("alignas", "[", "]"):
            j += 1
        if j < len(decl) and decl[j][2] == "id" and mots[j] not in MOTS_CLES:
            if j + 1 < len(mots) and mots[j + 1] == "::":
                return []
            return [(mots[j], decl[j][1], "type")]
        return []
    # Variable: the identifier before '=', '{', '[' or ';'
    genre_variable = "variable" if anonyme or statique or constante else EXTERNE
    if i < len(decl) and i > 0:
        nom, ligne, genre = decl[i - 1]
        if genre == "id" and nom not in MOTS_CLES and not (i >= 2 and decl[i - 2][0] == "::"):
            return [(nom, ligne, genre_variable)]
    if i >= len(decl) and decl and len(decl) >= 2:
        nom, ligne, genre = decl[-1]
        if genre == "id" and nom not in MOTS_CLES and not decl[-2][0] == "::":
            return [(nom, ligne, genre_variable)]
    return []


def enumerateurs(t, debut, fin):
    """Enumerators of an unscoped enum whose body is t[debut:fin]."""
    noms = []
    attend = True
    prof = 0
    for v, l, k in t[debut:fin]:
        if v in "({[":
            prof += 1
        elif v in ")}]":
            prof -= 1
        elif prof == 0 and v == ",":
            attend = True
            continue
        if attend and prof == 0 and k == "id":
            noms.append((v, l, "énumérateur"))
            attend = False
        elif attend and prof == 0:
            attend = False
    return noms


def noms_locaux(chemin):
    """[(namespace, name, line, kind)] of a .cpp file."""
    with open(chemin, encoding="utf-8", errors="replace") as f:
        brut = f.read()
    texte = sans_commentaires(brut)
    resultat = [("", nom, ligne, "macro") for nom, ligne in macros(texte).items()]
    t = jetons(texte)
    # Scope stack: entries (kind, name); kind 'ns' (named), 'anon', 'autre'.
    pile = []
    decl = []
    i = 0
    while i < len(t):
        v, ligne, genre = t[i]
        portee_espace = all(k in ("ns", "anon", "extern") for k, _ in pile)
        if v == "{":
            mots = [x for x, _, _ in decl]
            if mots and mots[0] == "namespace":
                noms = [x for x in mots[1:] if x not in ("::", "inline")]
                pile.append(("ns", "::".join(noms)) if noms else ("anon", ""))
                decl = []
                i += 1
                continue
            if mots[:1] == ["extern"] and len(mots) <= 2:
                pile.append(("extern", ""))
                decl = []
                i += 1
                continue
            if portee_espace:
                anonyme = any(k == "anon" for k, _ in pile)
                espace = "::".join(n for k, n in pile if k == "ns")
                fin = saute_groupe(t, i, "{", "}")
                trouves = noms_de_declaration(decl, anonyme)
                # `T x = {..};`/`T x{..};` keep reading to ';'; a function
                # or type body ends the declaration.
                for nom, l, g in trouves:
                    resultat.append((espace, nom, l, g))
                est_enum = mots[:1] == ["enum"] and (len(mots) < 2 or mots[1] not in ("class", "struct"))
                if est_enum:
                    for nom, l, g in enumerateurs(t, i + 1, fin - 1):
                        resultat.append((espace, nom, l, g))
                if mots[:1] in (["struct"], ["class"], ["union"], ["enum"]) or (
                        trouves and trouves[0][2] == "fonction") or any(x == "(" for x in mots):
                    # A type body may be followed by declarators: `struct {..} x;`
                    decl = [] if not mots[:1] in (["struct"], ["class"], ["union"], ["enum"]) else [("__corps__", ligne, "op")]
                else:
                    decl = [("__init__", ligne, "op")]
                i = fin
                continue
            pile.append(("autre", ""))
            i += 1
            continue
        if v == "}":
            if pile:
                pile.pop()
            decl = []
            i += 1
            continue
        if not portee_espace:
            i += 1
            continue
        if v == ";":
            if decl and decl[0][0] not in ("__init__", "__corps__"):
                anonyme = any(k == "anon" for k, _ in pile)
                espace = "::".join(n for k, n in pile if k == "ns")
                for nom, l, g in noms_de_declaration(decl, anonyme):
                    resultat.append((espace, nom, l, g))
            decl = []
            i += 1
            continue
        if v == "(" and decl and decl[0][0] not in ("__init__", "__corps__"):
            # keep a parenthesised group whole so that its braces (lambdas in
            # default arguments) do not open scopes
            fin = saute_groupe(t, i, "(", ")")
            decl.extend(t[i:fin])
            i = fin
            continue
        decl.append(t[i])
        i += 1
    return resultat


def fichiers_a_part(dossier):
    """Files of a folder that CMake compiles alone."""
    cm = os.path.join(dossier, "CMakeLists.txt")
    if not os.path.exists(cm):
        return set()
    with open(cm, encoding="utf-8") as f:
        texte = f.read()
    seuls = set()
    for m in re.finditer(r"set_source_files_properties\(([^)]*)\)", texte, re.S):
        corps = m.group(1)
        if "SKIP_UNITY_BUILD_INCLUSION" in corps or "COMPILE_OPTIONS" in corps or "COMPILE_FLAGS" in corps:
            fichiers = corps.split("PROPERTIES")[0].split()
            seuls.update(os.path.basename(x) for x in fichiers)
    return seuls


def verifie(racine):
    """Pairs of files of one library where a file-local name of one is
    defined in the other too, file-local or with external linkage."""
    conflits = []
    for dossier, _, fichiers in sorted(os.walk(racine)):
        sources = sorted(x for x in fichiers if x.endswith(".cpp"))
        if not sources:
            continue
        a_part = fichiers_a_part(dossier)
        vus = {}
        externes = {}
        for nom_fichier in sources:
            if nom_fichier in a_part:
                continue
            chemin = os.path.join(dossier, nom_fichier)
            for espace, nom, ligne, genre in noms_locaux(chemin):
                cle = (espace, nom)
                if genre == EXTERNE:
                    externes.setdefault(cle, []).append((chemin, ligne, genre))
                    continue
                autre = vus.get(cle)
                if autre and autre[0] != chemin and not (genre == autre[2] and genre.startswith("alias de ")):
                    conflits.append((autre, (chemin, ligne, genre), espace, nom))
                elif not autre:
                    vus[cle] = (chemin, ligne, genre)
        for cle, local in vus.items():
            autre = next((e for e in externes.get(cle, []) if e[0] != local[0]), None)
            if autre:
                conflits.append((autre, local, cle[0], cle[1]))
    return conflits


def main():
    racine = sys.argv[1] if len(sys.argv) > 1 else "src"
    conflits = verifie(racine)
    for (f1, l1, g1), (f2, l2, g2), espace, nom in conflits:
        qual = f"{espace}::{nom}" if espace else nom
        print(f"{f2}:{l2}: « {qual} » ({g2}) est déjà défini dans {f1}:{l1} ({g1}), "
              f"de la même bibliothèque")
    if conflits:
        print(f"{len(conflits)} nom(s) local(aux) défini(s) deux fois dans une bibliothèque : "
              "renommez-les (les fichiers d'une bibliothèque sont compilés ensemble).")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
