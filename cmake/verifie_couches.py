#!/usr/bin/env python3
"""Checks that every source of src/ includes only what lies below it, and that
no window writes another folder's globals.

The floors are read from cmake/couches.txt. A file under a ui/ folder may
read the globals declared (extern) in the headers of other folders, but not
assign them: the folder that owns a global sets it through one of its
routines. Prints each fault as file:line and exits 1 when there is one."""
import pathlib
import re
import sys

racine = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[1])
# One floor number per line, in order.
etages = {}
niveau = 0
for l in (racine / 'cmake' / 'couches.txt').read_text().splitlines():
    mots = l.split('#')[0].split()
    if not mots:
        continue
    for dossier in mots:
        etages[dossier] = niveau
    niveau += 1

inclusion = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
fautes = []
src = racine / 'src'
for fichier in sorted(src.rglob('*')):
    if fichier.suffix not in ('.h', '.hpp', '.cpp') or not fichier.is_file():
        continue
    rel = fichier.relative_to(src).parts
    dossier = rel[0]
    if dossier not in etages:
        fautes.append(f'{fichier}: dossier {dossier} absent de cmake/couches.txt')
        continue
    interface = 'ui' in rel[1:-1]
    for num, ligne in enumerate(fichier.read_text(errors='replace').splitlines(), 1):
        m = inclusion.match(ligne)
        if not m:
            continue
        chemin = m.group(2)
        if m.group(1) == '<':
            if not interface and re.match(r'Q[A-Za-z]+', chemin):
                fautes.append(f'{fichier}:{num}: Qt dans le coeur ({chemin})')
            continue
        parties = chemin.split('/')
        cible = parties[0]
        if len(parties) < 2 or cible not in etages:
            continue
        cible_ui = len(parties) > 2 and parties[1] == 'ui'
        if cible_ui and not interface:
            fautes.append(f'{fichier}:{num}: le coeur inclut une fenêtre ({chemin})')
        elif cible != dossier and etages[cible] >= etages[dossier]:
            sens = 'de côté' if etages[cible] == etages[dossier] else 'vers le haut'
            fautes.append(f'{fichier}:{num}: inclusion {sens} ({dossier} -> {chemin})')


# ---- Globals written by the windows ----

# The hooks by which a window installs itself in a lower folder: set once by
# the window that provides them, they are the seams, not state. One line each.
CROCHETS_PERMIS = {
    'fenetresDocument',        # docfiles: the windows of the document register there
    'dialogueNomsColonnes',    # numeric: the column names dialog
    'ecritPressePapierRiche',  # numeric: the rich clipboard
    'dialogueTexte',           # numeric: the text annotation dialog
    'dialogueLigne',           # numeric: the line annotation dialog
    'dialogueCoordonneesGraphe',  # graph: the coordinates dialog
    'dialogueEchelleManuelle',    # graph: the manual scale dialog
    'commandeAjoutPage',       # numeric: the main window's "add a page"
    'dialogueCouleursDefaut',  # numeric: the default colours dialog
    'etatDocumentChange',      # numeric: the main window follows the document
    'tableauVariabPermis',     # exports: the module check of the table export
    'afficheValeursAnimees',   # numeric: the main window shows animated values
    'surTransfertVideo',       # video: the main window follows a video transfer
}


def sans_commentaires(texte):
    """The text without comments nor the contents of literals (lines kept)."""
    texte = re.sub(r'/\*.*?\*/', lambda m: re.sub(r'[^\n]', ' ', m.group(0)), texte, flags=re.S)
    texte = re.sub(r'//[^\n]*', '', texte)
    texte = re.sub(r'R"\((.*?)\)"', lambda m: '""' + '\n' * m.group(0).count('\n'), texte, flags=re.S)
    texte = re.sub(r'"(\\.|[^"\\\n])*"', '""', texte)
    return re.sub(r"'(\\.|[^'\\\n])*'", "''", texte)


def sans_groupes(texte, ouvre, ferme):
    motif = re.escape(ouvre) + '[^' + re.escape(ouvre + ferme) + ']*' + re.escape(ferme)
    while True:
        reduit = re.sub(motif, ' ', texte)
        if reduit == texte:
            return texte
        texte = reduit


# The globals that may be written, by name: the folder of the header that
# declares them extern (constants left out).
globales = {}
for entete in sorted(src.rglob('*.h')):
    for m in re.finditer(r'\bextern\s+(?!"C")(?!template\b)([^;{}]*);', sans_commentaires(entete.read_text(errors='replace'))):
        decl = m.group(1)
        if re.match(r'\s*(const|constexpr)\b', decl):
            continue
        for ouvre, ferme in ('<>', '()', '[]', '{}'):
            decl = sans_groupes(decl, ouvre, ferme)
        for declarateur in decl.split(','):
            noms = re.findall(r'[A-Za-z_]\w*', declarateur.split('=')[0])
            if noms:
                globales.setdefault(noms[-1], entete.relative_to(src).parts[0])

ecriture = r'(?:=(?!=)|\+=|-=|\*=|/=|%=|\|=|&=|\^=|<<=|>>=|\+\+|--)'
# A declaration of that name (a member or a local hides the global): a type
# before it, or a star after a comma (the pointers of one declaration).
declaration = re.compile(r'\b(?!(?:return|else|case|delete|throw)\b)[A-Za-z_][\w:]*\s*(?:<[^;()]*>)?[\s*&]+$'
                         r'|,\s*[*&]+\s*$')
for fichier in sorted(src.rglob('*')):
    if fichier.suffix not in ('.h', '.cpp') or not fichier.is_file():
        continue
    rel = fichier.relative_to(src).parts
    if 'ui' not in rel[1:-1]:
        continue
    texte = sans_commentaires(fichier.read_text(errors='replace'))
    paire = fichier.with_suffix('.h')
    propres = texte + (sans_commentaires(paire.read_text(errors='replace')) if paire != fichier and paire.exists() else '')
    for nom, dossier in globales.items():
        if dossier == rel[0] or nom in CROCHETS_PERMIS or nom not in texte:
            continue
        # Hidden in this file by a member or a local of the same name.
        if any(declaration.search(propres[:d.start()].rsplit('\n', 1)[-1])
               for d in re.finditer(r'(?<![\w.>:])' + nom + r'\s*(?:\[[^\]]*\])?\s*(?:=|;|\{|,|\))', propres)):
            continue
        cible = re.compile(r'(?<![\w.>:])(?:::)?' + nom +
                           r'\b(?:\s*\[[^\]]*\]|\s*(?:\.|->)\s*\w+)*\s*' + ecriture + r'|(?:\+\+|--)\s*' + nom + r'\b')
        for num, ligne in enumerate(texte.splitlines(), 1):
            if nom in ligne and cible.search(ligne):
                fautes.append(f'{fichier}:{num}: une fenêtre écrit la globale {nom} de {dossier}')
for f in fautes:
    print(f)
print(f'{len(fautes)} faute(s) d\'étage' if fautes else 'étages respectés')
sys.exit(1 if fautes else 0)
