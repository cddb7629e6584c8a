#!/usr/bin/env python3
"""Checks that every source of src/ includes only what lies below it.

The floors are read from cmake/couches.txt. Prints each wrong include as
file:line and exits 1 when there is one."""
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

for f in fautes:
    print(f)
print(f'{len(fautes)} inclusion(s) hors des étages' if fautes else 'étages respectés')
sys.exit(1 if fautes else 0)
